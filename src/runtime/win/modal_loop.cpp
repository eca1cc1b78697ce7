// The announcement every nested loop makes as it opens.
#include "runtime/win/modal_loop.h"

namespace rt {
namespace {

ModalLoopHook& Hook() {
  static ModalLoopHook hook;
  return hook;
}

}  // namespace

ModalLoopHook SetModalLoopHook(ModalLoopHook hook) {
  ModalLoopHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

ModalReply AnnounceModalLoop(const ModalLoop& loop) {
  if (!Hook()) return ModalReply{};
  ModalLoopHook hook = Hook();  // the hook may replace itself
  return hook(loop);
}

}  // namespace rt
