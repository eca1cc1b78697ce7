#include "shell/program_globals.h"

namespace tarvin {

ProgramGlobals::ProgramGlobals(GlobalList::Observer observer) {
  list_.SetObserver(std::move(observer));
  list_.Create(GlobalPhase::kMain);
  list_.Create(GlobalPhase::kLate);
}

ProgramGlobals::~ProgramGlobals() { DestroyAllGlobals(); }

void ProgramGlobals::DestroyAllGlobals() {
  list_.Release(GlobalPhase::kMain);
  list_.Release(GlobalPhase::kLate);
}

}  // namespace tarvin
