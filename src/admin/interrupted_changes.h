#pragma once
// At start-up, after an interrupted data swap is undone (RecoverDataReplacement) and before the
// start-up backup or any window: every change a killed run left with files or folders moved beside
// its tables (a unit created, renumbered or deleted; an account's allocation tables built, renamed
// or deleted) is finished or undone as its tables committed, and the journals its tables kept are
// played back, so the data agrees with itself and every table can be copied.
#include "core/shared_context.h"

namespace tarvin {

// rt::FinishTableChanges on the program folder with the installation's table password, then the
// change work files (IsChangeWorkFile) no journal owns cleared from the data folders. False, with
// the reason in rt::TableLastError(), when a change cannot be finished or a work file cleared; it
// stays for the next start. `foreign_journal` is set when a journal naming paths its change never
// made stopped it (kept as found, nothing of it done).
bool FinishInterruptedChanges(const SharedContext& context, bool* foreign_journal = nullptr);

}  // namespace tarvin
