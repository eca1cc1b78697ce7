#pragma once
// The list windows of goods and stock read the view table lsk\lssjk.edb, a copy of the goods
// records they list. The goods module's own writes change the view in the same change; writes of
// other sub-applications (a posting's stock) change only spkc.edb. So before the open views reload
// on the goods table's signal, the view records of the key take what the goods record now holds.
#include <string_view>

#include "core/change_signal.h"

namespace tarvin {

class GoodsModule;

// The view records of `key` (every view record for kMany) rewritten with the fields that differ
// from their goods record. Nothing while no window has the view open, for a removal (the remover
// drops its view records itself), or for a goods record no longer stored.
void FollowGoodsTable(GoodsModule& module, RecordChange change, std::string_view key);

}  // namespace tarvin
