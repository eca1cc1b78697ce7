#pragma once
// For tests: what table files the program opens. Production code installs nothing.
#include <functional>
#include <string_view>

namespace rt {

// Called with the path of every table file opened (on its own, in a change, or as the source of a
// copy or append), before it is opened. Empty: none.
using TableOpenedObserver = std::function<void(std::string_view path)>;
void SetTableOpenedObserverForTest(TableOpenedObserver observer);

}  // namespace rt
