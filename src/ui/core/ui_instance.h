#pragma once
// One instance of the UI library: the module state of one sub-application with a custom-drawn
// interface. Every host, element and image is created against exactly one instance and uses only
// its state; the library's code is the same for every instance, and what differs between the
// instances is an option here.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_model.h"

namespace tarvin::ui {

struct UiLibraryOptions {
  // The window class the instance's start-up registers.
  std::string window_class = "Zu_ZiraviDI";
  // SetZOrder takes only the position and always redraws the element after moving it.
  bool z_order_always_redraws = false;
  // The class procedure registered with the window class is MessageBoxWindowProc (Esc closes the
  // window, its destruction ends the modal loop) instead of DefaultUiWindowProc.
  bool message_box_class_procedure = false;
  // The instance's windows are hosted by MenuWindowHost, which also skins their popup menus.
  bool menu_window_host = false;
  // The instance has its own message box; without one its windows use the run time's standard box,
  // and so does ShowMessageBox.
  bool has_message_box = true;
  // The message box's own look: no border and no owner icon, a beep whenever it has an icon, the
  // skin stretched, only the owner's skin image taken (not its theme colour or background mode),
  // no owner noted on the label, buttons at width - 85/165/245 and height - 35, the separator
  // inset by 7, and a close button that leaves the owner to the end of the call.
  bool message_box_variant = false;
};

struct MessageBoxState;
class MenuHostModule;
class UiElement;

// The elements on a window, in their order, whichever live instance hosts it; none for a window
// no instance hosts. For checks over a program's windows, which hold only their handles.
std::vector<const UiElementRecord*> ElementsOnWindow(rt::HWND window);

class UiLibraryInstance {
 public:
  explicit UiLibraryInstance(UiLibraryOptions options = {});
  ~UiLibraryInstance();
  UiLibraryInstance(const UiLibraryInstance&) = delete;
  UiLibraryInstance& operator=(const UiLibraryInstance&) = delete;

  const UiLibraryOptions& options() const { return options_; }

  UiWindowList& windows() { return windows_; }
  const UiWindowList& windows() const { return windows_; }

  // Module values set by StartUiSupport and kept until the process ends.
  std::uint32_t gdiplus_token = 0;
  int os_major_version = 0;
  rt::GpFont ui_font = 0;  // 0 when no font could be made
  std::uint32_t timer_interval = 0;
  GdipImage caption_sprite;    // the module image the caption buttons draw from
  GdipImage check_box_sprite;  // empty until the instance's first check box loads it
  // The first byte of a two-byte character typed into the focused edit box until its second byte
  // arrives; 0 = none. Shared by the instance's edit boxes, as only one has the focus.
  std::uint8_t pending_lead_byte = 0;
  // The objects of the message boxes (ui_message_box.h): the open ones, and the last one after it
  // closed. Shared pointers, because this header cannot see their type.
  std::vector<std::shared_ptr<MessageBoxState>> message_boxes;
  // With the menu_window_host option: the module state of the instance's menu hosts, kept by the
  // owner of the instance's objects. The instance's message box is hosted with it too.
  MenuHostModule* menu_host_module = nullptr;

  // Element references: the 32-bit value through which an element is named in event-routine
  // arguments and reached again. Handed out once per element object, never reused.
  std::int32_t AddElementReference(UiElement* element);
  void ForgetElementReference(std::int32_t reference);
  UiElement* ElementByReference(std::int32_t reference) const;

 private:
  UiLibraryOptions options_;
  UiWindowList windows_;
  std::unordered_map<std::int32_t, UiElement*> references_;
  std::int32_t next_reference_ = 1;
};

}  // namespace tarvin::ui
