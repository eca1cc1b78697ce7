/*
 * Reads the points rule's captions in fixed order; PaysBackInPoints takes 到元 from index 2.
 */
#include "documents/posting/posting_view.h"

namespace tarvin {

std::array<std::string, 4> PostingView::PointsRule() {
  return {window_.元.Caption(), window_.分.Caption(), window_.到元.Caption(), window_.到分.Caption()};
}

}  // namespace tarvin
