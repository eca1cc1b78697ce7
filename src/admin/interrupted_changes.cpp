#include "admin/interrupted_changes.h"

#include "runtime/table/table_change.h"

namespace tarvin {

bool FinishInterruptedChanges(const SharedContext& context) {
  const rt::ScopedSecret password = TablePassword(context);
  return rt::FinishTableChanges(context.program_folder, password.View());
}

}  // namespace tarvin
