#include "shell/program_tables.h"

namespace tarvin {

void RegisterProgramTables(TableSchemaRegistry& registry) {
  // Each subsystem that ships tables in the template data set adds its routine here, e.g.
  // RegisterGoodsTables(registry);
  static_cast<void>(registry);
}

}  // namespace tarvin
