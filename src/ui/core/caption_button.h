#pragma once
// The buttons of the custom-drawn title bar: close, maximise/restore, minimise and four extra
// buttons whose meaning the window's click routine gives. Each draws its normal, hover and pressed
// cells from the instance's caption-button sprite and fades between them. A value of 1 blocks
// hover and press; any non-zero value blocks clicks.
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/gdi/types.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

enum CaptionButtonCode : std::int32_t {
  kCaptionClose = 4,
  kCaptionMaximise = 8,
  kCaptionMinimise = 16,
  kCaptionMenu = 32,
  kCaptionSkin = 64,
  kCaptionSpeech = 128,
  kCaptionGear = 256,
};

enum class CaptionLook { kNormal, kHover, kPressed };

// The sprite cell of a button's look: (cell x, 2, cell width, 19); empty for an unknown code.
// `maximised` picks the restore glyph of code 8.
rt::RectF CaptionCell(std::int32_t code, CaptionLook look, bool maximised);

class CaptionButton : public UiElement {
 public:
  explicit CaptionButton(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override {
    return std::unique_ptr<UiElement>(new CaptionButton(*this));
  }

  // Returns the element key, 0 when registering failed.
  std::int32_t Create(rt::HWND window, int x, int y, int width, int height, std::int32_t code,
                      bool enabled = true);
  std::int32_t Code() const { return code_; }

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  std::int32_t fade_level() const { return fade_level_; }

 private:
  CaptionButton(const CaptionButton&) = default;
  void ShowLook(CaptionLook look, rt::HWND window, const ElementPlace& place, std::int32_t present);

  rt::UINT last_message_ = 0;
  std::int32_t fade_level_ = 0;
  std::int32_t code_ = 0;
};

}  // namespace tarvin::ui
