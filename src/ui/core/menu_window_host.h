#pragma once
// The second version of the window host, used by the instance whose windows skin the popup menus
// of their thread. It does what WindowHost does, except that: attaching keeps a sizing border the
// window has even when fixed; the first attached window installs the popup-menu hook and the
// detaching of the instance's last window removes it; activation changes neither repaint the
// focused element nor fire OnFocus/OnBlur; the mouse reaches the elements during rebuilds and
// fade-ins; the fade-in alpha and the leave-tracking flag are shared by the instance's menu hosts;
// a timer of an element that is gone is stopped; the frame icon never comes from the window class;
// the close effect and the animated showing leave Rebuilding alone; a detached window's earlier
// procedure still gets WM_DESTROY. It has no BackgroundMode, ElementFades or UnregisterSelf: only
// Attach sets the first two and only WM_DESTROY detaches.
#include <cstdint>
#include <memory>
#include <optional>

#include "ui/core/menu_skin.h"
#include "ui/core/window_host.h"

namespace tarvin::ui {

class MenuWindowHost : public WindowHost {
 public:
  MenuWindowHost(UiLibraryInstance& ui, MenuHostModule& module);
  ~MenuWindowHost() override;

  std::int32_t BackgroundMode(std::optional<std::int32_t> mode = std::nullopt, bool repaint = true) = delete;
  std::int32_t ElementFades(std::optional<std::int32_t> flag = std::nullopt) = delete;
  void UnregisterSelf() = delete;

  // A MenuWindowHost sharing the same module.
  std::unique_ptr<WindowHost> Copy() const override;

 protected:
  void AfterSubclass() override;
  void AfterHostPropertyRemoved() override;

 private:
  MenuHostModule* module_;
};

}  // namespace tarvin::ui
