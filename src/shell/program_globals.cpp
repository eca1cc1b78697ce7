#include "shell/program_globals.h"

namespace tarvin {

ProgramGlobals::ProgramGlobals(GlobalList::Observer observer) {
  list_.SetObserver(std::move(observer));
  CreateAllGlobals();
}

ProgramGlobals::~ProgramGlobals() { DestroyAllGlobals(); }

void ProgramGlobals::CreateAllGlobals() {
  CreateGlobals();
  CreateLateGlobals();
}

void ProgramGlobals::DestroyAllGlobals() {
  DestroyGlobals();
  DestroyLateGlobals();
}

}  // namespace tarvin
