#pragma once
// The supplier category tree's storage: gyfl.edb (one record per item, display order) and the
// tree file ysfl.dat in the supplier folder, which the system writes but never reads back.
#include <string_view>

#include "parties/parties_entry.h"
#include "runtime/controls/tree_box.h"

namespace tarvin {

// Writes the tree into gyfl.edb and ysfl.dat together: the table's records are written in one
// change, the file is replaced whole (temporary file, then rename) before the change commits, and
// the old file is put back when the commit fails. False, both as they were, on any failure.
bool SaveSupplierCategories(const CustomerModule& module, const rt::TreeBox& tree);

// Whether a supplier is filed exactly under the path (a supplier of a sub-category is not).
// Counts as in use when gysz.edb cannot be read, so nothing is removed blindly.
bool CategoryInUse(const CustomerModule& module, std::string_view path);

}  // namespace tarvin
