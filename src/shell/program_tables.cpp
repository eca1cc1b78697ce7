#include "shell/program_tables.h"

#include "documents/drafts.h"
#include "goods/goods_tables.h"

namespace tarvin {

void RegisterProgramTables(TableSchemaRegistry& registry) {
  // Each subsystem that ships tables in the template data set adds its routine here.
  RegisterGoodsTables(registry);
  RegisterDocumentTables(registry);
}

}  // namespace tarvin
