#pragma once
// For tests: what files the program reads. Production code installs nothing.
#include <functional>
#include <string_view>

namespace rt {

// Called with the path of every file read whole (ReadFileBytes) or copied from (CopyFileReplace,
// CopyBatch), before it is read. Empty: none.
using FileReadObserver = std::function<void(std::string_view path)>;
void SetFileReadObserverForTest(FileReadObserver observer);

}  // namespace rt
