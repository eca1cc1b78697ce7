/*
 * Measures text with Qt metrics of the painter's fonts and divides by kPaintScale to return page
 * units.
 */
#include "runtime/print/text_measure.h"

#include <QFontMetricsF>

#include "runtime/print/painting.h"

namespace rt::print {

double TextWidth(const PageFont& font, std::string_view gbk) {
  const QFontMetricsF metrics(QtFontOf(font));
  double widest = 0;
  for (const QString& line : QtTextOf(std::string(gbk)).split(QChar('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest / kPaintScale;
}

double LineHeight(const PageFont& font) { return QFontMetricsF(QtFontOf(font)).height() / kPaintScale; }

double TextHeight(const PageFont& font, std::string_view gbk, double width, bool word_wrap) {
  const QFontMetricsF metrics(QtFontOf(font));
  const QString text = QtTextOf(std::string(gbk));
  // Without wrapping the width is ignored, and an empty text counts as one line.
  if (!word_wrap) return (text.count(QChar('\n')) + 1) * metrics.height() / kPaintScale;
  // The width is at least one unit; the huge height leaves the wrapped text unbounded downwards.
  const QRectF area(0, 0, std::max(width, 1.0) * kPaintScale, 1e9);
  return metrics.boundingRect(area, Qt::TextWordWrap, text).height() / kPaintScale;
}

}  // namespace rt::print
