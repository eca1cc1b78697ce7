#pragma once
// A demo program run headless (with --screenshot, or with other arguments), and the pixels of
// the PNG it saved.
#include <cstdio>
#include <string>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace demo_test {

struct DemoRun {
  int status = -1;
  std::string output;
};

// Runs a shell command, waits for it and keeps what it printed. What its last program wrote to
// stderr (Qt's notes, a sanitizer's report) follows the output only when the command failed.
inline DemoRun RunCommand(const std::string& command) {
  DemoRun run;
  testing_support::TempFolder errors;
  const std::string with_errors = command + " 2>'" + rt::ToOsPath(errors.File("stderr")) + "'";
  FILE* pipe = popen(with_errors.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  run.status = pclose(pipe);
  if (run.status != 0) run.output += "\n--- stderr ---\n" + errors.Read("stderr");
  return run;
}

// Starts the program as a user would, headless, with these arguments (as a shell reads them).
inline DemoRun RunProgram(const char* program, const std::string& arguments) {
  return RunCommand(std::string("QT_QPA_PLATFORM=offscreen '") + program + "' " + arguments);
}

// The same with --screenshot.
inline DemoRun RunDemo(const char* program, const std::string& os_png) {
  return RunProgram(program, "--screenshot '" + os_png + "'");
}

// The screenshot read back through GDI+.
class Shot {
 public:
  explicit Shot(const std::string& gbk_png) {
    std::uint32_t token = 0;
    rt::GdiplusStartupInput input;
    rt::GdiplusStartup(&token, &input, nullptr);
    rt::GdipLoadImageFromFile(rt::GbkToUtf16(gbk_png).c_str(), &image_);
  }
  bool Loaded() const { return image_ != 0; }
  rt::UINT Width() const {
    rt::UINT width = 0;
    rt::GdipGetImageWidth(image_, &width);
    return width;
  }
  rt::UINT Height() const {
    rt::UINT height = 0;
    rt::GdipGetImageHeight(image_, &height);
    return height;
  }
  rt::ARGB Pixel(int x, int y) const {
    rt::ARGB colour = 0;
    rt::GdipBitmapGetPixel(image_, x, y, &colour);
    return colour;
  }
  // Runs of neighbouring columns of a rectangle that hold a pixel the test accepts.
  template <typename Accept>
  int ColumnRuns(int left, int top, int width, int height, Accept accept) const {
    int runs = 0;
    bool inside = false;
    for (int x = left; x < left + width; ++x) {
      bool hit = false;
      for (int y = top; y < top + height && !hit; ++y) hit = accept(Pixel(x, y));
      if (hit && !inside) ++runs;
      inside = hit;
    }
    return runs;
  }

 private:
  rt::GpImage image_ = 0;
};

inline int Red(rt::ARGB c) { return (c >> 16) & 0xFF; }
inline int Green(rt::ARGB c) { return (c >> 8) & 0xFF; }
inline int Blue(rt::ARGB c) { return c & 0xFF; }
inline bool Dark(rt::ARGB c) { return Red(c) + Green(c) + Blue(c) < 240; }
inline bool Reddish(rt::ARGB c) { return Red(c) > Green(c) + 90 && Red(c) > Blue(c) + 90; }

}  // namespace demo_test
