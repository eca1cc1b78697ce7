#pragma once
// The one list of every subsystem's table declarations (see core/table_schema.h), and the one list
// of every subsystem's declarations of what holds a key (see core/key_holders.h).
#include <memory>
#include <string_view>

#include "core/key_holders.h"
#include "core/settings_options.h"
#include "core/table_layout.h"
#include "core/table_schema.h"

namespace tarvin {

// Calls each subsystem's registration routine, in subsystem order.
void RegisterProgramTables(TableSchemaRegistry& registry);
// Every table of the program folder refused at open while its fields are not its declaration's
// (core/table_layout.h), from the same declarations first run makes the tables from; installed
// while the object lives. The program's start holds one for the run, with the table password, so
// the tables a table beside decides are asked too (a warehouse's pair in the goods table).
std::unique_ptr<DeclaredFieldsCheck> ProgramFieldsCheck(std::string_view program_folder,
                                                        std::function<rt::ScopedSecret()> password = {});
// Calls each subsystem's key-holder registration routine, in subsystem order; the program's
// globals fill the shared context's registry with it.
void RegisterProgramKeyHolders(KeyHolderRegistry& registry);
// Calls each settings window's registration of the options it saves (core/settings_options.h).
void RegisterProgramSettingsOptions(SettingsOptionRegistry& registry);

}  // namespace tarvin
