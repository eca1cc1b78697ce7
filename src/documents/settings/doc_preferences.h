#pragma once
// The preferences window "打印设置" of the business document window: eight pages of settings in the
// mode folder's zovo.ini (print layout, reconciliation hint, shop's details, receipt, hot keys,
// common discounts, line-entry layout, other), each page saved by its own button. The document
// window opens it without owner and not modal after releasing its hot keys; closing it saves
// nothing, applies the first-column choice to the line grid and registers the document window's
// keys again from the file.
//
// The sixteen name boxes take every key's key-down (Tab, Enter, Esc, F10 and Alt included) and show
// only the key's name; typed characters never reach them.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "documents/documents_entry.h"
#include "documents/settings/doc_preferences_keys.h"
#include "documents/settings/doc_preferences_store.h"
#include "documents/window/staff_picker.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

// Pages of 高级选择夹1.
namespace pref_page {
inline constexpr int kLayout = 0;
inline constexpr int kHint = 1;
inline constexpr int kUserInfo = 2;
inline constexpr int kReceipt = 3;
inline constexpr int kHotKeys = 4;
inline constexpr int kDiscounts = 5;
inline constexpr int kDisplay = 6;
inline constexpr int kOther = 7;
}  // namespace pref_page

// The items of 小票项目, each the name of its [小票] key.
inline constexpr std::array<std::string_view, 11> kReceiptItems = {
    "日期",     "客户姓名", "客户级别", "折扣比例", "折扣金额", "现收金额",
    "挂账金额", "赠送金额", "卡抵金额", "分抵金额", "备注"};

class DocPreferences {
 public:
  explicit DocPreferences(DocumentsModule& module) : module_(module) {}
  ~DocPreferences();
  DocPreferences(const DocPreferences&) = delete;
  DocPreferences& operator=(const DocPreferences&) = delete;

  // Makes and shows the window (its creation loads every page); false when it could not be made.
  bool Open();
  bool IsOpen() const { return 打印设置.Exists(); }

  void LoadDocPreferences();
  void CloseDocPreferences();
  void SavePrintPageSettings();
  void SaveUserInfoSettings();
  void SaveReceiptSettings();
  void SaveDocHotKeys();
  void RestoreDefaultHotKeys();
  void SaveDiscountList();
  void SaveDisplayLayout();
  void SaveOtherSettings();
  // Box N (1..16) got the key `code`.
  void CaptureHotKey(int box, int code);
  const HotKeyLists& HotKeys() const { return hot_keys_; }

  rt::Form 打印设置;
  rt::TabControl 高级选择夹1;
  // Page 0.
  rt::GroupBox 分组框5;
  rt::RadioButton 页分割2单;
  rt::RadioButton 每页3单;
  rt::RadioButton 整单单选框;
  rt::Button 打印设置按钮;
  // Page 1.
  rt::GroupBox 分组框6;
  rt::EditBox 对账标题框;
  rt::CheckBox 上次编号选择框;
  rt::CheckBox 往来余额选择框;
  rt::CheckBox 目前余额选择框;
  rt::Button 对账信息按钮;
  // Page 2: the ten flags and texts in the order of 用户有 and 用户名.
  rt::GroupBox 分组框7;
  rt::CheckBox 用户信息选择框, 用户名框, 用户地址框, 用户网址框, 用户电话框, 用户手机框, 用户传真框,
      用户邮箱框, 用户QQ框, 宣传框;
  rt::EditBox 用户字体框, 用户名文框, 用户地址文框, 用户网址文框, 用户电话文框, 用户手机文框, 用户传真文框,
      用户邮箱文框, 用户qq文框, 用户宣传框;
  rt::Button 按钮1;
  rt::Button 对账信息按钮1;
  // Page 3.
  rt::GroupBox 分组框8;
  rt::EditBox 小票标题;
  rt::ComboBox 小票方向;
  rt::EditBox 小票分数;
  rt::EditBox 小票页脚1;
  rt::EditBox 小票页脚2;
  rt::ComboBox 小票纸张;
  rt::Panel 图片框2;
  rt::EditBox 小票宽, 小票高, 小票上, 小票下, 小票左, 小票右;
  rt::TickListBox 小票项目;
  rt::Button 小票设置按钮;
  // Page 4.
  rt::GroupBox 分组框9;
  std::array<rt::EditBox, 16> 名框;  // 名框1 .. 名框16
  rt::Button 按钮6;
  rt::Label 标签63;
  rt::Button 快捷设置按钮;
  // Page 5.
  rt::GridControl 高级表格3;
  rt::Button 按钮2;
  rt::Button 按钮4;
  rt::Button 快捷设置按钮1;
  // Page 6: each pair of choices on its own picture box.
  rt::Panel 图片框6, 图片框7, 图片框8, 图片框9, 图片框10;
  rt::RadioButton 单选框1, 单选框2, 条码框1, 条码框2, 详情框1, 详情框2, 只图片框, 全部详情框, 正方框, 长方框;
  rt::Button 对账信息按钮3;
  // Page 7.
  rt::GroupBox 分组框10;
  rt::Button 设置经手按钮;
  rt::EditBox 编辑框1;
  rt::ComboBox 组合框1;
  rt::Button 对账信息按钮2;
  // Outside the pages.
  rt::EditBox 小票隐藏编辑框;

 private:
  void CreateControls();
  void CreateLayoutAndHintPages();
  void CreateUserInfoPage();
  void CreateReceiptPage();
  void CreateHotKeyPage();
  void CreateDiscountPage();
  void CreateDisplayPage();
  void CreateOtherPage();
  // Every box keeps its text in zovo.ini: none reaches a table field.
  void DeclareEntryFields();
  void BindEvents();

  void LoadHintPage();
  void LoadReceiptPage();
  void LoadUserInfoPage();
  void LoadDisplayPage();
  void FillHotKeyNameBoxes();
  void FillDiscountGrid();
  void WriteDisplayChoices(SettingsChange& change);
  void PickFontIntoBox(rt::EditBox& box, std::string_view fallback);
  void OpenStaffPicker();

  std::array<rt::CheckBox*, 10> UserFlags();
  std::array<rt::EditBox*, 10> UserTexts();
  std::string Zovo() const { return module_.ModeSettingsPath(); }

  DocumentsModule& module_;
  HotKeyLists hot_keys_;
  bool show_code_ = false;  // 单选框1 "显示编号" chosen; kept for the close, when the box is gone
  std::unique_ptr<StaffPicker> staff_picker_;
  CaptionLabels captions_;
};

// The document window's hook: opens the preferences window, or brings the open one forward.
void OpenDocPreferences(DocumentsModule& module);

}  // namespace tarvin
