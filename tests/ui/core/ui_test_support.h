#pragma once
// Helpers for the UI core tests: an element that records what it is sent, a window record
// without a real window, and a GDI+ canvas whose pixels a test reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"
#include "support/temp_folder.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_element.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace ui_test {

constexpr rt::COLORREF kWhite = 0xFFFFFF;

inline int Alpha(rt::ARGB pixel) { return static_cast<int>(pixel >> 24); }

struct Received {
  rt::UINT message;
  rt::WPARAM wparam;
  rt::LPARAM lparam;
  std::int32_t element_index;
  std::int32_t present;
};

class RecordingElement : public tarvin::ui::UiElement {
 public:
  explicit RecordingElement(tarvin::ui::UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override {
    return std::unique_ptr<UiElement>(new RecordingElement(*this));
  }
  std::int32_t Create(rt::HWND window, rt::RectF rect, std::int32_t kind = 2, std::int32_t active = 1,
                      std::int32_t tab_stop = 1) {
    Register(window, rect, kind, active, tab_stop);
    return Key();
  }
  std::int32_t HandleMessage(rt::HWND, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t,
                             std::int32_t element_index, std::int32_t present) override {
    received.push_back({message, wparam, lparam, element_index, present});
    return result;
  }
  // Messages of one number, in arrival order.
  std::vector<Received> Of(rt::UINT message) const {
    std::vector<Received> out;
    for (const Received& r : received) {
      if (r.message == message) out.push_back(r);
    }
    return out;
  }

  std::vector<Received> received;
  std::int32_t result = 0;

 private:
  RecordingElement(const RecordingElement&) = default;
};

// A started library instance for each test.
class StartedUiTest : public ::testing::Test {
 protected:
  void SetUp() override { tarvin::ui::StartUiSupport(ui); }
  tarvin::ui::UiLibraryInstance ui;
};

// A window record for a window handle that needs no real window: drawing on it goes nowhere.
inline std::int32_t AddBareWindow(tarvin::ui::UiLibraryInstance& ui, rt::HWND window,
                                  tarvin::ui::UiHost& host) {
  auto record = std::make_unique<tarvin::ui::UiWindowRecord>();
  record->window = window;
  record->host = &host;
  return tarvin::ui::AddWindowRecord(ui, std::move(record));
}

// A transparent 32-bit bitmap with an anti-aliasing graphics on it.
class Canvas {
 public:
  Canvas(int width, int height) {
    image_.CreateBlank(width, height);
    rt::GdipGetImageGraphicsContext(image_.Handle(), &graphics_);
    rt::GdipSetSmoothingMode(graphics_, rt::SmoothingModeAntiAlias);
    rt::GdipSetTextRenderingHint(graphics_, rt::TextRenderingHintAntiAliasGridFit);
  }
  ~Canvas() { rt::GdipDeleteGraphics(graphics_); }
  rt::GpGraphics graphics() const { return graphics_; }
  rt::ARGB Pixel(int x, int y) const { return image_.GetPixel(x, y); }
  int width() const { return static_cast<int>(image_.Width()); }
  int height() const { return static_cast<int>(image_.Height()); }

 private:
  tarvin::ui::GdipImage image_;
  rt::GpGraphics graphics_ = 0;
};

// The smallest rectangle holding every pixel whose alpha is at least `min_alpha`; empty when none.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
};
template <typename Surface>
InkBox FindInk(const Surface& surface, int width, int height, int min_alpha = 64) {
  InkBox box{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (static_cast<int>(surface.Pixel(x, y) >> 24) < min_alpha) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  if (box.right < 0) return InkBox{};
  return box;
}

// PNG bytes of a w x h image of one colour.
inline std::string SolidPng(int width, int height, rt::ARGB colour) {
  tarvin::ui::GdipImage image;
  image.CreateBlank(width, height);
  rt::GpGraphics graphics = 0;
  rt::GdipGetImageGraphicsContext(image.Handle(), &graphics);
  rt::GdipGraphicsClear(graphics, colour);
  rt::GdipDeleteGraphics(graphics);
  testing_support::TempFolder folder;
  const std::string path = folder.File("solid.png");
  std::string bytes;
  rt::SaveImageAsPng(image.Handle(), path);
  rt::ReadFileBytes(path, bytes);
  return bytes;
}

// A GIF of solid frames: one palette index (0 red, 1 green, 2 blue, 3 white) and one delay in
// hundredths of a second per frame. Every LZW code is a clear code and a literal, so the code
// width never grows.
inline std::string SolidGif(int width, int height, const std::vector<std::pair<int, int>>& frames) {
  auto word = [](std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  std::string out = "GIF89a";
  word(out, width);
  word(out, height);
  out += std::string("\xF1\x00\x00", 3);
  out += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const auto& [index, delay] : frames) {
    out += std::string("\x21\xF9\x04\x00", 4);
    word(out, delay);
    out += std::string("\x00\x00\x2C", 3);
    for (int v : {0, 0, width, height}) word(out, v);
    out += '\0';
    std::string packed;
    unsigned bits = 0;
    int count = 0;
    auto put = [&](unsigned code) {
      bits |= code << count;
      count += 3;
      while (count >= 8) {
        packed += static_cast<char>(bits & 0xFF);
        bits >>= 8;
        count -= 8;
      }
    };
    for (int i = 0; i < width * height; ++i) {
      put(4);  // clear
      put(static_cast<unsigned>(index));
    }
    put(5);  // end
    if (count) packed += static_cast<char>(bits & 0xFF);
    out += '\x02';
    for (std::size_t i = 0; i < packed.size(); i += 255) {
      const std::string chunk = packed.substr(i, 255);
      out += static_cast<char>(chunk.size());
      out += chunk;
    }
    out += '\0';
  }
  out += ';';
  return out;
}

}  // namespace ui_test
