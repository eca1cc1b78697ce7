#pragma once
// Folders that a slow routine of the program makes (a real first run), made once per build and
// copied for each test that starts from one, so each test still gets a folder of its own. A made
// folder is kept below the build tree under its name and a stamp of what made it: the test
// program's file, the shipped files and the day (rt::Today, as the routine sees it), so a rebuilt
// program or changed asset makes it again. It is moved into place whole, so test processes running
// side by side never copy one half made.
#include <functional>
#include <string>

namespace testing_support {

// Fills `folder` (GBK path text, an empty folder) with the prepared folder `name`. Where this build
// has none yet, `make` makes it in `folder` itself and what it made is kept for the next test;
// false when `make` fails (nothing is kept) or a copy fails (with a test failure).
bool FillFromPreparedFolder(const std::string& name, const std::string& folder,
                            const std::function<bool()>& make);

}  // namespace testing_support
