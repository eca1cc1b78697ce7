#include "statistics/statistics_entry.h"

namespace tarvin {

void StatisticsModule::OpenStatisticsModule(int type, int kind) { request_ = {type, kind}; }

}  // namespace tarvin
