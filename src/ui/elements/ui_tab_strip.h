#pragma once
// A custom-drawn tab strip: a band of tabs along one side of the element, the rest (the body) a
// page area. Each tab has a text, an optional icon and page items (elements of the same window
// or child windows) that show only while the tab is selected. Tab texts and icons are rendered
// once per layout into a tab image; painting copies parts of it. When the tabs do not fit the
// band a small two-arrow scroll bar steps them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/event_routine.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_element.h"
#include "ui/elements/image_list_registry.h"
#include "ui/elements/ui_scroll_bar.h"

namespace tarvin::ui {

// Optional arguments of UiTabStrip::Create. Colours are ARGB.
struct UiTabStripOptions {
  std::optional<rt::ARGB> text_colour = std::nullopt;
  std::optional<rt::ARGB> body_colour = std::nullopt;
  std::optional<rt::ARGB> border_colour = std::nullopt;
  // With none of the three the strip draws with the instance's UI font.
  std::optional<std::string> font_name = std::nullopt;
  std::optional<float> font_size = std::nullopt;
  std::optional<int> font_style = std::nullopt;
  int text_alignment = 0;  // 0..2 are raised to 3..5 (centred down)
  int text_effect = 0;
  // Absent: rounded when the window host's background mode is not 0.
  std::optional<std::int32_t> rounded = std::nullopt;
  std::int32_t enabled = 1;
};

// Optional arguments of UiTabStrip::SetStyle.
struct UiTabStripStyle {
  std::optional<std::int32_t> orientation = std::nullopt;  // 1 top, 2 bottom, 3 left, 4 right, else no band
  std::optional<std::int32_t> thickness = std::nullopt;
  std::optional<std::int32_t> gap = std::nullopt;
  std::optional<std::int32_t> image_list = std::nullopt;
  std::optional<rt::ARGB> normal_fill = std::nullopt;
  std::optional<rt::ARGB> hover_fill = std::nullopt;
  std::optional<rt::ARGB> selected_fill = std::nullopt;
  std::optional<rt::ARGB> normal_gradient = std::nullopt;
  std::optional<rt::ARGB> hover_gradient = std::nullopt;
  std::optional<rt::ARGB> selected_gradient = std::nullopt;
};

class UiTabStrip : public UiElement {
 public:
  // Tab orientations.
  enum : std::int32_t { kNoBand = 0, kTop = 1, kBottom = 2, kLeft = 3, kRight = 4 };
  // Tab states when drawn.
  enum : int { kStateNormal = 0, kStateHover = 1, kStateSelected = 2 };

  struct PageItem {
    std::int32_t value = 0;  // element key or window handle
    std::int32_t kind = 0;   // 1 element, 0 window
  };
  struct Tab {
    std::string text;
    std::int32_t icon = 0;
    std::vector<PageItem> pages;
  };

  explicit UiTabStrip(UiLibraryInstance& ui, const ImageListRegistry* image_lists = nullptr);
  // The copy has a scroll bar of its own and renders its own tab image at its next layout.
  std::unique_ptr<UiElement> Copy() const override {
    return std::unique_ptr<UiElement>(new UiTabStrip(*this));
  }

  // Registers the strip (its own kind, tab stop) and returns its key; 0 when the window is not
  // attached.
  std::int32_t Create(rt::HWND window, int x, int y, int width, int height,
                      const UiTabStripOptions& options = {});
  // Stores the given values and redraws. Band, body and tab rectangles follow only at the next
  // AddTab, RemoveTab or text change.
  void SetStyle(const UiTabStripStyle& style);
  // Appends a tab and selects it (unless the before-select routine refuses).
  std::int32_t AddTab(const std::string& text, std::int32_t icon = 0);
  // 1 when removed. Without destroy_pages the tab's page elements are enabled again and its page
  // windows shown; with it they are removed from the window or destroyed. The selected tab stays
  // selected; when it is the one removed, the tab taking its number (or the new last) is selected
  // and its pages shown, without a select event.
  std::int32_t RemoveTab(std::int32_t tab, bool destroy_pages = false);
  // A given text replaces the tab's text (and a given icon its icon); band, body and tabs are laid
  // out again and the strip redrawn. An icon without a text is ignored. Empty for an invalid tab.
  std::string TabText(std::int32_t tab, std::optional<std::string> text = std::nullopt,
                      std::optional<std::int32_t> icon = std::nullopt);
  std::int32_t TabCount() const { return static_cast<std::int32_t>(tabs_.size()); }
  // A given valid number selects that tab (unless the before-select routine refuses); the
  // selected number is returned in every case.
  std::int32_t Selected(std::optional<std::int32_t> tab = std::nullopt);
  std::int32_t AddPageElement(std::int32_t tab, std::int32_t key);
  std::int32_t AddPageWindow(std::int32_t tab, rt::HWND window);
  // Called with the new tab number after every change of selection.
  UiEventRoutine OnSelect(UiEventRoutine routine);
  // Asked, without arguments, before a change of selection: a result other than 0 refuses it.
  UiEventRoutine OnBeforeSelect(UiEventRoutine routine);
  std::int32_t IsValidTab(std::int32_t tab) const { return tab >= 1 && tab <= TabCount() ? 1 : 0; }

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;
  // n = 2 is OnScrolled, called by the scroll bar with (owner reference, position).
  UiEventRoutine MethodAddress(int n) override;

  // The scroll bar's routine: scrolls the band to the position (0..total length).
  void OnScrolled(std::int32_t position);

  // State read by tests and owners.
  const std::vector<Tab>& tabs() const { return tabs_; }
  const std::vector<rt::RectF>& tab_rects() const { return tab_rects_; }
  const rt::RectF& band() const { return band_; }
  const rt::RectF& body() const { return body_; }
  const rt::RectF& selected_rect() const { return selected_rect_; }
  std::int32_t orientation() const { return orientation_; }
  std::int32_t thickness() const { return thickness_; }
  std::int32_t total_length() const { return total_length_; }
  std::int32_t overflow() const { return overflow_; }
  std::int32_t scroll_offset() const { return scroll_offset_; }
  std::int32_t hover() const { return hover_; }
  std::int32_t rounded() const { return rounded_; }
  const UiScrollBar& scroll_bar() const { return *bar_; }
  UiScrollBar& scroll_bar() { return *bar_; }

 private:
  UiTabStrip(const UiTabStrip& other) = default;

  bool Across() const { return orientation_ == kTop || orientation_ == kBottom; }
  bool Down() const { return orientation_ == kLeft || orientation_ == kRight; }
  // Whether the tab has a rectangle from the last layout: tabs added while the strip had no band
  // wait for the next one and are not painted till then.
  bool LaidOut(std::int32_t tab) const {
    return tab >= 1 && static_cast<std::size_t>(tab) <= tab_rects_.size();
  }
  // Band length along the tabs.
  float BandLength() const { return Across() ? band_.width : band_.height; }
  rt::GpGraphics Graphics() const;

  void UpdateAreas();
  void Layout();
  void UpdateScrollBar();
  std::int32_t HitTest() const;
  void ShowPages(std::int32_t tab, bool show);
  void OnMouse(rt::UINT message, const ElementPlace& place);
  // Before-select test, page switch from `from` to `to`, redraw and select event. False when
  // the before-select routine refused.
  bool ChangeSelection(std::int32_t from, std::int32_t to);

  // Painting (tab_strip_painting.cpp).
  void Paint(const ElementPlace& place, std::int32_t present);
  void DrawTabs(const ElementPlace& place, bool refresh);
  void DrawFrame(rt::GpGraphics graphics);
  void DrawTab(const ElementPlace& place, std::int32_t tab, int state, bool no_own_refresh);

  const ImageListRegistry* image_lists_ = nullptr;
  std::int32_t orientation_ = kTop;
  std::int32_t image_list_ = 0;
  std::int32_t text_effect_ = 0;
  std::int32_t text_alignment_ = 3;
  rt::ARGB text_colour_ = 0;
  rt::ARGB body_colour_ = 0;
  rt::ARGB border_colour_ = 0;
  rt::ARGB normal_fill_ = 0;
  rt::ARGB hover_fill_ = 0;
  rt::ARGB selected_fill_ = 0;
  rt::ARGB normal_gradient_ = 0;
  rt::ARGB hover_gradient_ = 0;
  rt::ARGB selected_gradient_ = 0;
  std::int32_t gap_ = 1;
  std::vector<Tab> tabs_;
  std::vector<rt::RectF> tab_rects_;  // tab-image coordinates
  rt::RectF band_;
  rt::RectF body_;
  rt::RectF content_;
  rt::RectF selected_rect_;
  std::int32_t selected_ = 1;
  std::int32_t rounded_ = 0;
  std::int32_t thickness_ = 0;
  std::int32_t total_length_ = 0;
  OwnedElement<UiScrollBar> bar_;
  std::int32_t overflow_ = 0;
  std::int32_t scroll_offset_ = 0;
  RenderedImage tab_image_;
  std::int32_t hover_ = 0;
  UiEventRoutine select_routine_;
  UiEventRoutine before_select_routine_;
};

}  // namespace tarvin::ui
