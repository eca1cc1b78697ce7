/*
 * Shows the multi-column ledger of one account in a report viewer, with the accounts to pick from
 * listed on the right. CreateOwn fills that list and, in step with it, directions_; picking a row
 * or pressing the third tile runs OpenMultiColumnLedger, which builds ledger_ and header_, then
 * loads a template and shows the report. InitializeReport and FetchReportRecords copy those two
 * members into the report, so both must be filled first. Printing and page setup meet in one
 * section of zovo.ini: the setup window writes it and the print reads it.
 */
#include "accounting/ledgers/multi_column_ledger_window.h"

#include "accounting/chart/accounting_routines.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/multi_column_page_setup_window.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {

void RegisterMultiColumnPrintOptions(SettingsOptionRegistry& registry) {
  const std::string window = std::string(MultiColumnLedgerWindow::kCaption) + " 打印设置";
  const std::string reader = std::string(MultiColumnLedgerWindow::kCaption) + " 打印";
  for (const auto& [box, value] : {std::pair{"上", "3"}, {"眉", "2"}, {"脚", "1.5"}})
    registry.Declare({window, "zovo.ini", std::string(kMultiColumnPageSection),
                      std::string(dialogs::kPageSetupKey), box, "保存", value, reader});
}

MultiColumnLedgerWindow::MultiColumnLedgerWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : LedgerWindowBase(accounting_ui, module,
                       {.caption = kCaption,
                        .title = "    Tarvin软件多栏明细账",
                        .tiles = {"打印", "打印设置", "打开"},
                        .kind = LedgerTemplateKind::kMultiColumn}),
      科目列表(accounting_ui.Ui()) {}

// The window goes here, while 科目列表 and the other members still exist; C++ destroys the members
// only after this body has run.
MultiColumnLedgerWindow::~MultiColumnLedgerWindow() { DestroyWindow(); }

void MultiColumnLedgerWindow::CreateOwn() {
  科目列表.Create(form.Handle(), kWidth - kListWidth - 8, ViewerTop(), kListWidth, 400);
  科目列表.InsertColumn("科目列表", {.width = kListWidth - 8});
  科目列表.OnSelect([this](std::int32_t row) {
    if (row > 0) OpenMultiColumnLedger();
  });
  rt::TableFile accounts;
  const std::string path = Module().UnitTable("dlkm.edb");
  std::optional<std::vector<rt::GroupSumRow>> rows;
  // One row comes back for each 总账科目, with the 方向 of the group's first record, so an account with
  // many records is listed once.
  if (Module().OpenAccountingTable(path, accounts)) rows = accounts.GroupSums({{"总账科目"}, {}, {"方向"}});
  // A table that does not open leaves rows without a value. That is kept apart from a table that
  // was read but holds no accounts, which gives an empty list and no message.
  if (!rows) {
    Say(UnreadText(TableUnread(path), "多栏科目不能列出"), 16);
    return;
  }
  for (const rt::GroupSumRow& row : *rows) {
    // List rows count from 1 and directions_ from 0, so row n belongs to directions_[n - 1]. Both
    // must grow in the same pass and in the same order.
    科目列表.InsertRow(row.keys[0].ToText());
    directions_.push_back(row.first[0].ToText());
  }
}

void MultiColumnLedgerWindow::OpenMultiColumnLedger() {
  const std::optional<LedgerPeriod> read = ReadPeriod();
  if (!read) return;
  const LedgerPeriod& period = *read;
  const int row = 科目列表.CurrentRow();
  // The row becomes the index row - 1 further down, so it must lie between 1 and the number of
  // accounts: with 5 accounts, rows 1 to 5 pass, while 0 and 6 end in the message.
  if (row < 1 || row > static_cast<int>(directions_.size())) {
    Say("没有填列科目");
    return;
  }
  const std::string account = 科目列表.CellText(row, 1);
  // The structure table is looked for before anything is changed, so an account without one leaves
  // the ledger on show as it was.
  const std::string structure = AllocationTablePath(Module().UnitFolder(), account, "fzpzmb");
  if (structure.empty() || !rt::FileExists(structure)) {
    Say("未创建本科目多栏结构，请从科目设置中创建");
    return;
  }
  // The viewer is stopped before the build refills ledger_, because the report's callbacks read
  // that member directly.
  查询显示器1.Stop();
  const std::string& side = directions_[row - 1];
  const MultiColumnOutcome outcome = BuildMultiColumnLedger(Module(), account, side, period, ledger_);
  if (outcome != MultiColumnOutcome::kBuilt) {
    // The build has already replaced part of the earlier ledger; a print must not show the rest of
    // it under the earlier heading.
    const std::string unread = ledger_.unread;
    // The reason was copied out just above because this reset clears it along with the rows.
    ledger_ = {};
    header_ = {};
    if (outcome == MultiColumnOutcome::kNoLines) Say("没有记录");
    if (outcome == MultiColumnOutcome::kNoAllocationTable) Say("未创建本科目多栏结构，请从科目设置中创建");
    // The file and the engine's reason: what was refused (a field and its width, a damaged table).
    if (outcome == MultiColumnOutcome::kFailed) Say(unread + "，多栏明细账生成失败");
    return;
  }
  header_ = MakeLedgerHeader(account, UnitName(), period, ledger_.opening, " ");
  // The 方向 text decides which template is loaded, so a directions_ entry out of step with its list
  // row would give the account the wrong one.
  if (!LoadLedgerTemplate(side == "真")) return;
  ShowLedgerReport();
  // The ledger has room for twelve detail columns; the rest must not vanish without a word.
  if (!ledger_.unlisted_columns.empty())
    Say("本科目有" + std::to_string(kMultiColumnDetails + ledger_.unlisted_columns.size()) +
        "个明细栏目，多栏明细账只能列出前" + std::to_string(kMultiColumnDetails) + "个，未列出：" +
        rt::Join(ledger_.unlisted_columns, "、"));
}

void MultiColumnLedgerWindow::PrintMultiColumnLedger() {
  // The setup is read from zovo.ini at each print, so a change saved in the setup window applies
  // without building the ledger again. The preview comes last, once the report has taken it over.
  ApplyPageSetup(report, Module().UnitTable("zovo.ini"), kMultiColumnPageSection, kMultiColumnPageDefault);
  ApplyPageHeaderAndFooter(report, Module().UnitTable("zovo.ini"), kMultiColumnPageSection,
                           kMultiColumnPageDefault);
  report.PrintPreview();
}

void MultiColumnLedgerWindow::OpenMultiColumnPageSetup() {
  MultiColumnPageSetupWindow window(Ui(), Module().UnitTable("zovo.ini"),
                                    std::string(kMultiColumnPageSection),
                                    std::string(kMultiColumnPageDefault));
  if (window.Create()) window.ShowModal();
}

void MultiColumnLedgerWindow::OnTile(int index) {
  // The index follows the order of the tiles given in the constructor; moving a tile there means
  // changing the numbers here.
  if (index == 0) PrintMultiColumnLedger();
  if (index == 1) OpenMultiColumnPageSetup();
  if (index == 2) OpenMultiColumnLedger();
}

void MultiColumnLedgerWindow::LayOutOwn(int width, int height) {
  (void)height;
  // The list keeps a gap of 8 to the right edge: a width of 1000 puts its left side at 1000 - 160
  // - 8 = 832.
  科目列表.Move(static_cast<float>(width - kListWidth - 8), static_cast<float>(ViewerTop()),
                static_cast<float>(kListWidth), static_cast<float>(查询显示器1.Height()));
}

void MultiColumnLedgerWindow::InitializeReport() {
  SetHeaderParameters(header_);
  // Every detail parameter is set, used or not, so that no earlier text stays in one. An account
  // with 4 details fills the first 4 headings and puts two spaces in the rest.
  for (int k = 0; k < kMultiColumnDetails; ++k) {
    const std::string column = k < static_cast<int>(ledger_.columns.size()) ? ledger_.columns[k] : "";
    const std::string sum =
        k < static_cast<int>(ledger_.opening_columns.size()) ? ledger_.opening_columns[k] : "";
    const std::string n = std::to_string(k + 1);
    report.ParameterByName("明细" + n).SetText(column.empty() ? "  " : column);
    report.ParameterByName("转上年明" + n).SetText(sum.empty() ? "  " : sum);
  }
  // The cumulative lines count from the period's first month.
  report.ParameterByName("累计借").SetText("0");
  report.ParameterByName("累计贷").SetText("0");
}

void MultiColumnLedgerWindow::FetchReportRecords() {
  rt::report::DetailGrid* grid = report.Grid();
  if (!grid) return;
  // The names stand in the order of a ledger row's cells and are matched by position alone: cell 0
  // goes to 月, cell 8 to 余额, cell 9 to 明1. A change to the row layout must be made here too, and a
  // row must not have more cells than there are names.
  static const std::vector<std::string> kFields = [] {
    std::vector<std::string> fields = {"月",       "日",       "字",   "号",  "摘要",
                                       "借方金额", "贷方金额", "借贷", "余额"};
    for (int k = 1; k <= kMultiColumnDetails; ++k) fields.push_back("明" + std::to_string(k));
    return fields;
  }();
  for (const MultiColumnLedgerRow& row : ledger_.rows) {
    grid->Recordset.Append();
    for (std::size_t i = 0; i < row.size(); ++i) report.FieldByName(kFields[i]).SetText(row[i]);
    grid->Recordset.Post();
  }
}

}  // namespace tarvin
