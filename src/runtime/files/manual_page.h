#pragma once
// The one way the program shows a page of its manuals: the desktop's browser opens a file of the
// program folder's 软件说明 folder. Nothing else can be opened through it: the page must be an
// existing regular file whose real path lies below the real 软件说明 folder (no "..", no link out),
// and it is handed to xdg-open as one argument, never through a shell, without waiting.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Whether `page`, a GBK path text below the program folder ("软件说明\仓库说明\2.htm"), is a page
// that may be opened: an existing regular file whose real path lies below the real 软件说明.
bool ManualPageOpenable(std::string_view program_folder, std::string_view page);

// Opens such a page. False when the page is refused or the opener does not start.
bool OpenManualPage(std::string_view program_folder, std::string_view page);

// Tests: a routine that receives the checked page's OS path in place of the browser (its result
// is the call's); an empty routine restores the browser.
void SetManualPageOpenerForTest(std::function<bool(const std::string&)> opener);

}  // namespace rt
