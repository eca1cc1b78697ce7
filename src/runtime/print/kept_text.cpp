#include "runtime/print/kept_text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "runtime/print/painting.h"

namespace rt::print {
namespace {

int direct_drawing = 0;

struct TextKey {
  std::string text;
  PageFont font;
  int flags = 0;
  double width = 0, height = 0, spacing = 0;
  bool shrink = false;
  int dpi = 0;
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const {
    std::size_t hash = std::hash<std::string>()(key.text);
    const auto mix = [&hash](std::size_t value) {
      hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    mix(std::hash<std::string>()(key.font.name));
    mix(std::hash<double>()(key.font.points));
    mix((key.font.bold ? 1 : 0) | (key.font.italic ? 2 : 0) | (key.font.underline ? 4 : 0) |
        (key.font.strikeout ? 8 : 0) | (key.shrink ? 16 : 0));
    mix(static_cast<std::size_t>(key.flags));
    mix(std::hash<double>()(key.width));
    mix(std::hash<double>()(key.height));
    mix(std::hash<double>()(key.spacing));
    mix(static_cast<std::size_t>(key.dpi));
    return hash;
  }
};

struct LaidText {
  QFont font;    // shrunk when the item asks
  QString text;  // for drawText when the runs cannot stand for it
  bool runs_drawn = false;
  QPointF origin;  // where the runs start, from the box's top-left
  QList<QGlyphRun> runs;
};

// Enough for a ledger's recurring texts over many pages; past it the kept layouts start again, so
// a long export holds a bounded amount.
constexpr std::size_t kKeptTexts = 2048;

std::unordered_map<TextKey, LaidText, TextKeyHash>& Kept() {
  static std::unordered_map<TextKey, LaidText, TextKeyHash> kept;
  return kept;
}

// Glyph runs hold the application's font engines: they go before the application does (a later
// application, as one process may start the program again, has engines of its own), while its
// fonts can still let them go.
bool forget_registered = false;

void ForgetKeptTexts() {
  Kept().clear();
  forget_registered = false;
}

// Only a plain single line is laid out here; drawText treats breaks, tabs, length variants and
// edge spaces in ways of its own.
bool PlainLine(const QString& text, const QFont& font) {
  if (text.isEmpty() || font.underline() || font.strikeOut() || font.overline()) return false;
  if (text.front().isSpace() || text.back().isSpace() || text.isRightToLeft()) return false;
  return std::none_of(text.begin(), text.end(), [](QChar c) {
    return c == QChar('\n') || c == QChar('\r') || c == QChar('\t') || c == QChar::LineSeparator ||
           c == QChar(0x9c) || (c.isSpace() && c != QChar(' '));
  });
}

LaidText LayOut(const TextItem& item, const QRectF& box, int flags, QPaintDevice* device) {
  LaidText laid;
  laid.text = QtTextOf(item.text);
  laid.font = QtFontOf(item.font);
  SetSpacing(laid.font, item.spacing);
  const QRectF at_corner(0, 0, box.width(), box.height());
  if (item.shrink_to_fit) laid.font = ShrunkFont(laid.font, laid.text, at_corner, flags, item.spacing);
  if (!PlainLine(laid.text, laid.font)) return laid;
  // The same steps drawText takes for one line: a left-aligned line, of unbounded width unless the
  // text wraps, then the whole line placed in the box by the alignment. A wrapped text that keeps
  // to one line lays out as it would unwrapped.
  const bool wrap = flags & Qt::TextWordWrap;
  QTextLayout layout(laid.text, laid.font, device);
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return laid;
  }
  line.setLineWidth(wrap ? std::max(0.0, box.width()) : 0x01000000);
  line.setPosition(QPointF(0, 0));
  const bool more = layout.createLine().isValid();
  layout.endLayout();
  if (more) return laid;
  const double height = line.ascent() + line.descent();
  const double width = line.naturalTextWidth();
  const double advance = line.horizontalAdvance();
  double y = 0, bound_x = 0, x = 0;
  if (flags & Qt::AlignBottom) y = box.height() - height;
  if (flags & Qt::AlignVCenter) y = (box.height() - height) / 2;
  if (flags & Qt::AlignRight) {
    bound_x = box.width() - width;
    x = box.width() - advance;
  } else if (flags & Qt::AlignHCenter) {
    bound_x = (box.width() - width) / 2;
    x = (box.width() - advance) / 2;
  }
  // drawText clips a text that leaves its box: such a text keeps going through it.
  if (!at_corner.contains(QRectF(bound_x, y, width, height))) return laid;
  laid.runs = layout.glyphRuns();
  laid.origin = QPointF(x, y);
  laid.runs_drawn = true;
  return laid;
}

}  // namespace

int TextFlagsOf(const TextItem& item) {
  int flags = 0;
  switch (item.halign) {
    case HAlign::kLeft:
      flags |= Qt::AlignLeft;
      break;
    case HAlign::kCenter:
      flags |= Qt::AlignHCenter;
      break;
    case HAlign::kRight:
      flags |= Qt::AlignRight;
      break;
  }
  switch (item.valign) {
    case VAlign::kTop:
      flags |= Qt::AlignTop;
      break;
    case VAlign::kMiddle:
      flags |= Qt::AlignVCenter;
      break;
    case VAlign::kBottom:
      flags |= Qt::AlignBottom;
      break;
  }
  if (item.word_wrap) flags |= Qt::TextWordWrap;
  return flags;
}

void SetSpacing(QFont& font, double spacing) {
  if (spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, font.pixelSize() * spacing / 1000.0);
}

QFont ShrunkFont(QFont font, const QString& text, const QRectF& box, int flags, double spacing) {
  for (int attempt = 0; attempt < 24; ++attempt) {
    const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, text);
    if (needed.width() <= box.width() + 0.5 && needed.height() <= box.height() + 0.5) break;
    double scale = 0.9;
    if (!(flags & Qt::TextWordWrap)) {
      scale = std::min(box.width() / std::max(needed.width(), 1.0),
                       box.height() / std::max(needed.height(), 1.0));
      scale = std::min(scale, 0.97);
    }
    const int size = static_cast<int>(font.pixelSize() * scale);
    if (size < 1 || size == font.pixelSize()) break;
    font.setPixelSize(size);
    SetSpacing(font, spacing);
  }
  return font;
}

void DrawKeptText(QPainter& painter, const TextItem& item, const QRectF& box, const QColor& color) {
  const int flags = TextFlagsOf(item);
  if (direct_drawing > 0) {
    painter.setPen(color);
    const QString text = QtTextOf(item.text);
    QFont font = QtFontOf(item.font);
    SetSpacing(font, item.spacing);
    if (item.shrink_to_fit) font = ShrunkFont(font, text, box, flags, item.spacing);
    painter.setFont(font);
    painter.drawText(box, flags, text);
    return;
  }
  // Text takes only its colour from the pen: a solid pen of that colour already set (the grid's
  // lines) is kept, so a PDF does not switch the line state away and back around every cell.
  const QPen& pen = painter.pen();
  if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color() != color)
    painter.setPen(color);
  auto& kept = Kept();
  TextKey key{item.text,
              item.font,
              flags,
              box.width(),
              box.height(),
              item.spacing,
              item.shrink_to_fit,
              painter.device()->logicalDpiY()};
  auto found = kept.find(key);
  if (found == kept.end()) {
    if (kept.size() >= kKeptTexts) kept.clear();
    if (!forget_registered) {
      qAddPostRoutine(ForgetKeptTexts);
      forget_registered = true;
    }
    LaidText laid = LayOut(item, box, flags, painter.device());
    found = kept.emplace(std::move(key), std::move(laid)).first;
  }
  const LaidText& laid = found->second;
  if (laid.runs_drawn) {
    const QPointF origin = box.topLeft() + laid.origin;
    for (const QGlyphRun& run : laid.runs) painter.drawGlyphRun(origin, run);
  } else {
    painter.setFont(laid.font);
    painter.drawText(box, flags, laid.text);
  }
}

DirectTextDrawing::DirectTextDrawing() { ++direct_drawing; }
DirectTextDrawing::~DirectTextDrawing() { --direct_drawing; }

}  // namespace rt::print
