#pragma once
// Basic window-system types shared by runtime/win, runtime/gdi and runtime/gdiplus and by the
// system's UI code. Handles are 32-bit integers from runtime tables, never pointers: the system
// keeps them in 32-bit fields and in texts. 0 is "no handle".
#include <cstdint>

namespace rt {

using HANDLE32 = std::uint32_t;
using HWND = HANDLE32;
using HDC = HANDLE32;
using HBITMAP = HANDLE32;
using HGDIOBJ = HANDLE32;
using HRGN = HANDLE32;
using HFONT = HANDLE32;
using HMENU = HANDLE32;
using HICON = HANDLE32;
using HCURSOR = HANDLE32;
using HHOOK = HANDLE32;

using WPARAM = std::uint32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using ARGB = std::uint32_t;      // 0xAARRGGBB

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
};

struct PointF {
  float x = 0;
  float y = 0;
};

constexpr std::uint16_t LoWord(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t HiWord(std::uint32_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
constexpr std::uint32_t MakeLong(std::uint16_t lo, std::uint16_t hi) {
  return static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
}
// Signed coordinates packed in an LPARAM, as mouse messages carry them.
constexpr LPARAM MakePointParam(int x, int y) {
  return static_cast<LPARAM>(MakeLong(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
}
constexpr int GetXParam(LPARAM l) { return static_cast<std::int16_t>(LoWord(static_cast<std::uint32_t>(l))); }
constexpr int GetYParam(LPARAM l) { return static_cast<std::int16_t>(HiWord(static_cast<std::uint32_t>(l))); }

constexpr COLORREF Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

}  // namespace rt
