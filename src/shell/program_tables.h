#pragma once
// The one list of every subsystem's table declarations (see core/table_schema.h), and the one list
// of every subsystem's declarations of what holds a key (see core/key_holders.h).
#include "core/key_holders.h"
#include "core/table_schema.h"

namespace tarvin {

// Calls each subsystem's registration routine, in subsystem order.
void RegisterProgramTables(TableSchemaRegistry& registry);
// Calls each subsystem's key-holder registration routine, in subsystem order; the program's
// globals fill the shared context's registry with it.
void RegisterProgramKeyHolders(KeyHolderRegistry& registry);

}  // namespace tarvin
