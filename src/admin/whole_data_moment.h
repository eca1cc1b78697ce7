#pragma once
// The moment a whole-data operation (backup, restore, export, import, the cleanup tools, the
// automatic backups) copies or replaces the data set. Only one runs at a time across every window
// of the program; while it lasts every window that exists is busy (rt::BusyWindows, the policy
// all long work follows): its input is dropped and a close waits for the end, so no other window
// writes and the archive or the swap sees the data of one moment. Windows made during it (its
// boxes, the demo-data window) work as usual, and the operation's own window keeps painting its
// progress while pending events run.
#include <optional>
#include <string_view>

#include "runtime/controls/busy.h"

namespace tarvin {

class AdminModule;

// What a second whole-data operation says while one runs.
inline constexpr std::string_view kWholeDataRunningText = "另一项数据操作正在进行，请等它结束后再试";

class WholeDataMoment {
 public:
  explicit WholeDataMoment(AdminModule& module);
  ~WholeDataMoment();
  WholeDataMoment(const WholeDataMoment&) = delete;
  WholeDataMoment& operator=(const WholeDataMoment&) = delete;

  // False when another whole-data operation runs: nothing is held then.
  bool Held() const { return held_; }

 private:
  AdminModule& module_;
  bool held_ = false;
  std::optional<rt::BusyWindows> busy_;
};

}  // namespace tarvin
