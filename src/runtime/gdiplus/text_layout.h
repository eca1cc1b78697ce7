#pragma once
// The one text layout behind GdipDrawString, GdipMeasureString and GdipMeasureCharacterRanges,
// so what is measured is where the same text is drawn (run-time internal).
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt::gdiplus {

struct LaidOutLine {
  std::unique_ptr<QTextLayout> layout;  // the text as shown (possibly trimmed), one line
  int start = 0;                        // first character in the processed text
  int visible = 0;                      // processed characters shown (before any ellipsis)
  int underline = -1;                   // character of the shown text with the hotkey underline
  QPointF origin;                       // top-left of the line
  qreal width = 0;                      // advance of the shown text
};

struct LaidOutText {
  std::vector<LaidOutLine> lines;
  QFont font;
  qreal line_height = 0;
  QRectF bounds;               // union of the line boxes (with padding), cut to the clip
  int fitted = 0;              // UTF-16 units of the original text that show
  std::vector<int> processed;  // original index -> processed index (size: length + 1)
  bool clip_x = false;         // drawing is clipped to the layout rectangle across / down
  bool clip_y = false;
  QRectF layout_rect;
};

// Lays `text` out in `layout` (a width or height of 0 sets no limit) with `format`.
void LayOutText(const QFont& font, std::u16string_view text, const RectF& layout, const StringFormat& format,
                LaidOutText* result);

// The boxes of the characters [first, first + length) of the original text as laid out.
std::vector<QRectF> CharacterBoxes(const LaidOutText& text, int first, int length);

// Draws laid-out text with `painter`'s current pen.
void DrawLaidOutText(QPainter& painter, const LaidOutText& text);

}  // namespace rt::gdiplus
