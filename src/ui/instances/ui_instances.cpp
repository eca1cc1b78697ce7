#include "ui/instances/ui_instances.h"

#include <array>

#include "ui/core/menu_window_host.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

std::string_view NameOf(SubApplication application) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "main window", "finance documents", "goods and stock", "system windows",
      "accounting",  "personnel",         "payroll",         "statistics",
  };
  return kNames[static_cast<std::size_t>(application)];
}

UiLibraryOptions OptionsOf(SubApplication application) {
  UiLibraryOptions options;
  if (application == SubApplication::kFinanceDocuments) {
    // Its own message-box class and message box, menu hosts, and a z-order change that always
    // repaints.
    options.window_class = "Zu_ZiraviDI_MsgBox";
    options.z_order_always_redraws = true;
    options.message_box_class_procedure = true;
    options.menu_window_host = true;
    options.message_box_variant = true;
  } else if (application == SubApplication::kStatistics) {
    options.has_message_box = false;
  }
  return options;
}

UiInstance::UiInstance(SubApplication application)
    : application_(application), ui_(std::make_unique<UiLibraryInstance>(OptionsOf(application))) {
  if (ui_->options().menu_window_host) {
    menu_hosts_ = std::make_unique<MenuHostModule>(*ui_);
    ui_->menu_host_module = menu_hosts_.get();
  }
}

UiInstance::~UiInstance() {
  // A message box still open holds a host that needs the menu-host module to let go of its window.
  ui_->message_boxes.clear();
  menu_hosts_.reset();
  ui_.reset();
}

int UiInstance::Start(rt::HICON class_icon) { return InitUiSupportModule(*ui_, class_icon); }

std::unique_ptr<WindowHost> UiInstance::MakeHost() {
  if (menu_hosts_) return std::make_unique<MenuWindowHost>(*ui_, *menu_hosts_);
  return std::make_unique<WindowHost>(*ui_);
}

}  // namespace tarvin::ui
