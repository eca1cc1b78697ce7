// Drawing the page model with QPainter.
#include "runtime/print/painting.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainterPath>
#include <cmath>
#include <map>
#include <tuple>

#include "runtime/app/app.h"
#include "runtime/gdiplus/font_alias.h"
#include "runtime/print/ean13.h"
#include "runtime/print/kept_text.h"
#include "runtime/text/gbk.h"

namespace rt::print {
namespace {

// Results are kept per GBK name, including the fallback, so an unknown name is resolved only once.
QString FamilyOf(const std::string& gbk_name) {
  static std::map<std::string, QString> resolved;
  auto found = resolved.find(gbk_name);
  if (found != resolved.end()) return found->second;
  std::u16string family = ResolveFontFamily(GbkToUtf16(gbk_name));
  // Every printout must show its Chinese text, so an unknown name falls back to 宋体's stand-in.
  if (family.empty()) family = ResolveFontFamily(u"宋体");
  const QString result = QString::fromStdU16String(family);
  resolved.emplace(gbk_name, result);
  return result;
}

QColor ColorOf(Color rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QRectF RectOf(const Rect& r) {
  return QRectF(r.x * kPaintScale, r.y * kPaintScale, r.width * kPaintScale, r.height * kPaintScale);
}

// Centres each character across the box, whatever halign says, and moves down by font height plus
// spacing. With a pixel size of 100, height 120 and spacing 50 the step is 125; four characters
// take 500, so in a box 800 high kMiddle starts 150 below the top. A column taller than the box
// gets a negative offset and is clipped at both ends.
void DrawVerticalText(QPainter& painter, const TextItem& item, const QString& text, const QRectF& box) {
  const QFontMetricsF metrics(painter.font());
  const double step = metrics.height() + painter.font().pixelSize() * item.spacing / 1000.0;
  const int count = static_cast<int>(text.size());
  const double total = step * count;
  double y = box.top();
  if (item.valign == VAlign::kMiddle) y += (box.height() - total) / 2;
  if (item.valign == VAlign::kBottom) y += box.height() - total;
  for (int i = 0; i < count; ++i) {
    painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, QString(text[i]));
    y += step;
  }
}

void DrawText(QPainter& painter, const TextItem& item) {
  if (item.text.empty() || item.box.width <= 0 || item.box.height <= 0) return;
  const QRectF box = RectOf(item.box);
  if (!item.vertical) {
    DrawKeptText(painter, item, box, ColorOf(item.color));
    return;
  }
  painter.setPen(ColorOf(item.color));
  QFont font = QtFontOf(item.font);
  SetSpacing(font, item.spacing);
  painter.setFont(font);
  // Saved after the pen and font are set, so the restore undoes only the clip. Intersecting keeps
  // the page's own clip from DrawSheet in force.
  painter.save();
  painter.setClipRect(box, Qt::IntersectClip);
  // Line breaks are removed because each would otherwise take an empty step in the column.
  DrawVerticalText(painter, item, QtTextOf(item.text).remove(QChar('\n')), box);
  painter.restore();
}

Qt::PenStyle PenStyleOf(DashStyle dash) {
  switch (dash) {
    case DashStyle::kDash:
      return Qt::DashLine;
    case DashStyle::kDot:
      return Qt::DotLine;
    case DashStyle::kDashDot:
      return Qt::DashDotLine;
    case DashStyle::kDashDotDot:
      return Qt::DashDotDotLine;
    case DashStyle::kSolid:
      break;
  }
  return Qt::SolidLine;
}

void DrawLine(QPainter& painter, const LineItem& item) {
  // The minimum keeps the width above 0, which Qt would draw one device pixel wide at any scale.
  // Flat caps end the line exactly at its end points.
  QPen pen(ColorOf(item.color), std::max(item.width, 0.1) * kPaintScale, PenStyleOf(item.dash), Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(QPointF(item.x1 * kPaintScale, item.y1 * kPaintScale),
                   QPointF(item.x2 * kPaintScale, item.y2 * kPaintScale));
}

void DrawRect(QPainter& painter, const RectItem& item) {
  const QRectF box = RectOf(item.box);
  painter.setBrush(item.filled ? QBrush(ColorOf(item.fill)) : QBrush(Qt::NoBrush));
  if (item.bordered) {
    // The stroke is centred on the box's edge, so half the border's width lies outside it.
    painter.setPen(QPen(ColorOf(item.border), std::max(item.border_width, 0.1) * kPaintScale));
  } else {
    painter.setPen(Qt::NoPen);
  }
  const double radius = item.corner_radius * kPaintScale;
  if (radius > 0) {
    painter.drawRoundedRect(box, radius, radius);
  } else {
    painter.drawRect(box);
  }
  painter.setBrush(Qt::NoBrush);
}

// The format is recognised from the bytes. The picture is stretched to fill the box without
// keeping its proportions, and bytes that do not decode draw nothing.
void DrawImage(QPainter& painter, const ImageItem& item) {
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(item.bytes.data()),
                                        static_cast<int>(item.bytes.size()));
  if (!image.isNull()) painter.drawImage(RectOf(item.box), image);
}

// The box width is shared by 106 modules, 95 of them bars and gaps, so a width of 212 gives
// modules 2 wide. The digits' height is settled first, because the bars end where the digits
// begin.
void DrawBarcode(QPainter& painter, const BarcodeItem& item) {
  const std::string modules = Ean13Modules(item.digits);
  if (modules.empty()) return;
  const QRectF box = RectOf(item.box);
  // Seven modules before the bars hold the first digit, four after them stay clear.
  const double module = box.width() / (7 + 95 + 4);
  PageFont digit_font;
  digit_font.name = "宋体";
  digit_font.points = item.digit_points;
  QFont font = QtFontOf(digit_font);
  // The digits may take at most 40% of the box height. In a box 200 high the limit is 80, so a
  // font of pixel size 100 and height 120 drops to 66.
  const double most = box.height() * 0.4;
  if (QFontMetricsF(font).height() > most)
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * most / QFontMetricsF(font).height())));
  const double digits_height = QFontMetricsF(font).height();
  const double bar_bottom = box.bottom() - digits_height;
  const QColor color = ColorOf(item.color);
  for (int i = 0; i < 95; ++i) {
    if (modules[i] != '1') continue;
    // The 95 modules split into 3 + 42 + 5 + 42 + 3; the groups of 3, 5 and 3 are guards, whose
    // bars reach halfway down beside the digits.
    const bool guard = i < 3 || (i >= 45 && i < 50) || i >= 92;
    const double bottom = guard ? bar_bottom + digits_height / 2 : bar_bottom;
    painter.fillRect(QRectF(box.left() + (7 + i) * module, box.top(), module, bottom - box.top()), color);
  }
  painter.setFont(font);
  painter.setPen(color);
  const QString digits = QString::fromLatin1(item.digits.c_str());
  const double text_top = bar_bottom;
  // The first digit sits in the left margin. The next six are centred under the left half, which
  // starts at 7 + 3 = 10 modules, and the last six under the right half, at 7 + 50 = 57.
  painter.drawText(QRectF(box.left(), text_top, 7 * module, digits_height), Qt::AlignCenter, digits.left(1));
  painter.drawText(QRectF(box.left() + 10 * module, text_top, 42 * module, digits_height), Qt::AlignCenter,
                   digits.mid(1, 6));
  painter.drawText(QRectF(box.left() + 57 * module, text_top, 42 * module, digits_height), Qt::AlignCenter,
                   digits.mid(7, 6));
}

}  // namespace

// The key holds every PageFont field; a field added there must be added here too, or fonts
// differing only in it would share an entry.
QFont QtFontOf(const PageFont& font) {
  using Key = std::tuple<std::string, double, bool, bool, bool, bool>;
  static std::map<Key, QFont> fonts;
  const Key key{font.name, font.points, font.bold, font.italic, font.underline, font.strikeout};
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  EnsureApplication();
  QFont result;
  result.setFamilies({FamilyOf(font.name)});
  // Sized in pixels rather than points, so the painter's scale alone decides the printed size and
  // the device's resolution is not applied twice.
  result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * kUnitsPerPoint * kPaintScale))));
  result.setBold(font.bold);
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  result.setStrikeOut(font.strikeout);
  // Hinting would fit glyphs to one pixel grid, and their widths would then not scale evenly
  // between devices.
  result.setHintingPreference(QFont::PreferNoHinting);
  fonts.emplace(key, result);
  return result;
}

QString QtTextOf(const std::string& gbk) {
  QString text = QString::fromStdU16String(GbkToUtf16(gbk));
  // The pairs go first; replacing lone "\r" first would turn each "\r\n" into two breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

void DrawItem(QPainter& painter, const PageItem& item) {
  if (const auto* text = std::get_if<TextItem>(&item)) {
    DrawText(painter, *text);
  } else if (const auto* line = std::get_if<LineItem>(&item)) {
    DrawLine(painter, *line);
  } else if (const auto* rect = std::get_if<RectItem>(&item)) {
    DrawRect(painter, *rect);
  } else if (const auto* image = std::get_if<ImageItem>(&item)) {
    DrawImage(painter, *image);
  } else if (const auto* barcode = std::get_if<BarcodeItem>(&item)) {
    DrawBarcode(painter, *barcode);
  }
}

// Items are painted in list order, so later ones cover earlier ones.
void DrawPage(QPainter& painter, const Page& page) {
  for (const PageItem& item : page.items) DrawItem(painter, item);
}

// Sheet 2 at 3 per sheet takes pages 6 to 8, each moved down by a third of the paper height. Every
// page is clipped to its own strip so it cannot run into its neighbour, and strips past the last
// page stay empty.
void DrawSheet(QPainter& painter, const Document& document, int sheet) {
  const PageSetup& setup = document.setup;
  const int per_sheet = std::max(1, setup.pages_per_sheet);
  const double width = setup.PageWidth() * kPaintScale;
  const double height = setup.PageHeight() * kPaintScale;
  for (int part = 0; part < per_sheet; ++part) {
    const std::size_t index = static_cast<std::size_t>(sheet) * per_sheet + part;
    if (index >= document.pages.size()) break;
    painter.save();
    painter.translate(0, part * height);
    painter.setClipRect(QRectF(0, 0, width, height));
    DrawPage(painter, document.pages[index]);
    painter.restore();
  }
  // Drawn after the pages, so the lines lie over their content; with one page per sheet there are
  // none.
  if (setup.divide_lines) {
    painter.setPen(QPen(QColor(128, 128, 128), kUnitsPerPixel * kPaintScale, Qt::DashLine));
    for (int part = 1; part < per_sheet; ++part)
      painter.drawLine(QPointF(0, part * height), QPointF(width, part * height));
  }
}

// The size is given short side first and the orientation turns it, so a 2970 by 2100 sheet becomes
// 210 by 297 mm, landscape. The paper's proportions decide this, not setup.orientation, and a
// square sheet counts as portrait.
QPageLayout SheetLayout(const PageSetup& setup) {
  const double w = setup.paper_width / kUnitsPerMm;
  const double h = setup.paper_height / kUnitsPerMm;
  const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

// An inch is 254 page units, so at 1200 dots per inch a page unit covers about 4.72 dots; dividing
// by kPaintScale cancels the factor already in the painter's coordinates.
void ScaleToDevice(QPainter& painter, double dots_per_inch) {
  const double scale = dots_per_inch / (25.4 * kUnitsPerMm * kPaintScale);
  painter.scale(scale, scale);
}

}  // namespace rt::print
