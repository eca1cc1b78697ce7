#pragma once
// The tables first run makes directly in each data folder, and the checks that an unpacked archive
// brings them as this installation has them: there, of the archive's newest year complete, and in
// the layouts this installation's tables of those names have.
#include <string>
#include <string_view>

#include "admin/whole_data.h"
#include "core/shared_context.h"

namespace tarvin {

class DataReplacement;

// Every staged folder holds its core tables (a year table of any year), and for the newest year
// the folder's archive holds every year table this installation keeps in that folder. False, with
// the folder and the table named in `error`, otherwise.
bool CheckCoreTables(std::string_view program_folder, const DataReplacement& replacement, FolderList folders,
                     std::string* error);

// Every staged core table that is not of an older year has the fields (name and type) that every
// table of its name in this installation has, its template in ys included; a text field also its
// length where those tables agree on it. Extra fields are allowed (the goods table gains a pair per
// warehouse); of the roster only the fields every scheme keeps count. The staged tables must open
// with this installation's table password already. False, naming folder, table and field in
// `error`, otherwise.
bool CheckCoreTableFields(const SharedContext& context, const DataReplacement& replacement,
                          FolderList folders, std::string* error);

}  // namespace tarvin
