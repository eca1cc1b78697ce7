#pragma once
// The window "上年初始化" (AccountingFunction 10), 800 × 593, where a unit's opening figures are
// entered before its books are used. Three pages in 会计设置选择夹:
// - 一级科目余额初始化: the general-ledger accounts in the grid 上年借方表 (assets left, liabilities
//   and equity right, a totals row last), each side with its entry row and 添加;
// - 明细科目余额初始化: an account's detail accounts in four parallel lists and 添加修改;
// - 往来单位信息设置: the counterparties' contact and bank data in dwxx.edb.
// Figures of the kind 上年结转数 are bb.edb / mxbb.edb rows of the period (Y − 1, 12); those of
// 本年元月-上月累计(不含上年) are opening lines of pz.edb (opening_records.h). A failed store says
// "保存失败" and leaves the grid, its totals and the lists as they were. F1 asks the help hook for
// Tarvin软件说明书, topic 75.
// Every period and amount box is read as a typed figure (core/typed_figure.h): a refusal names the
// box, leaves the focus there and stores nothing; the grid and the lists show the figures stored,
// as plain numbers. The detail lists belong to the account listed: a refused choice of another
// account empties them, so 添加修改 never stores one account's detail under another.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/opening_records.h"
#include "core/typed_figure.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class SettingsOptionRegistry;
// What 打印设置 saves for 上年初始化: the page setup its print applies.
void RegisterOpeningBalancesPrintOptions(SettingsOptionRegistry& registry);

class OpeningBalancesWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 593;
  static constexpr std::string_view kCaption = "上年初始化";
  static constexpr int kGridColumns = 9;

  // The two sides of page 0.
  enum class Side { kAsset, kLiability };

  OpeningBalancesWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~OpeningBalancesWindow();
  OpeningBalancesWindow(const OpeningBalancesWindow&) = delete;
  OpeningBalancesWindow& operator=(const OpeningBalancesWindow&) = delete;

  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // Period choice (a radio button of a pair changed).
  void ChooseGlPeriod();
  void ChooseDetailPeriod();
  // Page 0.
  void OpenOpeningGrid();       // 按钮9 打开
  void ResetOpeningBalances();  // 按钮12 重新设置
  void ShowOpeningGridRow();    // a row of 上年借方表 chosen
  void RowUp();                 // 按钮23, 按钮25
  void RowDown();               // 按钮24, 按钮26
  void AutoBalance(Side side);  // 编辑框6 / 编辑框7 gain the focus
  void AddGlOpening(Side side, const OpeningStoreProbe& probe = {});  // 按钮6 / 按钮7 添加
  // Page 1.
  void ListOpeningGlAccounts();                                  // 按钮15 打开
  void ListDetailOpenings(const OpeningStoreProbe& probe = {});  // 总账列表框 item chosen
  void SyncDetailLists(rt::ListBox& chosen);                     // an item of the four lists chosen
  void AutoBalanceDetail();                                      // 编辑框53 gains the focus
  void SumDetailBalances();                                      // 按钮13 合计
  void AddDetailOpening(const OpeningStoreProbe& probe = {});    // 按钮19 添加修改
  // Page 2.
  void ListCounterparties();         // 往来列表 item chosen
  void ShowCounterparty();           // 往来明细表框 item chosen
  void AddCounterpartyAccount();     // 按钮28 添加
  void SaveCounterpartyInfo();       // 按钮16 保存
  void DeleteCounterpartyInfo();     // 按钮30 删除
  void DeleteCounterpartyAccount();  // 按钮29 删除
  void LookUpCounterpartyInfo();     // 按钮17 查询
  // Printing and help.
  void OpeningPrintSettings();  // 按钮21
  void PrintOpeningGrid();      // 按钮20
  void RequestHelp();

  OpeningPeriodKind GlOpeningKind() const { return gl_kind_; }
  const std::string& GlOpeningTable() const { return gl_table_; }
  OpeningPeriodKind DetailOpeningKind() const { return detail_kind_; }
  const std::string& DetailOpeningTable() const { return detail_table_; }
  const std::string& OpeningDirection() const { return direction_; }
  const std::vector<std::string>& GlAccountDirections() const { return gl_account_directions_; }

  rt::Form form;
  rt::TabControl 会计设置选择夹;
  // Page 0.
  rt::RadioButton 上总单选框, 本总单选框;
  rt::Label 年标签4, 月标签5;
  rt::EditBox 编辑框4, 编辑框5;
  rt::Button 按钮12, 按钮9, 按钮21, 按钮20;
  rt::GridControl 上年借方表;
  rt::Button 按钮23, 按钮24, 按钮25, 按钮26;
  rt::Label 标签1, 标签6, 标签8, 标签7;
  rt::EditBox 编辑框31, 编辑框32, 编辑框6, 编辑框34, 编辑框35, 编辑框7;
  rt::Button 按钮6, 按钮7;
  rt::Label 借方说明1, 贷方说明1, 余额说明1, 借方说明2, 贷方说明2, 余额说明2;
  // Page 1.
  rt::RadioButton 上明单选框, 本明单选框;
  rt::Label 年标签11, 月标签12;
  rt::EditBox 编辑框11, 编辑框12;
  rt::Button 按钮15;
  rt::Label 一级标签, 二级标签, 借方标签, 贷方标签, 余额标签;
  rt::ListBox 总账列表框, 明细列表框, 借方列表框, 贷方列表框, 余额列表框;
  rt::Label 标签35;
  rt::EditBox 编辑框51, 编辑框52, 编辑框53;
  rt::Button 按钮13;
  rt::EditBox 合计编辑框;
  rt::GroupBox 分组框4;
  rt::RadioButton 单选框3, 单选框4;
  rt::Button 按钮19;
  // Page 2.
  rt::Label 标签19, 标签30;
  rt::ListBox 往来列表, 往来明细表框;
  rt::ComboBox 组合框3;
  rt::Button 按钮28, 按钮29;
  rt::GroupBox 分组框10;
  rt::Label 信息标签[10];
  rt::EditBox 编辑框15, 编辑框17, 编辑框18, 编辑框19, 编辑框20, 编辑框21, 编辑框22, 编辑框23, 编辑框24,
      编辑框25;
  rt::Button 按钮16, 按钮30;
  rt::ComboBox 组合框1, 组合框2;
  rt::EditBox 编辑框26, 编辑框27;
  rt::Button 按钮17;

 private:
  // The columns, boxes and balance rule of one side of page 0.
  struct SideParts {
    int account_column;
    rt::Label& label;
    rt::EditBox& debit;
    rt::EditBox& credit;
    rt::EditBox& balance;
    const char* direction;
  };
  SideParts PartsOf(Side side);
  void CreateControls();
  // The kind buttons and the period boxes at the top of pages 0 and 1.
  struct PeriodRow {
    rt::RadioButton* prior;
    rt::RadioButton* this_year;
    rt::EditBox* year;
    rt::Label* year_label;
    rt::EditBox* month;
    rt::Label* month_label;
  };
  void CreatePeriodRow(rt::HWND page, const PeriodRow& row, const std::array<const char*, 6>& names);
  void CreateGlPage();
  void CreateDetailPage();
  void CreateCounterpartyPage();
  // The periods and amounts are typed figures; the counterparty data go into dwxx's fields.
  void DeclareEntryFields();
  void BindEvents();
  void Load();
  void Say(std::string_view text, int icon = 0);
  bool Ask(std::string_view text);
  void ChoosePeriod(const rt::RadioButton& prior_button, const rt::RadioButton& this_year_button,
                    rt::EditBox& year_box, rt::EditBox& month_box, std::string_view prior_table,
                    OpeningPeriodKind& kind, std::string& table);
  // Stores in the form of the page and kind; "保存失败" and false when the store fails.
  bool StoreFigures(OpeningPeriodKind kind, const std::string& table, bool detail_page,
                    const OpeningFigures& figures, const OpeningStoreProbe& probe);
  void CutGridToTitles();
  void ClearDetailLists();
  // The four lists of one account's details and the entry row under them.
  void ClearDetailEntry();
  // A typed box: its figure, or none after the box's message, with the focus left in it.
  std::optional<double> ReadBox(rt::EditBox& box, FigureKind kind, std::string_view label,
                                std::optional<double> if_blank = std::nullopt);
  // The year and month boxes of a page as typed; none after the refusal.
  std::optional<std::pair<double, double>> ReadPeriod(rt::EditBox& year, rt::EditBox& month);
  // The ten boxes of 分组框10, in the order of dwxx.edb's fields 2 and 4 to 12.
  rt::EditBox* InfoBox(int i);
  void ClearInfoBoxes();
  // After a lookup: the found party's account and name chosen in the lists, or nothing chosen.
  void ChooseFoundCounterparty(const std::string& account, const std::string& name);

  ui::UiInstance& ui_;
  AccountingModule& module_;
  OpeningPeriodKind gl_kind_ = OpeningPeriodKind::kNone;
  std::string gl_table_;
  // The period 上年借方表 shows; none while it holds only its titles.
  std::optional<std::pair<double, double>> grid_period_;
  OpeningPeriodKind detail_kind_ = OpeningPeriodKind::kNone;
  std::string detail_table_;
  // The period the detail lists show; none while they list nothing.
  std::optional<std::pair<double, double>> detail_period_;
  std::string direction_;
  std::vector<std::string> gl_account_directions_;
  std::vector<std::string> print_widths_;
  bool syncing_ = false;  // a list index set by the program raises no second synchronisation
};

}  // namespace tarvin
