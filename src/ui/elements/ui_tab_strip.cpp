/*
 * Keeps the tabs of a strip, lays them out, answers the mouse and shows the page items of the
 * selected tab. UpdateAreas splits the element into band and body, Layout places and renders the
 * tabs from that band, and UpdateScrollBar then adds or drops the arrow bar, so the three must run
 * in this order. Changes of selection by mouse, Ctrl+Tab or Selected pass through ChangeSelection,
 * which can be refused, while RemoveTab picks its new tab directly. Tab numbers start at 1, with 0
 * for none, and tab rectangles are in tab-image coordinates, so scrolling changes only
 * scroll_offset_.
 */
#include "ui/elements/ui_tab_strip.h"

#include <algorithm>

#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/gdip_image.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"
#include "ui/elements/owned_scroll_bar.h"
#include "ui/elements/ui_scroll_bar.h"

namespace tarvin::ui {

namespace {

// No wrap, trailing spaces measured.
constexpr int kTabTextFlags = rt::StringFormatFlagsNoWrap | rt::StringFormatFlagsMeasureTrailingSpaces;

// The height stays 0 when GDI+ reports an error, for instance for a null graphics, so callers are
// left with just their own padding.
float FontHeight(rt::GpFont font, rt::GpGraphics graphics) {
  float height = 0;
  rt::GdipGetFontHeight(font, graphics, &height);
  return height;
}

}  // namespace

// The registry is borrowed and may be null; Layout goes through RegistryOrEmpty for that reason. A
// registry that is given must outlive the strip.
UiTabStrip::UiTabStrip(UiLibraryInstance& ui, const ImageListRegistry* image_lists)
    : UiElement(ui), image_lists_(image_lists), bar_(ui) {}

// Gives 0 while the strip belongs to no window.
rt::GpGraphics UiTabStrip::Graphics() const {
  const WindowPlace window = OwnWindow();
  return window ? window->composition_graphics : 0;
}

std::int32_t UiTabStrip::Create(rt::HWND window, int x, int y, int width, int height,
                                const UiTabStripOptions& options) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  UseFont(options.font_name, options.font_size, options.font_style);
  text_colour_ = options.text_colour.value_or(ColorToArgb(0x000000, 250));
  body_colour_ = options.body_colour.value_or(ColorToArgb(0xFFFFFF, 60));
  border_colour_ = options.border_colour.value_or(ColorToArgb(0x000000, 90));
  // The three states start with the same fill, so at first only their gradients tell them apart.
  normal_fill_ = hover_fill_ = selected_fill_ = body_colour_;
  normal_gradient_ = 0;
  hover_gradient_ = ColorToArgb(0xFFFFFF, 80);
  selected_gradient_ = ColorToArgb(0x000000, 50);
  // Raises 0, 1 and 2 to 3, 4 and 5; values from 3 up are kept as given.
  text_alignment_ = options.text_alignment < 3 ? options.text_alignment + 3 : options.text_alignment;
  text_effect_ = options.text_effect;
  orientation_ = kTop;
  gap_ = 1;
  selected_ = 1;
  Register(window, RectFFromInts(x, y, width, height), kKindTabStrip, options.enabled, 1);
  // Measured after Register, because Graphics() looks up the window the strip belongs to. The sum
  // is cut to a whole number: a font height of 16.6 gives a thickness of 24.
  thickness_ = static_cast<std::int32_t>(FontHeight(font(), Graphics()) + 8);
  rounded_ = options.rounded.value_or(InRoundedWindow() ? 1 : 0) != 0 ? 7 : 0;
  UpdateAreas();
  if (options.enabled) Redraw();
  return Key();
}

// An absent value leaves the field alone, while a given 0 is stored, so 0 can be used to take the
// image list away again.
void UiTabStrip::SetStyle(const UiTabStripStyle& style) {
  if (style.orientation) orientation_ = *style.orientation;
  if (style.thickness) thickness_ = *style.thickness;
  if (style.gap) gap_ = *style.gap;
  if (style.image_list) image_list_ = *style.image_list;
  if (style.normal_fill) normal_fill_ = *style.normal_fill;
  if (style.hover_fill) hover_fill_ = *style.hover_fill;
  if (style.selected_fill) selected_fill_ = *style.selected_fill;
  if (style.normal_gradient) normal_gradient_ = *style.normal_gradient;
  if (style.hover_gradient) hover_gradient_ = *style.hover_gradient;
  if (style.selected_gradient) selected_gradient_ = *style.selected_gradient;
  Redraw();
}

// Insets the element by one pixel on each side, then cuts the band off one edge and leaves the
// rest as the body. A 300 x 200 strip at (10, 10) with tabs on top and thickness 24 gets the band
// (11, 11, 298, 24) and the body (11, 35, 298, 174).
void UiTabStrip::UpdateAreas() {
  rt::RectF r = GetRect();
  AdjustRectF(1, 1, -2, -2, r);
  const float t = static_cast<float>(thickness_);
  body_ = r;
  switch (orientation_) {
    case kTop:
      band_ = {r.x, r.y, r.width, t};
      AdjustRectF(0, t, 0, -t, body_);
      break;
    case kBottom:
      band_ = {r.x, r.y + r.height - t, r.width, t};
      AdjustRectF(0, 0, 0, -t, body_);
      break;
    case kLeft:
      band_ = {r.x, r.y, t, r.height};
      AdjustRectF(t, 0, -t, 0, body_);
      break;
    case kRight:
      band_ = {r.x + r.width - t, r.y, t, r.height};
      AdjustRectF(0, 0, -t, 0, body_);
      break;
    // Without a band the body keeps the whole inset area.
    default:
      band_ = {r.x, r.y, 0, 0};
      break;
  }
}

// Rebuilds the tab rectangles and the tab image, measuring overflow against band_, so UpdateAreas
// has to come first. Without a band it returns before touching the results of the last layout.
void UiTabStrip::Layout() {
  if (orientation_ != kTop && orientation_ != kBottom && orientation_ != kLeft && orientation_ != kRight)
    return;
  tab_image_.Dispose();
  tab_rects_.clear();
  const rt::GpGraphics graphics = Graphics();
  const ImageListRegistry& registry = RegistryOrEmpty(image_lists_);
  int depth = static_cast<int>(FontHeight(font(), graphics));
  int icon_box = 0;
  // The icon box is the list's image width plus 2 pixels of spacing; upright strips also grow
  // their tabs to hold it.
  if (image_list_ != 0) {
    icon_box = registry.Width(image_list_) + 2;
    depth = std::max(depth, icon_box);
  }
  depth += 8;
  GdipStringFormat format;
  format.InitTypographic();
  format.SetFlags(kTabTextFlags);
  float position = 0;
  for (const Tab& tab : tabs_) {
    if (Across()) {
      // Width is text plus icon box plus 10 pixels of padding, cut to whole pixels so that tabs
      // start on pixel borders. Text of 40.6 with an icon box of 18 gives 68, and with a gap of 1
      // the next tab starts at 69.
      rt::RectF bounds{};
      MeasureText(graphics, tab.text, font(), format.Handle(), rt::RectF{}, bounds);
      const int width = static_cast<int>(bounds.width + (tab.icon != 0 ? icon_box : 0) + 10);
      tab_rects_.push_back({position, 0, static_cast<float>(width), static_cast<float>(thickness_)});
      position = static_cast<float>(static_cast<int>(position + width + gap_));
    } else {
      tab_rects_.push_back({0, position, static_cast<float>(thickness_), static_cast<float>(depth)});
      position = static_cast<float>(static_cast<int>(position + depth + gap_));
    }
  }
  // The loop adds a gap after each tab, so the one after the last is taken off. With no tabs and a
  // gap of 1 the length becomes -1, which counts as no overflow and makes OnScrolled return early.
  position -= static_cast<float>(gap_);
  if (Across()) {
    content_ = {0, 0, position, static_cast<float>(thickness_)};
    // 1 means the tabs overflow across and 2 that they overflow downwards; UpdateScrollBar uses
    // the value to choose the bar's shape and direction.
    overflow_ = position - band_.width > kTolerance ? 1 : 0;
  } else {
    content_ = {0, 0, static_cast<float>(thickness_), position};
    overflow_ = position - band_.height > kTolerance ? 2 : 0;
  }
  total_length_ = static_cast<std::int32_t>(position);
  if (!tabs_.empty()) {
    tab_image_.CreateBlank(static_cast<int>(content_.width), static_cast<int>(content_.height));
    rt::GpGraphics surface = 0;
    // If the image or its graphics cannot be made, the rectangles are still valid and hit testing
    // goes on working; only the rendering is skipped.
    if (tab_image_.Handle() != 0 &&
        rt::GdipGetImageGraphicsContext(tab_image_.Handle(), &surface) == rt::Ok) {
      rt::GdipSetSmoothingMode(surface, rt::SmoothingModeAntiAlias);
      rt::GdipSetTextRenderingHint(surface, rt::TextRenderingHintAntiAliasGridFit);
      rt::GdipSetCompositingQuality(surface, rt::CompositingQualityGammaCorrected);
      for (std::size_t i = 0; i < tabs_.size(); ++i) {
        rt::RectF inner = tab_rects_[i];
        AdjustRectF(1, 1, -2, -2, inner);
        rt::RectF text_box{inner.x + 4, inner.y + 4, inner.width - 8, inner.height - 4};
        if (tabs_[i].icon != 0) {
          const float icon_x = inner.x + 4;
          const int icon_y = static_cast<int>(inner.y + (inner.height - icon_box) / 2 + 2);
          registry.Draw(image_list_, surface, tabs_[i].icon, static_cast<int>(icon_x), icon_y);
          // Moves the left edge of the text past the icon and narrows the box by the same amount,
          // so its right edge stays put.
          AdjustRectF(static_cast<float>(icon_box), 0, static_cast<float>(-icon_box), 0, text_box);
        }
        DrawElementText(text_box, surface, tabs_[i].text, font(), text_colour_, text_alignment_, 0, 0,
                        kTabTextFlags, text_effect_);
      }
      rt::GdipDeleteGraphics(surface);
    }
  }
  UpdateScrollBar();
}

// Brings the bar in line with the last layout: removed with the offset reset when the tabs fit,
// created on the first overflow, and given the new range and position on later ones.
void UiTabStrip::UpdateScrollBar() {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return;
  if (overflow_ == 0) {
    if (bar_->Key() != 0) {
      scroll_offset_ = 0;
      bar_->Remove();
    }
    return;
  }
  if (bar_->Key() == 0) {
    // The bar is just large enough for two arrows and sits at the far end of the band. A top band
    // from x = 11 with width 298 puts it at x = 279, so it ends 2 pixels before the band does.
    int x = 0, y = 0, width = 28, height = 14;
    if (overflow_ == 1) {
      x = static_cast<int>(band_.x + band_.width - 30);
      y = static_cast<int>(orientation_ == kTop ? band_.y + 4 : band_.y + band_.height - 18);
    } else {
      x = static_cast<int>(orientation_ == kLeft ? band_.x + 4 : band_.x + band_.width - 18);
      y = static_cast<int>(band_.y + band_.height - 30);
      width = 14;
      height = 28;
    }
    CreateOwnedScrollBar(*ui, *bar_, WindowHandle(), x, y, width, height, overflow_, MethodAddress(2));
    // One arrow step is a fifth of the band in bar positions, 59 for a band of 298.
    bar_->Step(static_cast<std::int32_t>(BandLength() / 5));
  }
  // Repeated at each layout with overflow, since the range runs to the total length and that
  // changes with the tabs.
  bar_->AttachToOwner(Place(), total_length_, false);
  // Tabs removed or shortened: the band never scrolls past the last tab, and the bar stands
  // where the band is.
  const float length = Across() ? content_.width : content_.height;
  // The distance the tabs can move: 400 pixels of tabs in a band of 298 leave 102.
  const float travel = length - BandLength();
  // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined when its
  // bounds are reversed.
  scroll_offset_ = std::clamp(scroll_offset_, 0,
                              std::max(0, ScrollOffsetAt(static_cast<std::int32_t>(length), length, travel)));
  KeepScrollPosition(*bar_, scroll_offset_, length, travel);
}

// The routine captures the instance, not this strip, and looks the strip up by reference at each
// call. A reference that no longer leads to a tab strip is therefore ignored. The instance itself
// must outlive the routine.
UiEventRoutine UiTabStrip::MethodAddress(int n) {
  if (n != 2) return UiElement::MethodAddress(n);
  UiLibraryInstance* ui = instance();
  return [ui](std::int32_t reference, std::int32_t position) {
    if (auto* strip = dynamic_cast<UiTabStrip*>(ui ? ui->ElementByReference(reference) : nullptr)) {
      strip->OnScrolled(position);
    }
  };
}

// The bar counts from 0 to the total length, while the offset covers only the part that does not
// fit the band, hence the conversion.
void UiTabStrip::OnScrolled(std::int32_t position) {
  const float length = Across() ? content_.width : content_.height;
  if (length <= 0) return;
  scroll_offset_ = ScrollOffsetAt(position, length, length - BandLength());
  DrawTabs(Place(), true);
}

// Takes the cursor from screen to window to band coordinates and then adds the scroll offset to
// reach the tab image. With the window at x = 100, the band at 11 and an offset of 50, a cursor at
// 250 tests x = 189. A point in the gap between two tabs gives 0.
std::int32_t UiTabStrip::HitTest() const {
  if (orientation_ == kNoBand) return 0;
  const WindowPlace window = OwnWindow();
  if (!window) return 0;
  rt::POINT cursor{};
  rt::GetCursorPos(&cursor);
  float x = static_cast<float>(cursor.x - window->window_rect.left);
  float y = static_cast<float>(cursor.y - window->window_rect.top);
  if (!PointInRectF(band_, x, y)) return 0;
  x -= band_.x;
  y -= band_.y;
  if (Across()) {
    x += static_cast<float>(scroll_offset_);
  } else {
    y += static_cast<float>(scroll_offset_);
  }
  for (std::size_t i = 0; i < tab_rects_.size(); ++i) {
    if (PointInRectF(tab_rects_[i], x, y)) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// An invalid number does nothing, which lets callers pass 0 for "no tab". Keys that no longer name
// an element are skipped.
void UiTabStrip::ShowPages(std::int32_t tab, bool show) {
  if (instance() == nullptr || !IsValidTab(tab)) return;
  const WindowPlace window = OwnWindow();
  const rt::HWND handle = window ? window->window : 0;
  for (const PageItem& item : tabs_[tab - 1].pages) {
    if (item.kind == 0) {
      rt::ShowWindow(static_cast<rt::HWND>(item.value), show ? rt::SW_SHOW : rt::SW_HIDE);
      continue;
    }
    const ElementPlace page = window.ElementWithKey(item.value);
    if (!page) continue;
    if (show) {
      // The flag is set before the page hears of it, and on hiding it is cleared after the
      // message, so the page is active while it handles either one.
      page->active = true;
      DispatchElementMessage(page, handle, kMsgMadeActive, 0, 0, 1);
      // Looked up again by key, because the handler called just before may have changed the
      // window's elements.
      DispatchElementMessage(window.ElementWithKey(item.value), handle, rt::WM_PAINT, 0, kPaintNormal, 1);
    } else {
      DispatchElementMessage(page, handle, kMsgMadeInactive, 0, 0, 1);
      page->active = false;
    }
  }
}

// The before-select routine is asked before anything changes, so a refusal needs no undoing here.
// The select routine runs last and finds the new number, pages and drawing in place.
bool UiTabStrip::ChangeSelection(std::int32_t from, std::int32_t to) {
  if (before_select_routine_ && CallByPointer(before_select_routine_) != 0) return false;
  ShowPages(from, false);
  selected_ = to;
  ShowPages(to, true);
  Redraw();
  CallByPointer(select_routine_, {to});
  return true;
}

std::int32_t UiTabStrip::Selected(std::optional<std::int32_t> tab) {
  if (tab && IsValidTab(*tab)) ChangeSelection(selected_, *tab);
  return selected_;
}

std::int32_t UiTabStrip::AddTab(const std::string& text, std::int32_t icon) {
  tabs_.push_back(Tab{text, icon, {}});
  UpdateAreas();
  Layout();
  // Kept for hiding the old pages and for going back after a refusal, as selected_ already names
  // the new tab when ChangeSelection asks.
  const std::int32_t previous = selected_;
  selected_ = TabCount();
  if (bar_->Key() != 0) {
    const float length = Across() ? content_.width : content_.height;
    // Scrolls to the end so the new tab is in view. Setting the bar's position does not run its
    // scroll routine, so the offset has to be set here as well.
    scroll_offset_ = static_cast<std::int32_t>(length - BandLength());
    bar_->Position(static_cast<std::int32_t>(length));
  } else {
    Redraw();
  }
  // The pages of the tab selected before are hidden, so only the new tab's pages show; a refused
  // change leaves that tab selected, as its pages still show.
  if (!ChangeSelection(previous != selected_ ? previous : 0, selected_) && IsValidTab(previous)) {
    selected_ = previous;
    Redraw();
  }
  return TabCount();
}

std::int32_t UiTabStrip::RemoveTab(std::int32_t tab, bool destroy_pages) {
  if (instance() == nullptr || !IsValidTab(tab)) return 0;
  const WindowPlace own = OwnWindow();
  for (const PageItem& item : tabs_[tab - 1].pages) {
    if (item.kind == 0) {
      const rt::HWND window = static_cast<rt::HWND>(item.value);
      if (destroy_pages) {
        rt::DestroyWindow(window);
      } else {
        rt::ShowWindow(window, rt::SW_SHOW);
      }
    } else if (destroy_pages) {
      RemoveElementRecord(own, item.value);
    } else if (const ElementPlace page = own.ElementWithKey(item.value)) {
      page->active = true;
    }
  }
  // Tabs after the removed one change their numbers, so a remembered hover number could point at
  // the wrong tab.
  hover_ = 0;
  tabs_.erase(tabs_.begin() + (tab - 1));
  // The selection stays with its tab; when that tab goes, the tab now at its number (or the new
  // last) is selected and its pages shown, so the strip never shows one tab's pages under another.
  if (tab < selected_) {
    // With tab 3 selected, removing tab 1 makes it number 2.
    --selected_;
  } else if (tab == selected_) {
    // Removing the only tab leaves 0, for which ShowPages does nothing.
    if (selected_ > TabCount()) selected_ = TabCount();
    ShowPages(selected_, true);
  }
  UpdateAreas();
  Layout();
  Redraw();
  return 1;
}

std::string UiTabStrip::TabText(std::int32_t tab, std::optional<std::string> text,
                                std::optional<std::int32_t> icon) {
  if (!IsValidTab(tab)) return {};
  Tab& entry = tabs_[tab - 1];
  if (text) {
    entry.text = *text;
    if (icon) entry.icon = *icon;
    // A text change settles the geometry a style change left waiting: band, body and tabs.
    UpdateAreas();
    Layout();
    Redraw();
  }
  return entry.text;
}

// A page added to a tab that is not selected is hidden at once and its area presented again. This
// clears the flag directly, without the made-inactive message ShowPages sends.
std::int32_t UiTabStrip::AddPageElement(std::int32_t tab, std::int32_t key) {
  if (instance() == nullptr || !IsValidTab(tab)) return 0;
  tabs_[tab - 1].pages.push_back({key, 1});
  if (tab != selected_) {
    const ElementPlace page = OwnWindow().ElementWithKey(key);
    if (page && page->active) {
      page->active = false;
      PresentElementArea(page.window, page->rect, 1);
    }
  }
  return 1;
}

// The handle is stored in 32 bits and widened again by ShowPages and RemoveTab; Windows keeps
// window handles within that size. For the selected tab the window's visibility is left as it is.
std::int32_t UiTabStrip::AddPageWindow(std::int32_t tab, rt::HWND window) {
  if (!IsValidTab(tab)) return 0;
  tabs_[tab - 1].pages.push_back({static_cast<std::int32_t>(window), 0});
  if (tab != selected_) rt::ShowWindow(window, rt::SW_HIDE);
  return 1;
}

UiEventRoutine UiTabStrip::OnSelect(UiEventRoutine routine) {
  select_routine_ = std::move(routine);
  return select_routine_;
}

// An empty routine removes the question, since ChangeSelection tests for one before calling.
UiEventRoutine UiTabStrip::OnBeforeSelect(UiEventRoutine routine) {
  before_select_routine_ = std::move(routine);
  return before_select_routine_;
}

// Without a press, the tab left behind goes back to normal and the one under the cursor is drawn
// as hovered; the selected tab is left out of both. During a press only the button-down message
// acts, and a refused change leaves hover_ as it was.
void UiTabStrip::OnMouse(rt::UINT message, const ElementPlace& place) {
  const std::int32_t hit = HitTest();
  if (!place.IsPressed()) {
    if (hit != hover_ && hover_ != 0 && hover_ != selected_) DrawTab(place, hover_, kStateNormal, false);
    if (hit != 0 && hit != selected_) DrawTab(place, hit, kStateHover, false);
  } else if (message == rt::WM_LBUTTONDOWN && hit != 0 && hit != selected_) {
    if (!ChangeSelection(selected_, hit)) return;
  }
  hover_ = hit;
}

std::int32_t UiTabStrip::HandleMessage(rt::HWND, rt::UINT message, rt::WPARAM, rt::LPARAM,
                                       std::int32_t window_index, std::int32_t element_index,
                                       std::int32_t present) {
  if (instance() == nullptr) return 0;
  const ElementPlace place = PlaceOfElement(*instance(), window_index, element_index);
  switch (message) {
    case rt::WM_DESTROY:
      selected_ = hover_ = thickness_ = total_length_ = scroll_offset_ = overflow_ = 0;
      tabs_.clear();
      tab_rects_.clear();
      break;
    case rt::WM_PAINT:
      Paint(place, present);
      break;
    case rt::WM_MOUSEMOVE:
    case rt::WM_LBUTTONDOWN:
      OnMouse(message, place);
      break;
    case kMsgMadeInactive:
      // The bar is an element of its own, so it has to be switched off and on together with the
      // strip.
      if (bar_->Key() != 0) bar_->Enabled(0);
      ShowPages(selected_, false);
      break;
    case kMsgMadeActive:
      if (bar_->Key() != 0) bar_->Enabled(1);
      ShowPages(selected_, true);
      break;
    case kMsgCtrlTab:
      // Goes round from the last tab to the first: with 3 tabs, 3 is followed by 1. The
      // before-select routine can refuse this too.
      if (!tabs_.empty()) Selected(selected_ >= TabCount() ? 1 : selected_ + 1);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace tarvin::ui
