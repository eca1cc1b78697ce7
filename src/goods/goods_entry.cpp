#include "goods/goods_entry.h"

namespace tarvin {

void GoodsModule::GoodsModuleEntry(int type, int kind) { request_ = {type, kind}; }

}  // namespace tarvin
