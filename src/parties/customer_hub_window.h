#pragma once
// The customer hub "公司客户设置", 800 × 600, shown maximised: every customer of khsz.edb in the
// grid 客户高级表 (title row, then one row per record in record order), the toolbars 客户工具条
// (新建, 修改, 删除, 打印, 打印设置, 查询, 列调整) and 工具条2 (区域设置, 级别设置, 积分设置,
// 储值卡设置). It opens the customer editor and the customer area's settings windows, deletes
// customers with their detail accounts, and keeps its column widths in the customer folder's
// zovo.ini [公司客户设置] 设置列宽, written at close only after the operator dragged a column.
// It listens to the module's "party changed" for customers: a written customer's row is rewritten
// from the table (appended when the grid lacks it), a removed one's row goes, and a change of many
// refills the grid from khsz.edb.
#include <memory>
#include <string>
#include <string_view>

#include "core/change_signal.h"
#include "parties/customer_records.h"
#include "parties/parties_entry.h"
#include "parties/party_grid.h"
#include "parties/party_windows.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

inline constexpr std::string_view kCustomerHubTitle = "公司客户设置";
inline constexpr std::string_view kCustomerDefaultWidths = "75,207,70,71,85,0,187,0,0,95,55,67,0,60,30";
inline constexpr std::string_view kCustomerPrintFields = "1,1,1,1,1,0,1,0,0,1,1,1,0,1,1";
inline constexpr std::string_view kCustomerRestoreWidths = "60,203,45,67,85,65,186,59,67,91,55,66,69,68,33";

class SettingsOptionRegistry;
// The options the table print's 打印设置 saves for the hub, the supplier and other-receivable
// windows and the customer levels, with what reads them.
void RegisterPartyPrintOptions(SettingsOptionRegistry& registry);

// The editor's starting mode.
enum class CustomerEditMode { kModify = 0, kAdd = 1 };

class CustomerQueryWindow;

class CustomerHubWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  explicit CustomerHubWindow(CustomerModule& module);
  ~CustomerHubWindow();
  CustomerHubWindow(const CustomerHubWindow&) = delete;
  CustomerHubWindow& operator=(const CustomerHubWindow&) = delete;

  // Makes, shows and maximises the window, filled from khsz.edb. False when the form cannot be made.
  bool Create();

  // 客户工具条's commands, by button.
  void New();
  void Modify();
  void Delete();
  // 工具条2's commands.
  void OpenSettings(int button);

  // Refills 客户高级表 from khsz.edb or the query's scratch table (same fields); does nothing while
  // a refill runs (时钟1's interval is the busy flag).
  void CustomerGridRefill(std::string_view table_path);

  // The grid row of the customer numbered `number`, 0 when none.
  int RowOfCustomer(std::string_view number) const;
  // Puts the cursor on that customer's row, in `column`; false when the grid lacks it.
  bool SelectCustomer(std::string_view number, int column);

  rt::GridHandle Grid() const { return 客户高级表.Grid(); }
  WidthList& CurrentWidths() { return widths_.current; }
  const WidthList& DefaultWidths() const { return widths_.defaults; }
  bool ColumnWidthsChanged() const { return widths_.changed; }
  CustomerEditMode EditMode() const { return edit_mode_; }
  CustomerModule& Module() { return module_; }
  // The query window while it is open, else null.
  CustomerQueryWindow* Query() const;
  void OpenQuery();
  void OpenColumnSettings();

  rt::Form form;
  rt::Toolbar 客户工具条;
  rt::Toolbar 工具条2;
  rt::GridControl 客户高级表;
  rt::Timer 时钟1;
  rt::EditBox 编号预留;

 private:
  void Load();
  void Layout();
  void Closed();
  void OnToolbar(int button);
  void Message(std::string_view text, int icon);
  void OpenEditor();
  void OnCustomerChanged(RecordChange change, std::string_view number);
  void WriteRow(int row, const CustomerTexts& texts, int mode);
  void RemoveRow(int row);

  CustomerModule& module_;
  ColumnWidthCycle widths_;
  CustomerEditMode edit_mode_ = CustomerEditMode::kModify;
  std::unique_ptr<CustomerQueryWindow> query_;
  ChangeSubscription customer_changes_;
};

}  // namespace tarvin
