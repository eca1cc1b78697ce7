// The announcement every nested loop makes as it opens.
#include "runtime/win/modal_loop.h"

namespace rt {
namespace {

// Keeps three process-wide values in function-local statics: the installed hook, the count of
// announced loops and one description waiting to be used. An announcement is counted before the
// hook is asked, so it counts even when the hook ends the loop. With no hook the reply is a
// default ModalReply, which means run.
ModalLoopHook& ModalHook() {
  static ModalLoopHook hook;
  return hook;
}

struct Description {
  bool waiting = false;
  ModalLoop loop;
};
unsigned long& OpenedCount() {
  static unsigned long opened = 0;
  return opened;
}

Description& Waiting() {
  static Description description;
  return description;
}

}  // namespace

ModalLoopHook SetModalLoopHook(ModalLoopHook hook) {
  ModalLoopHook previous = std::move(ModalHook());
  ModalHook() = std::move(hook);
  return previous;
}

ModalReply AnnounceModalLoop(const ModalLoop& loop) {
  ++OpenedCount();
  if (!ModalHook()) return ModalReply{};
  ModalLoopHook hook = ModalHook();  // the hook may replace itself
  return hook(loop);
}

unsigned long ModalLoopsOpened() { return OpenedCount(); }

void DescribeNextModalLoop(const ModalLoop& loop) { Waiting() = Description{true, loop}; }

bool TakeModalLoopDescription(ModalLoop* loop) {
  if (!Waiting().waiting) return false;
  if (loop) *loop = std::move(Waiting().loop);
  // Clears the flag and the texts together, so one description serves one loop; a second take
  // returns false.
  Waiting() = Description{};
  return true;
}

}  // namespace rt
