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

void GlobalList::Release(GlobalPhase phase) {
  for (GlobalBase* global : globals_) {
    if (global->Phase() != phase || !global->Exists()) continue;
    global->Release();
    if (observer_) observer_(global->Name(), GlobalEvent::kReleased);
  }
}

std::vector<std::string> GlobalList::Names() const {
  std::vector<std::string> names;
  for (const GlobalBase* global : globals_) names.push_back(global->Name());
  return names;
}

}  // namespace tarvin
