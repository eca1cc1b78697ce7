#include "shell/global_list.h"

namespace tarvin {

GlobalBase::GlobalBase(GlobalList& list, std::string_view name, GlobalPhase phase)
    : name_(name), phase_(phase) {
  list.Add(this);
}

void GlobalList::Create(GlobalPhase phase) {
  for (GlobalBase* global : globals_) {
    if (global->Phase() != phase || global->Exists()) continue;
    global->Create();
    if (observer_) observer_(global->Name(), GlobalEvent::kCreated);
  }
}

bool GlobalList::HasLiveDependant(const GlobalBase& source) const {
  for (const GlobalBase* global : globals_) {
    if (global->source_ == &source && global->Exists()) return true;
  }
  return false;
}

void GlobalList::Release(GlobalPhase phase) {
  // Declaration order, but a global others were made from waits until the last of them is gone.
  std::vector<GlobalBase*> waiting;
  const auto drop = [this](GlobalBase* global) {
    global->Release();
    if (observer_) observer_(global->Name(), GlobalEvent::kReleased);
  };
  for (GlobalBase* global : globals_) {
    if (global->Phase() != phase || !global->Exists()) continue;
    if (HasLiveDependant(*global)) {
      waiting.push_back(global);
      continue;
    }
    drop(global);
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (HasLiveDependant(**it)) {
        ++it;
      } else {
        drop(*it);
        waiting.erase(it);
        it = waiting.begin();
      }
    }
  }
  // Dependants are made in the phase of their source; any still waiting goes last.
  for (GlobalBase* global : waiting) drop(global);
}

std::vector<std::string> GlobalList::Names() const {
  std::vector<std::string> names;
  for (const GlobalBase* global : globals_) names.push_back(global->Name());
  return names;
}

}  // namespace tarvin
