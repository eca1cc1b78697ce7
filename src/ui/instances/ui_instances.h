#pragma once
// The UI library's instances: one per sub-application with a custom-drawn interface. An instance
// keeps only what its windows share: its UiLibraryInstance (fonts, built-in images, message boxes,
// window list and the options of its variant), the image-list registries of its list elements and,
// where its hosts are menu hosts, their module. Each window of the sub-application is a class of its
// own that owns its host and elements as named members, built against the instance (see
// shell/login_window.h). Instances are made inert with the program's globals; Start is the
// instance's module initialiser.
#include <memory>
#include <string_view>

#include "ui/core/menu_skin.h"
#include "ui/core/ui_instance.h"
#include "ui/core/window_host.h"
#include "ui/elements/image_list_registry.h"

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

// The name of an instance and the options of its variant.
std::string_view NameOf(SubApplication application);
UiLibraryOptions OptionsOf(SubApplication application);

class UiInstance {
 public:
  explicit UiInstance(SubApplication application);
  // Releases the open message boxes and the menu-host module before the instance state.
  ~UiInstance();
  UiInstance(const UiInstance&) = delete;
  UiInstance& operator=(const UiInstance&) = delete;

  SubApplication Application() const { return application_; }
  UiLibraryInstance& Ui() { return *ui_; }

  // The instance's module initialiser (InitUiSupportModule): GDI+, UI font, built-in images and
  // window class, which carries `class_icon` (the program's icon). Result 0.
  int Start(rt::HICON class_icon = 0);

  // A window host of the instance's kind: a MenuWindowHost where the instance's windows skin their
  // popup menus, a WindowHost otherwise.
  std::unique_ptr<WindowHost> MakeHost();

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
class UiInstanceOf : public UiInstance {
 public:
  UiInstanceOf() : UiInstance(kApplication) {}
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
