#include "ui/instances/ui_instances.h"

#include <array>

#include "ui/core/ui_support.h"

namespace tarvin::ui {
namespace {

const UiLibraryOptions kLibraryDefaults{};

// The finance documents' instance: its own message-box class and message box, menu hosts, and a
// z-order change that always repaints.
UiLibraryOptions FinanceDocumentsOptions() {
  UiLibraryOptions options;
  options.window_class = "Zu_ZiraviDI_MsgBox";
  options.z_order_always_redraws = true;
  options.message_box_class_procedure = true;
  options.menu_window_host = true;
  options.message_box_variant = true;
  return options;
}

UiLibraryOptions WithoutMessageBox() {
  UiLibraryOptions options;
  options.has_message_box = false;
  return options;
}

template <typename T, typename... Args>
void Make(std::vector<std::unique_ptr<T>>& objects, int count, Args&&... args) {
  objects.reserve(count);
  for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<T>(args...));
}

template <typename T>
void ReleaseInOrder(std::vector<std::unique_ptr<T>>& objects) {
  for (auto& object : objects) object.reset();
  objects.clear();
}

}  // namespace

const InstanceProfile& ProfileOf(SubApplication application) {
  //                         name, options, hosts labels buttons tiles pictures edits views checks tabs
  static const std::array<InstanceProfile, 8> profiles = {{
      {"main window", kLibraryDefaults, 1, 5, 6, 20, 0, 0, 0, 0, 0},
      {"finance documents", FinanceDocumentsOptions(), 1, 0, 0, 0, 0, 0, 0, 1, 0},
      {"goods and stock", kLibraryDefaults, 7, 16, 35, 0, 2, 0, 0, 0, 0},
      {"system windows", kLibraryDefaults, 9, 14, 15, 0, 3, 2, 0, 2, 1},
      {"accounting", kLibraryDefaults, 8, 45, 15, 30, 7, 23, 9, 0, 0},
      {"personnel", kLibraryDefaults, 4, 4, 16, 16, 2, 0, 1, 0, 0},
      {"payroll", kLibraryDefaults, 1, 12, 8, 3, 1, 1, 2, 0, 0},
      {"statistics", WithoutMessageBox(), 1, 3, 4, 0, 1, 0, 0, 0, 0},
  }};
  return profiles[static_cast<int>(application)];
}

UiInstanceObjects::UiInstanceObjects(SubApplication application)
    : application_(application), ui_(std::make_unique<UiLibraryInstance>(ProfileOf(application).options)) {
  const InstanceProfile& profile = ProfileOf(application);
  if (profile.options.menu_window_host) {
    menu_hosts_ = std::make_unique<MenuHostModule>(*ui_);
    ui_->menu_host_module = menu_hosts_.get();
    for (int i = 0; i < profile.hosts; ++i)
      hosts.push_back(std::make_unique<MenuWindowHost>(*ui_, *menu_hosts_));
  } else {
    Make(hosts, profile.hosts, *ui_);
  }
  Make(labels, profile.labels, *ui_);
  Make(buttons, profile.buttons, *ui_);
  Make(icon_tiles, profile.icon_tiles, *ui_);
  Make(pictures, profile.pictures, *ui_);
  Make(edit_boxes, profile.edit_boxes, *ui_);
  Make(item_views, profile.item_views, *ui_, &item_view_images_);
  Make(check_boxes, profile.check_boxes, *ui_);
  Make(tab_strips, profile.tab_strips, *ui_, &tab_strip_images_);
}

UiInstanceObjects::~UiInstanceObjects() {
  // A message box still open holds a host that needs the menu-host module to let go of its window.
  ui_->message_boxes.clear();
  ReleaseInOrder(hosts);
  ReleaseInOrder(labels);
  ReleaseInOrder(buttons);
  ReleaseInOrder(icon_tiles);
  ReleaseInOrder(pictures);
  ReleaseInOrder(edit_boxes);
  ReleaseInOrder(item_views);
  ReleaseInOrder(check_boxes);
  ReleaseInOrder(tab_strips);
  menu_hosts_.reset();
  ui_.reset();
}

int UiInstanceObjects::Start() { return InitUiSupportModule(*ui_); }

}  // namespace tarvin::ui
