#pragma once
// Run-time internal: a text item in its box drawn as QPainter::drawText(box, flags, text) draws it,
// from a layout kept across pages. Ledgers and lists repeat most of their texts (headings, dates,
// summaries, the same sums) in boxes of the same size, and laying a text out costs far more than
// drawing its glyphs, so each text is laid out once per font, flags and box size. A single line
// that fits its box is drawn from its glyph runs; anything else (wrapped or broken lines,
// decorations, a text Qt would clip) goes through drawText itself, with the shrunk font kept.
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "runtime/print/direct_text.h"
#include "runtime/print/page_model.h"

namespace rt::print {

// Qt's alignment and wrap flags for a text item.
int TextFlagsOf(const TextItem& item);
// Sets the item's character spacing on a font of its pixel size.
void SetSpacing(QFont& font, double spacing);
// The font made smaller until the text fits the box (never larger than asked).
QFont ShrunkFont(QFont font, const QString& text, const QRectF& box, int flags, double spacing);

// Draws a horizontal text item in `box` (painter units) in `color`.
void DrawKeptText(QPainter& painter, const TextItem& item, const QRectF& box, const QColor& color);

}  // namespace rt::print
