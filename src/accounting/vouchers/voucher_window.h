#pragma once
// The voucher entry window "Tarvin软件电子凭证" (1024 × 670) of the accounting instance: the grid
// 凭证表 (27 columns, two header rows; column c holds field c + 1 of a voucher line, 26 the
// allocation mark), the totals grid 合计表, the custom-drawn date and number boxes typed through
// 编辑框1, the six tiles, the line buttons, the month and number lists, the signature boxes and
// the line editing controls 跟随框, 科目列表框 and 方向列表框.
//
// The voucher shown is read-only by state: showing a stored voucher keeps its key, its maker and
// whether the system made it, from its stored lines. 保存, 修改 and 删除 act on that state, never
// on boxes the user may edit; 新建, another month or another number ends it. The writes are
// voucher_changes.h's; the window reads itself into a draft and shows their messages.
//
// The allocation rows in ftk belong to the voucher on screen: 新建, another month or another
// number discard them, so a save never takes another voucher's split; a refused 保存 or 修改
// keeps them, since the voucher is still on screen to be mended and saved.
// Typed boxes and amount cells are read strictly (core/typed_figure.h); a refusal names the box,
// puts the focus there and writes nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/vouchers/voucher_changes.h"
#include "core/typed_figure.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/elements/ui_item_view.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

inline constexpr std::string_view kVoucherWindowTitle = "Tarvin软件电子凭证";

// Grid colours (0xBBGGRR) of the line kinds' amounts.
inline constexpr std::uint32_t kHeaderLineColour = 0xFF0000;       // "真": blue
inline constexpr std::uint32_t kMultiColumnLineColour = 0xFF0090;  // "真假": purple
inline constexpr std::uint32_t kPlainLineColour = 0x000000;        // "假": black

// An amount cell of 凭证表 as a typed amount; a blank cell is 0.
TypedFigure ReadVoucherAmount(std::string_view text);
// Its value, 0 for a text the reader refuses (保存 and 修改 refuse such a cell before they read).
double VoucherAmountOfCell(std::string_view text);

class VoucherEntryWindow {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 670;
  static constexpr int kColumns = 27;
  static constexpr int kFirstRow = 2;
  // Grid columns by field.
  static constexpr int kRowNumber = 4, kColour = 5, kSummary = 6, kAccount = 7, kPostingAccount = 8,
                       kDetail = 9, kDebit = 10, kCredit = 11, kDirection = 12, kSystemMade = 24,
                       kAllocation = 26;

  VoucherEntryWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~VoucherEntryWindow();
  VoucherEntryWindow(const VoucherEntryWindow&) = delete;
  VoucherEntryWindow& operator=(const VoucherEntryWindow&) = delete;

  // Builds the window hidden, the year copy, and opens on the latest voucher of this month.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // Tiles.
  void SaveNewVoucher(const VoucherProbe& probe = {});
  void ModifyVoucher(const VoucherProbe& probe = {});
  void DeleteVoucher(const VoucherProbe& probe = {});
  // 打印: the stored voucher chosen in the number list, never edits on screen; its preview, 0 when
  // none opened. 连打 and 设置 open their windows.
  rt::HWND PrintCurrentVoucher();
  void OpenVoucherPrintWindow();
  void OpenVoucherPrintSettings();
  // Line buttons and the lists.
  void NewVoucher();
  bool ComputeVoucherTotals();
  void FindVoucherNumber();
  void SelectVoucherMonth(int month);
  void ShowVoucher(int number_row);  // 1-based row of the number list
  // Line editing.
  void OnVoucherGridDoubleClick(int x, int y);
  void ActOnVoucherCell(int y);
  // Column 26 of a multi-column line: the checks, the working table, then 多栏账簿费用分摊.
  void StartLineAllocation();
  void FillDetailAccountList();
  void TakePickedAccount();
  void FilterAccountsByQuickCode();
  void OpenGeneralAccountList();
  void OnFollowBoxKey(int key);
  void OnVoucherCursorMoved();
  void OnVoucherAmountEdited();
  void AppendVoucherLine();
  void DeleteVoucherLine();
  // The date and number boxes: 1 year, 2 month, 3 day, 4 number, 5 attachments.
  void EditBox(int index);
  void StepEditedBox(int notches);
  void LayOutVoucherWindow();

  // What the window shows.
  std::string BoxText(int index);
  void SetBoxText(int index, std::string_view text);
  int ChosenMonth();  // 0 when none
  std::vector<std::string> Numbers();
  // The date, number and attachment boxes as typed figures.
  struct Header {
    VoucherKey key;
    int day = 0;
    int attachments = 0;
  };
  VoucherDraft ReadDraft(const Header& header);
  bool SystemMadeShown() const { return system_made_; }
  int AccountColumnLeft() const { return account_column_left_; }
  int GeneralListWidth() const { return general_list_width_; }
  int DetailListWidth() const { return detail_list_width_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture header_picture;
  ui::UiLabel title;
  ui::UiLabel 年标签, 月标签, 日标签, 号标签, 附件标签, 张标签;
  ui::UiEditBox 年框, 月框, 日框, 号框, 附件框;
  ui::IconTile 保存, 修改, 删除, 打印, 连打, 设置;
  ui::UiButton 新建, 插入行, 删除行, 合计, 凭证号查询;
  ui::UiLabel 主管标签, 出纳标签, 审核标签, 制单标签;
  ui::UiItemView 月份列表, 凭证号列表;
  rt::GridControl 凭证表;
  rt::GridControl 合计表;
  rt::EditBox 电子主管框, 电子出纳框, 电子审核框, 电子制单框;
  rt::EditBox 查询编辑框;
  rt::EditBox 编辑框1;
  ui::CoveredBox covered_box_;  // the box 编辑框1 lies over
  rt::EditBox 跟随框;
  rt::ListBox 科目列表框;
  rt::ListBox 方向列表框;
  rt::Timer 时钟1;

 private:
  void CreateElements();
  void CreateControls();
  // Which table fields each box and grid column's text reaches (core/entry_fields.h).
  void DeclareEntryFields();
  void BindEvents();
  void Load();
  void SetUpVoucherGrid();
  void SizeVoucherColumns();
  void OnClick(std::int32_t key, std::int32_t kind);
  void ClearGrid();
  void ColourRow(int row, std::string_view colour);
  // The shown state ends: nothing stored is on screen, and no allocation rows are kept for it.
  void ForgetShown();
  void DiscardAllocations();
  // The boxes read as typed figures; nullopt, after the box's message and with the focus in it,
  // when one is refused. A blank number reads 0 unless `number_required`.
  std::optional<Header> ReadHeader(bool number_required);
  // Whether the number list holds the vouchers of the key's period.
  bool ListsPeriodOf(const VoucherKey& key) const;
  // The header the save or modify writes, with the maker's check; nullopt after its message.
  std::optional<Header> HeaderKey(bool modify);
  // Every amount cell reads as a typed amount; false after the first refused cell's message.
  bool AmountCellsRead();
  std::nullopt_t RefuseBox(int index, std::string_view label, const TypedFigure& figure);
  // The parts of 保存 and 修改 that may refuse; false when nothing was written.
  bool SaveNew(const VoucherProbe& probe);
  bool Modify(const VoucherProbe& probe);
  void Say(std::string_view text, int icon = 0);
  void Report(const VoucherWriteResult& result);
  std::string ProgramFolder() const;

  ui::UiInstance& ui_;
  AccountingModule& module_;
  VoucherPaths paths_;
  int edited_box_ = 0;
  int account_column_left_ = 0;
  int general_list_width_ = 0;
  int detail_list_width_ = 0;
  // The stored voucher on screen, from its stored lines.
  std::optional<VoucherKey> shown_key_;
  std::string shown_maker_;
  bool system_made_ = false;
};

}  // namespace tarvin
