/*
 * Builds the starting view state of a statistics window from its mode and documents folder.
 */
#include "statistics/stats_state.h"

#include <utility>

namespace tarvin {

// StatsRun nets the last entry once another source is counted, so returns must stay last.
std::vector<DocumentSource> DocumentSourceList(StatisticsMode mode) {
  if (mode == StatisticsMode::kPurchase) return {{"CG", "采购"}, {"RT", "退货"}};
  return {{"LS", "零售"}, {"PF", "批发"}, {"XT", "退货"}};
}

StatsViewState MakeStatsViewState(StatisticsMode mode, std::string document_folder) {
  StatsViewState state;
  state.mode = mode;
  state.sources = DocumentSourceList(mode);
  state.document_folder = std::move(document_folder);
  return state;
}

}  // namespace tarvin
