#pragma once
// The openers of the windows the main panel's extra buttons reach through the statistics module
// (kinds 1 to 4). A non-modal window that is open comes to the front instead of opening twice;
// the windows live as long as the module's openers.
namespace tarvin {

class StatisticsModule;

void RegisterStatisticsQueryWindows(StatisticsModule& module);

}  // namespace tarvin
