#pragma once
// The one list of every subsystem's table declarations (see core/table_schema.h).
#include "core/table_schema.h"

namespace tarvin {

// Calls each subsystem's registration routine, in subsystem order.
void RegisterProgramTables(TableSchemaRegistry& registry);

}  // namespace tarvin
