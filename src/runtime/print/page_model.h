#pragma once
// The page model every printout is made of: pages of placed texts, lines, rectangles, images and
// barcodes in tenths of a millimetre from the top-left corner of the (logical) page. The report
// component, the grid's direct print, the printable table and the printer object all produce it;
// one painter draws it on a printer, a PDF or an image.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rt::print {

// 0xRRGGBB.
using Color = std::uint32_t;
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
};

struct PageFont {
  std::string name = "宋体";  // GBK; resolved through the font alias table when drawn
  double points = 10.5;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  friend bool operator==(const PageFont&, const PageFont&) = default;
};

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };

struct TextItem {
  Rect box;
  std::string text;  // GBK; "\r\n" or "\n" break lines
  PageFont font;
  Color color = kBlack;
  HAlign halign = HAlign::kLeft;
  VAlign valign = VAlign::kMiddle;
  bool word_wrap = false;
  bool shrink_to_fit = false;  // the font shrinks until the text fits the box
  bool vertical = false;       // characters stacked top to bottom
  double spacing = 0;          // extra space between characters, in 1/1000 of the font size
};

enum class DashStyle { kSolid, kDash, kDot, kDashDot, kDashDotDot };

struct LineItem {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Color color = kBlack;
  double width = 2.6458;  // one pixel at 96 per inch
  DashStyle dash = DashStyle::kSolid;
};

struct RectItem {
  Rect box;
  bool filled = false;
  Color fill = kWhite;
  bool bordered = true;
  Color border = kBlack;
  double border_width = 2.6458;
  double corner_radius = 0;
};

struct ImageItem {
  Rect box;
  std::string bytes;  // PNG, JPEG, BMP or GIF file contents
};

// An EAN-13 barcode: `digits` are the 13 digits with their check digit, drawn as bars with the
// digits under them in `digit_points`.
struct BarcodeItem {
  Rect box;
  std::string digits;
  double digit_points = 12;
  Color color = kBlack;
};

using PageItem = std::variant<TextItem, LineItem, RectItem, ImageItem, BarcodeItem>;

// The box an item covers (a line's with its width).
inline Rect ItemBounds(const PageItem& item) {
  if (const auto* line = std::get_if<LineItem>(&item)) {
    const double half = line->width / 2;
    const double left = (line->x1 < line->x2 ? line->x1 : line->x2) - half;
    const double top = (line->y1 < line->y2 ? line->y1 : line->y2) - half;
    const double right = (line->x1 < line->x2 ? line->x2 : line->x1) + half;
    const double bottom = (line->y1 < line->y2 ? line->y2 : line->y1) + half;
    return Rect{left, top, right - left, bottom - top};
  }
  return std::visit(
      [](const auto& it) -> Rect {
        if constexpr (requires { it.box; }) {
          return it.box;
        } else {
          return Rect{};
        }
      },
      item);
}

struct Page {
  std::vector<PageItem> items;
};

enum class Orientation { kPortrait = 1, kLandscape = 2 };

// The sheet as it comes out of the printer and how logical pages sit on it.
struct PageSetup {
  double paper_width = 2100;  // the sheet as printed, orientation applied
  double paper_height = 2970;
  Orientation orientation = Orientation::kPortrait;
  std::string paper_name = "A4";  // GBK; for the printer's paper choice
  int pages_per_sheet = 1;        // 1, 2 or 3 logical pages stacked on one sheet
  bool divide_lines = false;      // dashed lines between the logical pages of a sheet
  bool as_designed = false;       // never scaled to the printer's printable area

  double PageWidth() const { return paper_width; }
  double PageHeight() const { return paper_height / (pages_per_sheet < 1 ? 1 : pages_per_sheet); }
};

struct Document {
  std::string title;  // GBK; print job and PDF title
  PageSetup setup;
  std::vector<Page> pages;  // logical pages, in order

  int SheetCount() const;
};

// Millimetres and centimetres to page units, and pixels at the fixed 96 per inch.
constexpr double kUnitsPerMm = 10;
constexpr double kUnitsPerCm = 100;
constexpr double kUnitsPerPixel = 254.0 / 96.0;
constexpr double kUnitsPerPoint = 254.0 / 72.0;

}  // namespace rt::print
