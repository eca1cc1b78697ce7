/*
 * Turns the demos' option pairs into GBK folder paths, and takes a window's picture only after its
 * queued events have run, so the PNG holds finished painting.
 */
#include "demo_common/demo_common.h"

#include <cstdio>
#include <cstring>

#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"

namespace demo {

DemoFolders ReadDemoFolders(int argc, char** argv) {
  DemoFolders folders;
  // Options are read as name and value pairs; a last name without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) folders.data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--out") == 0) folders.out = rt::Utf8ToGbk(argv[i + 1]);
  }
  return folders;
}

bool SaveShot(rt::HWND window, const std::string& path) {
  rt::test::ProcessPendingEvents();
  const bool saved = rt::test::SaveWindowPng(window, path);
  std::printf("%s: %s\n", rt::GbkToUtf8(path).c_str(), saved ? "saved" : "FAILED");
  return saved;
}

}  // namespace demo
