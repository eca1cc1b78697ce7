#pragma once
// The accounting units a restore or import brings in: after it, the unit list tzrb\hsdw.edb and the
// unit folders hsk\<code> agree, so no listed unit is left without its books and no books lie in a
// folder no unit names (which would stop a later 新建 of that code).
#include <string>
#include <vector>

#include "admin/whole_data.h"

namespace tarvin {

class DataReplacement;

// Squares the staged unit folders with the list that will be in place after the swap: the
// archive's when it brings tzrb, else this installation's (an automatic archive carries no list).
// - The archive's list: a unit it names without its folder, or a unit folder it does not name, is
//   refused, naming both.
// - This installation's list: a unit made after the archive (listed, its folder missing from the
//   archive) keeps its books as they are now, copied into the staging; a unit folder of the archive
//   the list no longer names (a unit deleted since) is left out. `notes` gets a sentence for each,
//   for the message that the restore succeeded.
// Nothing to do when the archive does not replace hsk or no list exists (the shop modes keep their
// books in hsk itself). False, with the reason, when refused or a copy fails.
bool AgreeUnitFolders(const SharedContext& context, DataReplacement& replacement, FolderList folders,
                      std::vector<std::string>& notes, std::string* error);

}  // namespace tarvin
