#pragma once
// The checks that an unpacked archive brings the tables this installation has as it has them: the
// tables first run makes in each data folder and each unit's folder there, every year it brings
// complete, and every table in the layout this installation's tables of its kind have, or for a
// table the shop shapes, with the fields the program relies on.
#include <string>
#include <string_view>

#include "admin/whole_data.h"
#include "core/shared_context.h"

namespace tarvin {

class DataReplacement;

// Every staged folder holds its core tables (a year table of any year), each of its sub-folders (an
// accounting unit's) those of the template's sub-folder, and for every year among its year tables
// every year table this installation keeps in that folder. A table named by the shop (an account's
// allocation table) is never asked for. False, with the folder and the table named in `error`,
// otherwise.
bool CheckCoreTables(std::string_view program_folder, const DataReplacement& replacement, FolderList folders,
                     std::string* error);

// Every staged table, in every folder and sub-folder (each accounting unit's) of every year, has
// the layout this installation's tables of its kind have: the same folder (a unit folder's tables
// are hsk's; cgk's are xsk's) and name (without a year's letters), found in the program folder and
// its template ys. Each field those tables all have at the same leading position stands there in
// the staged table with the same name and type, and a text field with the same length where they
// agree on it; trailing fields some of them lack may be missing or extra. A table the shop shapes
// (ShopShapedTable: the multi-column accounts' tables, the goods table, the roster) is asked only
// for the fields its owner declares the program relies on. Any other table of a kind the
// installation has none of is not compared. The staged tables must open with this
// installation's table password already. False, naming folder, table and field in `error`,
// otherwise.
bool CheckTableLayouts(const SharedContext& context, const DataReplacement& replacement, std::string* error);

}  // namespace tarvin
