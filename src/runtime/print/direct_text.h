#pragma once
// Texts are drawn from layouts kept across pages (kept_text.h). While a DirectTextDrawing lives,
// every text is laid out and drawn by Qt's drawText each time instead, as it was before layouts
// were kept: tests draw the same pages both ways and compare them, benchmarks time both.

namespace rt::print {

class DirectTextDrawing {
 public:
  DirectTextDrawing();
  ~DirectTextDrawing();
  DirectTextDrawing(const DirectTextDrawing&) = delete;
  DirectTextDrawing& operator=(const DirectTextDrawing&) = delete;
};

}  // namespace rt::print
