/*
 * Keeps an element object and its record in the window's list in step. The object holds the key,
 * and operations look the record up by that key each time, because an index changes when the list
 * is reordered or shortened. Changes are written to the record first and then shown by sending the
 * element a message or by presenting an area of the window. A copied object shares its original's
 * key but owns no record, which is why some operations check that the record points back to this
 * object.
 */
#include "ui/core/ui_element.h"

#include <algorithm>
#include <set>

#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

namespace {

// The smallest positive key no element of the window has.
std::int32_t FreeKey(const UiWindowRecord& window) {
  // Gaps are filled first: with keys 1, 2 and 4 in use the result is 3. A removed element's key
  // can therefore come back on another element. Counting starts at 1 because key 0 means not
  // registered.
  std::set<std::int32_t> used;
  for (const auto& record : window.elements) used.insert(record->key);
  std::int32_t key = 1;
  while (used.count(key)) ++key;
  return key;
}

}  // namespace

UiElement::UiElement(UiLibraryInstance& ui) : ui_(&ui), reference_(ui.AddElementReference(this)) {}

// The copy takes over the window index and key but adds no record to the window, so Place finds
// the original's record and OwnPlace finds none. Its self reference is its own new one, and stays
// 0 if the original was never registered.
UiElement::UiElement(const UiElement& other)
    : ui_(other.ui_),
      reference_(other.ui_ ? other.ui_->AddElementReference(this) : 0),
      value_(other.value_),
      window_index_(other.window_index_),
      key_(other.key_),
      text_(other.text_),
      cursor_(other.cursor_),
      tag_(other.tag_),
      rect_(other.rect_),
      self_(other.self_ ? reference_ : 0),
      routines_(other.routines_),
      visible_(other.visible_),
      tool_(other.tool_),
      tool_text_(other.tool_text_),
      font_(other.font_) {
  // The copied pointer still refers to the other object's string, so it is set to this object's
  // own text.
  tool_.lpszText = tool_.lpszText ? tool_text_.c_str() : nullptr;
}

UiElement::~UiElement() {
  if (ui_ == nullptr) return;
  // An object should be removed before it dies; if not, its record must not outlive it.
  if (const WindowPlace window = OwnWindow()) {
    // Records are matched by object and not by key, so the death of a copy leaves its original's
    // record alone.
    std::erase_if(window->elements, [this](const auto& record) { return record->element == this; });
  }
  ui_->ForgetElementReference(reference_);
}

WindowPlace UiElement::OwnWindow() const { return ui_ ? PlaceOfWindow(*ui_, window_index_) : WindowPlace{}; }

ElementPlace UiElement::Place() const {
  if (key_ == 0) return ElementPlace{OwnWindow(), nullptr, 0};
  return OwnWindow().ElementWithKey(key_);
}

ElementPlace UiElement::OwnPlace() const {
  ElementPlace place = Place();
  // Only the record is cleared; the window part of the place stays usable.
  if (place && place->element != this) place.record = nullptr;
  return place;
}

rt::HWND UiElement::WindowHandle() const {
  const WindowPlace window = OwnWindow();
  return window ? window->window : 0;
}

bool UiElement::InRoundedWindow() const { return OwnWindow().HostField(&UiHost::background_mode) != 0; }

std::int32_t UiElement::Send(rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t present,
                             std::int32_t force) {
  // The place is looked up again for every message, since an earlier one may have renumbered the
  // list.
  const ElementPlace place = Place();
  return DispatchElementMessage(place, place.window ? place.window->window : 0, message, wparam, lparam,
                                present, force);
}

void UiElement::UseFont(const std::optional<std::string>& name, const std::optional<float>& size,
                        const std::optional<int>& style) {
  if (ui_ != nullptr) font_ = SharedElementFont(ElementFont(*ui_, name, size, style), ui_->ui_font);
}

std::string UiElement::SetCaption(std::string& caption, const std::optional<std::string>& text) {
  if (text) {
    caption = *text;
    RegisterTextMnemonic(WindowHandle(), key_, caption);
    Redraw();
  }
  return caption;
}

bool RegisterTextMnemonic(rt::HWND window, std::int32_t key, std::string_view text) {
  const std::size_t amp = text.find('&');
  if (window == 0 || key == 0 || amp == std::string_view::npos) return false;
  // "E&xit" registers x, and "Save&" registers 0. The cast to unsigned char keeps bytes from 0x80
  // up from turning into negative numbers in the message.
  const unsigned char letter = amp + 1 < text.size() ? static_cast<unsigned char>(text[amp + 1]) : 0;
  return rt::SendMessageA(window, kMsgRegisterMnemonic, static_cast<rt::WPARAM>(key), letter) == 1;
}

void UiElement::Register(rt::HWND window, const rt::RectF& rect, std::int32_t kind, std::int32_t active,
                         std::int32_t tab_stop, std::int32_t cursor) {
  // An element registers once; ForgetRecord has to clear the key before it can register again.
  if (key_ != 0 || ui_ == nullptr) return;
  self_ = reference_;
  rect_ = rect;
  window_index_ = FindWindowIndex(*ui_, window);
  // Without a window record the key stays 0, yet the rectangle, visibility and cursor are still
  // set. IsRegistered then remains false and Redraw does nothing.
  if (UiWindowRecord* record = WindowRecord(*ui_, window_index_)) {
    auto element = std::make_unique<UiElementRecord>();
    element->owner = window;
    element->rect = rect;
    element->key = FreeKey(*record);
    element->reference = self_;
    element->element = this;
    element->kind = kind;
    // Only the lowest bit counts: 1 and 3 make the element active, 0 and 2 do not.
    element->active = (active & 1) != 0;
    element->tab_stop = tab_stop != 0;
    key_ = element->key;
    record->elements.push_back(std::move(element));
  }
  visible_ = true;
  // A text set before registration is lost here, so it has to be given afterwards. Clearing the
  // tool's id makes the next SetTooltip add a new tool.
  text_.clear();
  tool_.uId = 0;
  cursor_ = cursor != 0 ? cursor : static_cast<std::int32_t>(rt::IDC_ARROW);
}

std::int32_t UiElement::Value(std::int32_t value) {
  value_ = value;
  Redraw();
  return value_;
}

// The result is read back from the stored rectangle, so it is the old coordinate when Move found
// no record of this object. The same holds for the three methods below.
int UiElement::Left(std::optional<int> value) {
  if (value) Move(static_cast<float>(*value), std::nullopt, std::nullopt, std::nullopt);
  return static_cast<int>(rect_.x);
}

int UiElement::Top(std::optional<int> value) {
  if (value) Move(std::nullopt, static_cast<float>(*value), std::nullopt, std::nullopt);
  return static_cast<int>(rect_.y);
}

int UiElement::Width(std::optional<int> value) {
  if (value) Move(std::nullopt, std::nullopt, static_cast<float>(*value), std::nullopt);
  return static_cast<int>(rect_.width);
}

// The result shows the limit Move applies: Height(-5) stores and returns 0.
int UiElement::Height(std::optional<int> value) {
  if (value) Move(std::nullopt, std::nullopt, std::nullopt, static_cast<float>(*value));
  return static_cast<int>(rect_.height);
}

std::int32_t UiElement::Enabled(std::optional<std::int32_t> flag) {
  const ElementPlace place = OwnPlace();
  if (!place) return 0;
  UiElementRecord* record = place.record;
  if (!flag) return record->active;
  const bool active = (*flag & 1) != 0;
  // Switching off an inactive element sends nothing, while switching on an active one sends its
  // messages and repaints it again.
  if (!active && !record->active) return 0;
  record->active = active;
  if ((*flag & 1) != 0) {
    Send(kMsgMadeActive, 0, 0, 1, 1);
    Send(rt::WM_PAINT, 0, kPaintNormal, 1);
  } else {
    Send(kMsgMadeInactive, 0, 0, 1, 1);
    PresentElementArea(OwnWindow(), rect_, 1, true);
  }
  return record->active;
}

void UiElement::Move(std::optional<float> x, std::optional<float> y, std::optional<float> width,
                     std::optional<float> height, bool redraw) {
  const ElementPlace place = OwnPlace();
  if (!place) return;
  UiElementRecord* record = place.record;
  // Taken before the record changes, because this is the area that has to be erased below.
  const rt::RectF old_area = record->rect;
  if (x) record->rect.x = *x;
  if (y) record->rect.y = *y;
  if (width) record->rect.width = std::max(*width, 0.0f);
  if (height) record->rect.height = std::max(*height, 0.0f);
  rect_ = record->rect;
  // The tooltip's area follows even when no redraw is wanted or the window is being rebuilt.
  FollowWithTool();
  if (!redraw) return;
  if (place.host() && place.host()->rebuilding) return;
  // Erase the old place with the element out of the composition, then draw it at the new one.
  const bool was_active = record->active;
  record->active = false;
  PresentElementArea(place.window, old_area, 1, true);
  // Repainting the area may have run the other elements' routines; the record is found again.
  if (const ElementPlace again = OwnPlace(); again && was_active) {
    again->active = was_active;
    Send(rt::WM_PAINT, 0, kPaintNormal, 1);
  }
}

void UiElement::Redraw() {
  if (visible_ && IsRegistered()) Send(rt::WM_PAINT, 0, kPaintNormal, 1);
}

void UiElement::SetZOrder(int position, bool redraw) {
  const ElementPlace place = Place();
  if (!place) return;
  auto& elements = place.window->elements;
  // Must be set up while the old order still stands; Follow is called once the element is in its
  // new position.
  const ElementTimersInStep timers(*place.window.record, place.window.index);
  // The host's indexes stay on their elements, as they do when an element is removed.
  UiHost* host = place.host();
  std::int32_t UiHost::*const held[] = {&UiHost::focus_index, &UiHost::hover_index, &UiHost::pressed_index};
  std::int32_t held_keys[3] = {};
  for (int i = 0; host != nullptr && i < 3; ++i) {
    // The host's indexes are turned into keys before the move and back afterwards. With elements
    // A, B, C and the focus on B, index 2, raising B gives A, C, B and the focus index becomes 3.
    if (const ElementPlace element = place.window.Element(host->*held[i])) held_keys[i] = element->key;
  }
  std::unique_ptr<UiElementRecord> record = std::move(elements[place.index - 1]);
  // Indexes count from 1, hence the minus one. The slot is empty after the move above and must go
  // before the search below, which reads the kind of the records it passes.
  elements.erase(elements.begin() + (place.index - 1));
  if (position == 1) {
    // The end of the list is the top of the window.
    elements.push_back(std::move(record));
  } else {
    // Right after the leading caption buttons, below every other element.
    auto at = std::find_if(elements.begin(), elements.end(),
                           [](const auto& r) { return r->kind != kKindCaptionButton; });
    elements.insert(at, std::move(record));
  }
  timers.Follow(place.window.index);
  for (int i = 0; host != nullptr && i < 3; ++i) {
    if (held_keys[i] != 0) host->*held[i] = place.window.ElementWithKey(held_keys[i]).index;
  }
  if (redraw || ui_->options().z_order_always_redraws) Redraw();
}

std::string UiElement::Text(std::optional<std::string> text, bool as_tooltip) {
  if (text) {
    text_ = *text;
    if (as_tooltip) SetTooltip(text_);
  }
  return text_;
}

bool UiElement::HasFocus() const {
  const WindowPlace window = OwnWindow();
  if (!window || window.host() == nullptr) return false;
  const ElementPlace focused = window.Element(window.host()->focus_index);
  // Keys are compared, so a copy reports the focus of its original. An unregistered element has
  // key 0, which FreeKey never hands out, and so gets false.
  return focused && focused->key == key_;
}

std::int32_t UiElement::TabStop(std::optional<std::int32_t> flag) {
  const ElementPlace place = OwnPlace();
  if (!place) return 0;
  if (flag) place->tab_stop = *flag != 0;
  return place->tab_stop;
}

std::int32_t UiElement::Remove() {
  if (!IsRegistered() || ui_ == nullptr) return 1;
  // The rectangle is emptied before the removal, so it is gone even when the removal reports
  // failure.
  rect_ = rt::RectF{};
  return RemoveElementRecord(OwnWindow(), key_) ? 1 : 0;
}

std::int32_t UiElement::Cursor(std::optional<std::int32_t> cursor) {
  if (cursor) cursor_ = *cursor;
  return cursor_;
}

std::string UiElement::Tag(std::optional<std::string> tag) {
  if (tag) tag_ = *tag;
  return tag_;
}

std::int32_t UiElement::Visible(std::optional<std::int32_t> flag) {
  if (flag) visible_ = *flag != 0;
  return visible_;
}

UiEventRoutine UiElement::MethodAddress(int n) {
  if (n != 1) return {};
  // The element that handles the message is the one the reference names, not necessarily the one
  // that made the routine. The routine reads the instance through its maker, though, so it may be
  // called only while that object lives.
  return [this](std::int32_t reference, std::int32_t window, std::int32_t message, std::int32_t wparam,
                std::int32_t lparam, std::int32_t window_index, std::int32_t element_index,
                std::int32_t present) {
    UiElement* element = ui_ ? ui_->ElementByReference(reference) : nullptr;
    if (element == nullptr) return 0;
    return element->HandleMessage(static_cast<rt::HWND>(window), static_cast<rt::UINT>(message),
                                  static_cast<rt::WPARAM>(wparam), lparam, window_index, element_index,
                                  present);
  };
}

void UiElement::OnMessage(rt::UINT message, UiEventRoutine routine) {
  for (auto& [bound, existing] : routines_) {
    if (bound == message) {
      // Each message keeps at most one entry, so RoutineFor can stop at the first match. Binding
      // an empty routine makes the message look unbound.
      existing = std::move(routine);
      return;
    }
  }
  routines_.emplace_back(message, std::move(routine));
}

UiEventRoutine UiElement::RoutineFor(rt::UINT message) const {
  for (const auto& [bound, routine] : routines_) {
    if (bound == message) return routine;
  }
  return {};
}

void UiElement::FollowWithTool() {
  if (tool_.uId == 0) return;
  const WindowPlace window = OwnWindow();
  const UiHost* host = window ? window.host() : nullptr;
  if (host == nullptr || host->tooltip_window == 0) return;
  // Takes the stored rectangle, so Move has to update that before calling here.
  tool_.rect = RectFToRect(rect_);
  rt::ParamBlock block(&tool_);
  rt::SendMessageA(host->tooltip_window, rt::TTM_NEWTOOLRECTA, 0, block.param());
}

void UiElement::SetTooltip(const std::string& text) {
  const WindowPlace window = OwnWindow();
  const UiHost* host = window ? window.host() : nullptr;
  if (host == nullptr || host->tooltip_window == 0) return;
  const rt::HWND tooltip = host->tooltip_window;
  rt::SendMessageA(tooltip, rt::TTM_POP, 0, 0);
  // An empty text only hides a tip that is showing; the tool and its stored text stay as they
  // were.
  if (text.empty()) return;
  if (tool_.uId == 0) {
    rt::SetWindowPos(tooltip, rt::HWND_TOPMOST, 0, 0, 0, 0,
                     rt::SWP_NOMOVE | rt::SWP_NOSIZE | rt::SWP_NOACTIVATE);
    // 44 is the size of the 32-bit structure without its reserved last field: seven fields of 4
    // bytes and a rectangle of 16.
    tool_.cbSize = 44;
    // With this flag the tooltip control watches the window's mouse messages itself, so they need
    // not be relayed to it.
    tool_.uFlags = rt::TTF_SUBCLASS;
    tool_.hwnd = window->window;
    tool_.uId = static_cast<std::uint32_t>(key_);
    tool_.rect = RectFToRect(rect_);
    tool_.lpszText = tool_text_.c_str();
    rt::ParamBlock block(&tool_);
    rt::SendMessageA(tooltip, rt::TTM_ADDTOOLA, 0, block.param());
    rt::SendMessageA(tooltip, rt::TTM_SETDELAYTIME, rt::TTDT_INITIAL, 500);
    // Setting a maximum width also lets the control show line breaks in a tip.
    rt::SendMessageA(tooltip, rt::TTM_SETMAXTIPWIDTH, 0, 1024);
  }
  tool_text_ = text;
  // The assignment may have moved the string's buffer, so the pointer is taken again before the
  // control reads it.
  tool_.lpszText = tool_text_.c_str();
  rt::ParamBlock block(&tool_);
  rt::SendMessageA(tooltip, rt::TTM_UPDATETIPTEXTA, 0, block.param());
}

}  // namespace tarvin::ui
