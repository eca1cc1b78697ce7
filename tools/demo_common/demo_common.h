#pragma once
// What the window demos share: their folder options and saving a window as a PNG.
#include <string>

#include "runtime/win/win_types.h"

namespace demo {

// --data DIR and --out OUT from the command line (UTF-8 there, GBK here); either may be empty.
struct DemoFolders {
  std::string data, out;
};
DemoFolders ReadDemoFolders(int argc, char** argv);

// Saves what the window shows once pending events are done, and prints the path with "saved" or
// "FAILED".
bool SaveShot(rt::HWND window, const std::string& path);

}  // namespace demo
