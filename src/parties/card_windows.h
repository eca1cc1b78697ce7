#pragma once
// The stored-value card windows: "储值卡管理" (800 × 598, modal over the hub) lists the card
// holders in 储值卡表 (编号, 卡号, 持卡人, 密码, 当前余额; a set password shows "******"), filters
// the customers by level or region, opens cards, changes passwords and prints the list; its
// 充值 opens "储值卡充值" (304 × 298, modal) for the chosen card. Both print receipts on their
// printer object 打印机1 when the operator asks.
#include <string>
#include <string_view>
#include <vector>

#include "parties/parties_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"
#include "runtime/print/printer.h"
#include "runtime/table/table.h"

namespace tarvin {

// The receipt lines of an opening or a top-up, title first, each label joined to its value.
std::vector<std::string> CardOpeningReceipt(const rt::DateTime& when, std::string_view holder,
                                            std::string_view card_number, std::string_view balance,
                                            std::string_view operator_name, std::string_view unit);
std::vector<std::string> CardTopUpReceipt(const rt::DateTime& day, std::string_view holder,
                                          std::string_view card_number, std::string_view amount,
                                          std::string_view balance, std::string_view operator_name,
                                          std::string_view unit);
// Prints the lines as one job of the printer object; false, having said why in a box over
// `owner`, when it did not print (the card's change stands).
bool PrintReceipt(rt::print::Printer& printer, const std::vector<std::string>& lines, rt::HWND owner);

class CardWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 598;

  CardWindow(CustomerModule& module, rt::HWND owner);
  ~CardWindow();
  CardWindow(const CardWindow&) = delete;
  CardWindow& operator=(const CardWindow&) = delete;

  bool Create();

  // Rebuilds the card rows of 储值卡表 from khsz.edb; false, having said why, when it cannot be read
  // (the list then shows no card).
  bool CardListFill();
  void FilterValues();  // 组合框2: the level or region names into 列表框2
  void ListFilter();    // 列表框2: the customers of that level or region
  void HolderPick();    // 组合框1
  void RowToBoxes();
  void NewEntry();        // 开户
  void Open();            // 保存
  void TopUpOpen();       // 充值
  void PasswordChange();  // 修改密码 / 保存密码
  // 打印: the list as "客户储值一览表", without the password column.
  void ListPrint();

  rt::GridHandle Grid() const { return 储值卡表.Grid(); }
  CustomerModule& Module() { return module_; }

  rt::Form form;
  rt::GridControl 储值卡表;
  rt::GroupBox 外形框1;
  rt::ComboBox 组合框2;
  rt::ListBox 列表框2;
  rt::Panel 图片框1;
  rt::EditBox 储值卡人框;
  rt::ComboBox 组合框1;
  rt::EditBox 储值编号框;
  rt::EditBox 储值卡号框;
  rt::EditBox 密码框;
  rt::EditBox 储值当前余额框;
  rt::Button 按钮1;
  rt::Button 按钮3;
  rt::Button 按钮2;
  rt::Button 按钮4;
  rt::Button 按钮5;
  rt::ListBox 列表框1;
  rt::print::Printer 打印机1;

 private:
  void CreateControls();
  void AppendCardRow(const std::vector<std::string>& texts);
  // The customer's card row, when the customer holds a card.
  void AppendCardRow(const rt::TableFile& customers);
  void Message(std::string_view text, int flags = 0);
  // Opens a table a list is read from; one that cannot be read is said with `words` after it, so
  // an empty list never stands for a shop without cards, customers, levels or regions.
  bool OpenListed(const std::string& path, rt::TableFile& table, std::string_view words);

  CustomerModule& module_;
  rt::HWND owner_;
  rt::Label labels_[6];
};

class CardTopUpWindow {
 public:
  static constexpr int kWidth = 304;
  static constexpr int kHeight = 298;

  explicit CardTopUpWindow(CardWindow& cards);
  ~CardTopUpWindow();
  CardTopUpWindow(const CardTopUpWindow&) = delete;
  CardTopUpWindow& operator=(const CardTopUpWindow&) = delete;

  bool Create();
  void Preview();  // 充值后金额 from the balance shown and the amount typed
  void TopUp();    // 确定

  rt::Form form;
  rt::DateBox 日期框1;
  rt::EditBox 充值编号;
  rt::EditBox 充值卡号;
  rt::EditBox 充值卡人;
  rt::EditBox 充值当前余额;
  rt::EditBox 编辑框5;
  rt::EditBox 充值后金额;
  rt::Button 按钮1;
  rt::print::Printer 打印机1;

 private:
  CardWindow& cards_;
  rt::Label labels_[7];
};

}  // namespace tarvin
