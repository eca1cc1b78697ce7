#pragma once
// The settings window "综合设置" of the business documents, opened modally by the main panel: the
// fixed outgoing and incoming warehouses, direct stock-in and execution, the axis captions, the
// rounding limit, numbering, each area's default type, the currencies and the pricing mode, all in
// tzrb.ini (the settings password) through ReadIniValue and WriteIniValue. The warehouse lists come
// from spk\cksz.edb (the table password). Each of the four pages has its own save button; closing
// saves nothing.
#include <optional>
#include <string>
#include <string_view>

#include "documents/doc_lists.h"
#include "documents/documents_entry.h"
#include "documents/settings/doc_preferences_store.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class SettingsOptionRegistry;
// Every option 综合设置 saves, with its control, save button and what reads it.
void RegisterDocumentSettingsOptions(SettingsOptionRegistry& registry);
// The same for the document window's 打印设置, whose options live in the sales folder's zovo.ini.
void RegisterDocPreferencesOptions(SettingsOptionRegistry& registry);

// Pages of the settings window's 高级选择夹1.
namespace settings_page {
inline constexpr int kWarehouses = 0;
inline constexpr int kDocuments = 1;
inline constexpr int kCurrencies = 2;
inline constexpr int kPricing = 3;
}  // namespace settings_page

// A currency ratio the document window can divide by: a figure above 0 as a person types one
// ("7,000", "８"); nullopt for anything else ("1e5", "7元", "0").
std::optional<double> CurrencyRatio(std::string_view text);

class DocumentSettingsWindow {
 public:
  explicit DocumentSettingsWindow(DocumentsModule& module) : module_(module) {}
  ~DocumentSettingsWindow() { 综合设置.Destroy(); }
  DocumentSettingsWindow(const DocumentSettingsWindow&) = delete;
  DocumentSettingsWindow& operator=(const DocumentSettingsWindow&) = delete;

  // Makes the window hidden; its creation loads every page. False when it could not be made.
  bool Create();

  void LoadDocumentSettings();
  void SaveWarehouseSettings();
  void SaveDocumentOptions();
  // 抹尾框 read as an amount before a save writes it (blank is 0), kept as its number; false, the
  // refusal shown and the focus in the box, when it is not one.
  bool ReadRoundingLimit();
  // Refused with a message, writing nothing, while a ratio is no number above 0.
  void SaveCurrencies();
  void SavePriceStrategy();

  rt::Form 综合设置;
  rt::Label 标题标签;
  rt::PictureBox 图片框3;
  rt::TabControl 高级选择夹1;
  // 出货仓库设置.
  rt::CheckBox 确定仓库选择框;
  rt::ComboBox 仓库名称组合框;
  rt::ComboBox 仓库编号组合框;
  rt::CheckBox 确定仓库选择框1;
  rt::ComboBox 仓库名称组合框1;
  rt::ComboBox 仓库编号组合框1;
  rt::Button 零售设置按钮;
  // 单据综合设置.
  rt::CheckBox 直接入库选择框;
  rt::CheckBox 仓库开单选择框;
  rt::EditBox 抹尾框;
  rt::CheckBox 单据编号方式;
  rt::EditBox 横向编辑框;
  rt::EditBox 纵向编辑框;
  rt::TickListBox 选择列表框1;
  rt::TickListBox 选择列表框2;
  rt::TickListBox 选择列表框3;
  rt::Button 其他设置按钮;
  // 货币单位设置.
  rt::GridControl 货币表格;
  rt::Button 按钮9;
  rt::Button 按钮11;
  rt::Button 其他设置按钮1;
  // 销售价格模式.
  rt::RadioButton 单选框1;
  rt::RadioButton 单选框2;
  rt::RadioButton 单选框3;
  rt::Button 其他设置按钮2;

 private:
  void CreateControls();
  void CreateWarehousePage();
  void CreateDocumentPage();
  void CreateCurrencyPage();
  void CreatePricingPage();
  void BindEvents();
  // Fills the four lists from cksz.edb and gives its rows (nothing when it does not open).
  std::optional<WarehouseTable> FillWarehouseLists();
  // cksz.edb's rows; nothing, said with the file and its reason, when it does not open.
  std::optional<WarehouseTable> ReadWarehouses();

  DocumentsModule& module_;
  CaptionLabels captions_;
};

}  // namespace tarvin
