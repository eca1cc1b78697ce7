/*
 * Turns a string, a font, a rectangle and a string format into positioned lines, then finds
 * characters in them and paints them. LayOutText comes first: it strips hotkey prefixes, breaks
 * the text into spans, drops those below the rectangle, and trims and aligns the rest.
 * CharacterBoxes and DrawLaidOutText only read the LaidOutText it filled, so measuring and drawing
 * share one layout. Line positions count units of the prepared text, so positions in the caller's
 * string must go through the map kept in the result.
 */
#include "runtime/gdiplus/text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace rt::gdiplus {

namespace {

constexpr char16_t kLineBreak = 0x2028;  // what QTextLayout breaks lines at
constexpr char16_t kEllipsis = 0x2026;
// Absorbs rounding, such as a measured width passed through float: text 100.0004 wide still fits
// in 100 and is not trimmed.
constexpr qreal kTolerance = 1e-3;

// The text as laid out: hotkey prefixes taken out, line breaks made Qt's, and where each
// original unit went.
struct Prepared {
  QString text;
  // One entry per source unit and one for the end, each an index into `text`. The values never
  // fall, which the binary search in LayOutText relies on. "a&bc" becomes "abc" with {0, 1, 1, 2,
  // 3}.
  std::vector<int> map;
  // Index in `text` of the letter to underline, or -1 for none.
  int underline = -1;
};

Prepared Prepare(std::u16string_view source, int hotkey_prefix) {
  Prepared result;
  const std::size_t n = source.size();
  result.map.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    result.map[i] = static_cast<int>(result.text.size());
    const char16_t c = source[i];
    if (hotkey_prefix != HotkeyPrefixNone && c == u'&') {
      if (i + 1 < n && source[i + 1] == u'&') {  // "&&" shows one "&"
        result.text += QChar(u'&');
        // Both source units point at the one shown: "R&&D" becomes "R&D" with {0, 1, 1, 2, 3}.
        result.map[i + 1] = result.map[i];
        ++i;
        continue;
      }
      // Only the first prefix marks a letter, and one at the very end has no letter to mark. The
      // "&" itself is dropped whether prefixes are shown or hidden.
      if (hotkey_prefix == HotkeyPrefixShow && result.underline < 0 && i + 1 < n) {
        result.underline = static_cast<int>(result.text.size());
      }
      continue;
    }
    // The CR adds nothing and maps to the same place as the LF, which then adds the break. A CR or
    // LF alone is a break too.
    if (c == u'\r' && i + 1 < n && source[i + 1] == u'\n') continue;  // CR LF is one break
    result.text += QChar(c == u'\r' || c == u'\n' ? kLineBreak : c);
  }
  // The end entry lets CharacterBoxes map the exclusive end of a range that reaches the end of the
  // text.
  result.map[n] = static_cast<int>(result.text.size());
  return result;
}

// Puts the text on one line at (0, 0), far wider than needed, so that nothing wraps; alignment is
// applied later through the line's origin. The text must hold no line break, since callers read
// only lineAt(0).
std::unique_ptr<QTextLayout> SingleLine(const QString& text, const QFont& font, bool trailing_spaces) {
  auto layout = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  if (trailing_spaces) option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  line.setLineWidth(1e6);
  line.setPosition(QPointF(0, 0));
  layout->endLayout();
  return layout;
}

// The advance of the line, without its trailing spaces unless they are measured.
qreal WidthOf(const QTextLayout& layout, bool trailing_spaces) {
  const QString& text = layout.text();
  int end = static_cast<int>(text.size());
  if (!trailing_spaces) {
    while (end > 0 && text[end - 1].isSpace()) --end;
  }
  return layout.lineAt(0).cursorToX(end);
}

// A single threshold and not a table of scripts, so surrogate units, from 0xD800 up, pass as well.
bool IsCjk(QChar c) { return c.unicode() >= 0x2E80; }

// Tells whether a cut before unit `k` keeps words whole. In "ab cd", 2 and 3 are boundaries while
// 1 and 4 are not. Text from IsCjk's range may be cut beside any unit, because it is written
// without spaces.
bool IsWordBoundary(const QString& text, int k) {
  if (k <= 0 || k >= text.size()) return true;
  return text[k].isSpace() || text[k - 1].isSpace() || IsCjk(text[k]) || IsCjk(text[k - 1]);
}

struct Trimmed {
  QString shown;
  // How many units of the line's own text still show; an added ellipsis is not counted.
  int visible = 0;
  int underline = -1;
};

// Cuts a line to `avail` pixels as the trimming asks. `hidden_after`: text follows that does
// not show, so ellipsis trimmings mark the cut even when the line itself fits.
bool Trim(const QString& text, const QTextLayout& full, const QFont& font, qreal avail,
          StringTrimming trimming, bool trailing_spaces, bool hidden_after, int underline, Trimmed* out) {
  const bool ellipsis = trimming == StringTrimmingEllipsisCharacter ||
                        trimming == StringTrimmingEllipsisWord || trimming == StringTrimmingEllipsisPath;
  const bool too_wide = WidthOf(full, trailing_spaces) > avail + kTolerance;
  // Returning false leaves `out` untouched, and the caller keeps the full line. Without trimming,
  // an overlong line is left to the clipping.
  if (trimming == StringTrimmingNone || (!too_wide && !(ellipsis && hidden_after))) return false;
  const QFontMetricsF metrics(font);
  // The cut falls in the middle, so positions after it shift; `underline` keeps its -1 and no
  // letter is marked.
  if (trimming == StringTrimmingEllipsisPath) {
    out->shown = metrics.elidedText(text, Qt::ElideMiddle, avail);
    // One unit is taken off for the ellipsis, and the maximum keeps an empty result at 0.
    out->visible = std::max<int>(0, static_cast<int>(out->shown.size()) - 1);
    return true;
  }
  // The ellipsis needs its own space: with 100 available and an ellipsis 12 wide, the text may use
  // 88.
  const qreal room = avail - (ellipsis ? metrics.horizontalAdvance(QChar(kEllipsis)) : 0);
  const bool by_word = trimming == StringTrimmingWord || trimming == StringTrimmingEllipsisWord;
  const QTextLine line = full.lineAt(0);
  int k = static_cast<int>(text.size());
  // Walks back from the end until the text fits, the cut does not split a character, and, for word
  // trimming, no word is broken. A first word that is too wide takes `k` to 0, leaving at most the
  // ellipsis.
  while (k > 0 && (line.cursorToX(k) > room + kTolerance || !full.isValidCursorPosition(k) ||
                   (by_word && !IsWordBoundary(text, k)))) {
    --k;
  }
  // Word cuts can stop after a space. If "hello world" has room for "hello wo", the loop stops at
  // 6 and this takes it to 5, so an ellipsis follows the word directly.
  if (by_word) {
    while (k > 0 && text[k - 1].isSpace()) --k;
  }
  out->visible = k;
  out->shown = text.left(k);
  if (ellipsis) out->shown += QChar(kEllipsis);
  // The mark is dropped when its letter was cut away.
  out->underline = underline < k ? underline : -1;
  return true;
}

}  // namespace

void LayOutText(const QFont& font, std::u16string_view text, const RectF& layout, const StringFormat& format,
                LaidOutText* result) {
  const Prepared prepared = Prepare(text, format.hotkey_prefix);
  // Every field is set before the return for empty text, so a reused result keeps nothing old and
  // an empty string gives no lines and a box of zero size.
  result->lines.clear();
  result->font = font;
  result->processed = prepared.map;
  result->line_height = QFontMetricsF(font).lineSpacing();
  result->layout_rect = QRectF(layout.x, layout.y, layout.width, layout.height);
  const bool clip = !(format.flags & StringFormatFlagsNoClip);
  // A width or height of 0 or less means no limit in that direction, so there is nothing to clip
  // to.
  result->clip_x = clip && layout.width > 0;
  result->clip_y = clip && layout.height > 0;
  result->bounds = QRectF(layout.x, layout.y, 0, 0);
  result->fitted = 0;
  if (text.empty()) return;

  const qreal padding = format.padded ? font.pixelSize() / 6.0 : 0;
  // Below, 0 stands for no width limit: no wrapping or trimming, and alignment around the starting
  // point. A 24-pixel font pads by 4, so a width of 100 leaves 92. Padding that uses up the whole
  // width also gives 0.
  const qreal avail = layout.width > 0 ? std::max<qreal>(0, layout.width - 2 * padding) : 0;
  const bool wrap = !(format.flags & StringFormatFlagsNoWrap) && avail > 0;
  const bool trailing = format.flags & StringFormatFlagsMeasureTrailingSpaces;

  // Visual lines: each paragraph whole, or broken at the width when wrapping.
  struct Span {
    // Positions are in the prepared text, and `paragraph_end` excludes the line break.
    int start;
    int length;
    int paragraph_end;
  };
  std::vector<Span> spans;
  for (int start = 0;;) {
    int end = static_cast<int>(prepared.text.indexOf(QChar(kLineBreak), start));
    if (end < 0) end = static_cast<int>(prepared.text.size());
    const std::size_t before = spans.size();
    if (wrap) {
      QTextLayout breaker(prepared.text.mid(start, end - start), font);
      QTextOption option;
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      if (trailing) option.setFlags(QTextOption::IncludeTrailingSpaces);
      breaker.setTextOption(option);
      breaker.beginLayout();
      for (QTextLine line = breaker.createLine(); line.isValid(); line = breaker.createLine()) {
        // The width must be set before the line's start and length are read, because setting it is
        // what breaks the line. `start` is added since the breaker sees only this paragraph.
        line.setLineWidth(avail);
        spans.push_back({start + line.textStart(), line.textLength(), end});
      }
      breaker.endLayout();
    }
    // Covers layouts without wrapping and paragraphs that gave no line, so an empty paragraph
    // still takes up a line's height.
    if (spans.size() == before) spans.push_back({start, end - start, end});
    // A break at the very end does not stop the loop: it runs once more and adds an empty last
    // line, so "a" followed by a break gives two.
    if (end >= prepared.text.size()) break;
    start = end + 1;
  }

  std::size_t keep = spans.size();
  if (layout.height > 0) {
    // With LineLimit only whole lines show; a line short of its height by less than a pixel
    // still counts as whole, since callers truncate measured heights to whole pixels.
    const auto room =
        static_cast<std::size_t>((format.flags & StringFormatFlagsLineLimit)
                                     ? std::floor((layout.height + 1) / result->line_height)
                                     : std::ceil(layout.height / result->line_height - kTolerance));
    keep = std::min(keep, room);
  }
  const bool overflow = keep < spans.size();

  bool trimmed_any = false;
  int visible_end = 0;
  // Starting values that the first line replaces; with no lines the function returns before using
  // them.
  qreal left = 1e18;
  qreal right = -1e18;
  const qreal inner_x = layout.x + padding;
  for (std::size_t i = 0; i < keep; ++i) {
    Span span = spans[i];
    const bool last_before_hidden = overflow && i + 1 == keep;
    // The last line shown takes the rest of its paragraph, so trimming can end it with an ellipsis.
    if (last_before_hidden && format.trimming != StringTrimmingNone)
      span.length = span.paragraph_end - span.start;
    const QString line_text = prepared.text.mid(span.start, span.length);
    // Makes the mark relative to this span, or -1 if it lies before it. The check further down
    // drops a mark that lies after it.
    const int underline = prepared.underline >= span.start ? prepared.underline - span.start : -1;
    LaidOutLine line;
    line.start = span.start;
    line.visible = span.length;
    line.underline = underline < span.length ? underline : -1;
    line.layout = SingleLine(line_text, font, trailing);
    Trimmed cut;
    if (avail > 0 && Trim(line_text, *line.layout, font, avail, format.trimming, trailing, last_before_hidden,
                          line.underline, &cut)) {
      trimmed_any = true;
      line.visible = cut.visible;
      line.underline = cut.underline;
      // Laid out again from the cut text, so the width and alignment below include the ellipsis.
      line.layout = SingleLine(cut.shown, font, trailing);
    }
    line.width = WidthOf(*line.layout, trailing);
    qreal x = inner_x;
    if (format.align == StringAlignmentCenter) x += avail > 0 ? (avail - line.width) / 2 : -line.width / 2;
    if (format.align == StringAlignmentFar) x += avail > 0 ? avail - line.width : -line.width;
    line.origin = QPointF(x, layout.y + static_cast<qreal>(i) * result->line_height);
    left = std::min(left, x);
    right = std::max(right, x + line.width);
    // Ends up as the end of the last line shown, from which `fitted` is worked out.
    visible_end = line.start + line.visible;
    result->lines.push_back(std::move(line));
  }
  if (keep == 0) return;

  // Spans the outermost line edges with the padding put back on both sides, before it is cut to
  // the layout where clipping applies.
  QRectF bounds(left - padding, layout.y, right - left + 2 * padding,
                static_cast<qreal>(keep) * result->line_height);
  if (result->clip_x) {
    bounds.setLeft(std::max(bounds.left(), result->layout_rect.left()));
    bounds.setRight(std::min(bounds.right(), result->layout_rect.right()));
  }
  if (result->clip_y) bounds.setBottom(std::min(bounds.bottom(), result->layout_rect.bottom()));
  result->bounds = bounds;
  const int n = static_cast<int>(text.size());
  // Turns the end of the shown text back into a count of source units by finding the first unit
  // mapped at or past it. For "a&bcd" the map is {0, 1, 1, 2, 3, 4}; an end of 2 gives 3, the
  // units "a&b". When nothing was cut, the whole length fitted.
  result->fitted =
      overflow || trimmed_any
          ? static_cast<int>(std::lower_bound(prepared.map.begin(), prepared.map.begin() + n, visible_end) -
                             prepared.map.begin())
          : n;
}

// Returns at most one box per line for a range of the caller's string. A range outside the text,
// or one that covers only a removed prefix, gives no boxes.
std::vector<QRectF> CharacterBoxes(const LaidOutText& text, int first, int length) {
  std::vector<QRectF> boxes;
  // The map holds one entry more than the text has units.
  const int n = static_cast<int>(text.processed.size()) - 1;
  if (first < 0 || length <= 0 || first + length > n) return boxes;
  const int from = text.processed[first];
  const int to = text.processed[first + length];
  for (const LaidOutLine& line : text.lines) {
    // Cuts the range to what this line shows, so hidden text and an added ellipsis get no box.
    const int a = std::max(from, line.start);
    const int b = std::min(to, line.start + line.visible);
    if (a >= b) continue;
    const QTextLine shown = line.layout->lineAt(0);
    const qreal x0 = shown.cursorToX(a - line.start);
    const qreal x1 = shown.cursorToX(b - line.start);
    // In right-to-left text the end can lie left of the start, hence the minimum and the absolute
    // width.
    boxes.emplace_back(line.origin.x() + std::min(x0, x1), line.origin.y(), std::abs(x1 - x0),
                       text.line_height);
  }
  return boxes;
}

void DrawLaidOutText(QPainter& painter, const LaidOutText& text) {
  // Paired with the restore at the end, so the clip set here does not reach later drawing.
  painter.save();
  if (text.clip_x || text.clip_y) {
    const QRectF& r = text.layout_rect;
    // A clip rectangle needs both directions, so an unclipped one gets a range far larger than any
    // layout. Intersecting keeps a clip the painter already has.
    painter.setClipRect(QRectF(text.clip_x ? r.x() : -1e6, text.clip_y ? r.y() : -1e6,
                               text.clip_x ? r.width() : 2e6, text.clip_y ? r.height() : 2e6),
                        Qt::IntersectClip);
  }
  // The hotkey underline is drawn apart so the underlined letter is shaped with its neighbours,
  // exactly as it was measured.
  const QFontMetricsF metrics(text.font);
  // The caller must have set the pen; using its brush gives the underline the same colour or
  // gradient as the glyphs.
  const QBrush ink = painter.pen().brush();
  for (const LaidOutLine& line : text.lines) {
    line.layout->draw(&painter, line.origin);
    if (line.underline < 0) continue;
    const QTextLine shown = line.layout->lineAt(0);
    const qreal x0 = shown.cursorToX(line.underline);
    const qreal x1 = shown.cursorToX(line.underline + 1);
    // The baseline lies `ascent` below the line's top, and the underline position is measured down
    // from there.
    const qreal y = line.origin.y() + shown.ascent() + metrics.underlinePos();
    // At least 1 high, so a small font whose line width is 0.6 still gets a visible underline.
    painter.fillRect(QRectF(line.origin.x() + std::min(x0, x1), y, std::abs(x1 - x0),
                            std::max<qreal>(1, metrics.lineWidth())),
                     ink);
  }
  painter.restore();
}

}  // namespace rt::gdiplus
