#pragma once
// What the program asks of a table's fields at every open. The engine knows no table's
// declaration; the program installs one check at its start, and every open (on its own or in a
// change) asks it once the file's layout is read. A table the check refuses does not open: the
// reason it gives becomes TableLastError(), as a damaged file's does, so every reader says it the
// way it says any table it cannot read.
//
// A file's answer is kept with the layout the open verified (the file's identity, size, times and
// first page) and the path it was opened at: an unchanged file opened at the same path is not asked
// again, so an open costs what it cost before. The answer holds for that path only, since what a
// table must hold depends on where it stands (a folder renamed into the data keeps its files'
// identities). Opens inside a change are always asked, as their layout is always read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace rt {

// Why the table read at `path` (GBK path text, as opened) with these fields cannot be used; empty
// when it can. `file` is where the table's file and the tables beside it stand now: `path` itself
// at an open, a staging folder's file for a table that will be moved to `path`
// (AskTableFieldsCheck).
using TableFieldsCheck = std::function<std::string(std::string_view path, std::string_view file,
                                                   const std::vector<FieldDesc>& fields)>;

// Installs `check` (empty: none) and gives back the one installed before. Answers kept for an
// earlier check are forgotten.
TableFieldsCheck SetTableFieldsCheck(TableFieldsCheck check);

// What the installed check says of a table that stands at `file` now and will be read at `path`
// (a restore asks it of each table it would move in); empty when no check is installed.
std::string AskTableFieldsCheck(std::string_view path, std::string_view file,
                                const std::vector<FieldDesc>& fields);

}  // namespace rt
