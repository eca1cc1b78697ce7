#pragma once
// The UI library's instances: one per sub-application with a custom-drawn interface. Each holds
// its UiLibraryInstance (the library state of that sub-application, with the instance's options)
// and the hosts, elements and images its windows keep. They are made inert with the program's
// globals; Start is the instance's module initialiser, and the windows' handlers set the objects up
// each time they open. The instances differ only by their profile below: options and counts.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/core/menu_skin.h"
#include "ui/core/menu_window_host.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/image_list_registry.h"
#include "ui/elements/ui_check_box.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/elements/ui_item_view.h"
#include "ui/elements/ui_tab_strip.h"

namespace tarvin::ui {

// In the order the instances start.
enum class SubApplication {
  kMainWindow,
  kFinanceDocuments,
  kGoods,
  kSystem,
  kAccounting,
  kPersonnel,
  kPayroll,
  kStatistics,
};

// What an instance starts with. The counts are the objects its windows keep; the message box (of
// every instance that has one) makes its own host, label and buttons when it is shown.
struct InstanceProfile {
  std::string_view name;
  UiLibraryOptions options;
  int hosts = 0;
  int labels = 0;
  int buttons = 0;
  int icon_tiles = 0;
  int pictures = 0;
  int edit_boxes = 0;
  int item_views = 0;
  int check_boxes = 0;
  int tab_strips = 0;
};

const InstanceProfile& ProfileOf(SubApplication application);

class UiInstanceObjects {
 public:
  explicit UiInstanceObjects(SubApplication application);
  // Releases the objects in member order (hosts first, the instance state last).
  ~UiInstanceObjects();
  UiInstanceObjects(const UiInstanceObjects&) = delete;
  UiInstanceObjects& operator=(const UiInstanceObjects&) = delete;

  SubApplication Application() const { return application_; }
  UiLibraryInstance& Ui() { return *ui_; }

  // The instance's module initialiser (InitUiSupportModule): GDI+, UI font, built-in images and
  // window class. Result 0.
  int Start();

  // Every host is a MenuWindowHost in an instance with that option, a WindowHost otherwise.
  std::vector<std::unique_ptr<WindowHost>> hosts;
  std::vector<std::unique_ptr<UiLabel>> labels;
  std::vector<std::unique_ptr<UiButton>> buttons;
  std::vector<std::unique_ptr<IconTile>> icon_tiles;
  std::vector<std::unique_ptr<UiPicture>> pictures;
  std::vector<std::unique_ptr<UiEditBox>> edit_boxes;
  std::vector<std::unique_ptr<UiItemView>> item_views;
  std::vector<std::unique_ptr<UiCheckBox>> check_boxes;
  std::vector<std::unique_ptr<UiTabStrip>> tab_strips;

  // The module lists of the item-view and tab-strip classes, and of the menu hosts (null unless
  // the instance's hosts are menu hosts).
  ImageListRegistry& ItemViewImages() { return item_view_images_; }
  ImageListRegistry& TabStripImages() { return tab_strip_images_; }
  MenuHostModule* MenuHosts() { return menu_hosts_.get(); }

 private:
  SubApplication application_;
  std::unique_ptr<UiLibraryInstance> ui_;
  std::unique_ptr<MenuHostModule> menu_hosts_;
  ImageListRegistry item_view_images_;
  ImageListRegistry tab_strip_images_;
};

// One type per instance, so each can be a global of its own.
template <SubApplication kApplication>
class UiInstanceOf : public UiInstanceObjects {
 public:
  UiInstanceOf() : UiInstanceObjects(kApplication) {}
};

using MainWindowUi = UiInstanceOf<SubApplication::kMainWindow>;
using FinanceDocumentsUi = UiInstanceOf<SubApplication::kFinanceDocuments>;
using GoodsUi = UiInstanceOf<SubApplication::kGoods>;
using SystemUi = UiInstanceOf<SubApplication::kSystem>;
using AccountingUi = UiInstanceOf<SubApplication::kAccounting>;
using PersonnelUi = UiInstanceOf<SubApplication::kPersonnel>;
using PayrollUi = UiInstanceOf<SubApplication::kPayroll>;
using StatisticsUi = UiInstanceOf<SubApplication::kStatistics>;

}  // namespace tarvin::ui
