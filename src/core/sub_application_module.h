#pragma once
// The base of every sub-application's module object. The module holds a reference to the shared
// context, never a copy: it reads folders, operator, rights and captions when it needs them, so a
// re-login or a changed caption is seen at once. Passwords are deciphered at the moment a table or
// settings file is opened, as scoped secrets that wipe themselves; the module keeps none. The
// context must outlive the module (the program's globals declare it first).
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_context.h"
#include "runtime/cipher/secret.h"

namespace tarvin {

class SubApplicationModule {
 public:
  explicit SubApplicationModule(const SharedContext& context) : context_(&context) {}

  const SharedContext& Context() const { return *context_; }
  // The process's table change signals: writers notify after their commit, open views subscribe.
  TableSignals& Signals() const { return context_->Signals(); }
  // The installation's passwords, deciphered now for the caller's scope.
  rt::ScopedSecret TablePassword() const { return tarvin::TablePassword(*context_); }
  rt::ScopedSecret SettingsPassword() const { return tarvin::SettingsPassword(*context_); }
  // Why a write over the tables at `paths` failed, for a failure box: TablesUnopened with the
  // installation's table password ("无法读取 gz\gzzt.edb（…）", else "无法写入 <written, or the
  // first>（…）").
  std::string TablesFailure(const std::vector<std::string>& paths, std::string_view written = {}) const;
  // <program folder>\<name>: the areas that have no folder value of their own (gyk, cwk, jgk, lsk).
  std::string ProgramArea(std::string_view name) const;

 private:
  const SharedContext* context_;
};

}  // namespace tarvin
