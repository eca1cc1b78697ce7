#pragma once
// Text measures in page units (tenths of a millimetre) for laying out pages, taken with the same
// fonts the painter draws with.
#include <string_view>

#include "runtime/print/page_model.h"

namespace rt::print {

double TextWidth(const PageFont& font, std::string_view gbk);
// The distance from one line to the next.
double LineHeight(const PageFont& font);
// The height the text takes in a box `width` wide: its lines (split at line breaks and, with
// `word_wrap`, wherever the width runs out) times the line height.
double TextHeight(const PageFont& font, std::string_view gbk, double width, bool word_wrap);

}  // namespace rt::print
