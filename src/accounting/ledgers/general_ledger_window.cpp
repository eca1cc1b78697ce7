/*
 * Shows the ledger of one chosen account for a span of months and prints or previews it. A choice
 * in the account list, the menu or a tile leads to GeneralLedgerOpen, which checks period and
 * account and hands them to ComputeGeneralLedger. That stores lines, opening sums and header in
 * the window before the report is shown, and the two report hooks at the end feed the report from
 * these stored values. The visible account list and a hidden list of record numbers are filled in
 * step, so a row leads back to its account.
 */
#include "accounting/ledgers/general_ledger_window.h"

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "runtime/controls/form_menu.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

GeneralLedgerWindow::GeneralLedgerWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : LedgerWindowBase(accounting_ui, module,
                       {.caption = kCaption,
                        .title = "    Tarvin软件总分类账",
                        .tiles = {"打印", "预览", "调出", "打开"},
                        .box_top = 110,
                        .kind = LedgerTemplateKind::kGeneral}),
      科目列表(accounting_ui.Ui()) {}

// Destroyed here rather than left to the base destructor, while the lists and ledger data that the
// handlers reach through `this` still exist.
GeneralLedgerWindow::~GeneralLedgerWindow() { DestroyWindow(); }

void GeneralLedgerWindow::CreateOwn() {
  const rt::HWND w = form.Handle();
  科目列表.Create(w, kWidth - kListWidth - 8, ViewerTop(), kListWidth, 400, {.font_name = "黑体"});
  科目列表.InsertColumn("科目列表", {.width = kListWidth - 8});
  // Rows count from 1, so a selection event without a row opens nothing.
  科目列表.OnSelect([this](std::int32_t row) {
    if (row > 0) GeneralLedgerOpen();
  });
  查询框.Create(w, "查询框", kWidth - kListWidth - 8, kHeight - 30, kListWidth, 22);
  MarkFieldless(查询框, kSearchBox);
  查询框.On(rt::Event::kChanged, [this] { FilterGeneralLedgerAccounts(); });
  查询框.On(rt::Event::kMouseDown, [this](rt::ControlEvent& event) {
    if (event.key == 1) ResetGeneralLedgerAccountList();
  });
  数组列表.Create(w, "数组列表", 0, 0, 10, 10);
  数组列表.SetVisible(false);
  rt::FormMenu& menu = form.Menu();
  menu.Add("", "功能", "功能");
  for (const char* item : {"打印", "预览", "调出", "打开"}) menu.Add("功能", item, item);
  menu.On("打印", [this] { PrintGeneralLedger(); });
  menu.On("预览", [this] { PreviewGeneralLedger(); });
  menu.On("打开", [this] { GeneralLedgerOpen(); });
  // Comes last because it fills both lists, which have to be created first.
  FillGeneralLedgerAccountList();
}

// The only place that adds to either list, always to both: row n of the visible list belongs to
// item n - 1 of the hidden one. Anything that clears, sorts or removes in one list must do the
// same in the other.
void GeneralLedgerWindow::AddAccount(const GeneralAccountRow& row) {
  科目列表.InsertRow(row[0]);
  数组列表.AddItem(row[3]);
}

void GeneralLedgerWindow::FillGeneralLedgerAccountList() {
  科目列表.Clear();
  数组列表.Clear();
  for (const GeneralAccountRow& row : Module().Context().general_accounts) AddAccount(row);
}

void GeneralLedgerWindow::FilterGeneralLedgerAccounts() {
  const std::string typed = 查询框.Text();
  // An emptied box keeps the list as it stands; the full list comes back through
  // ResetGeneralLedgerAccountList.
  if (typed.empty()) return;
  科目列表.Clear();
  数组列表.Clear();
  for (const GeneralAccountRow& row : Module().Context().general_accounts) {
    if (QuickCodeBegins(row[2], typed)) AddAccount(row);
    rt::ProcessPendingEvents();
  }
}

void GeneralLedgerWindow::ResetGeneralLedgerAccountList() {
  FillGeneralLedgerAccountList();
  查询框.SetText("");
  查询框.SetFocus();
}

std::optional<GeneralAccountRow> GeneralLedgerWindow::ChosenAccount() {
  const int row = 科目列表.CurrentRow();
  // Visible rows start at 1 and hidden items at 0: row 3 reads item 2. No selection, or a row
  // beyond the hidden list, gives nullopt.
  if (row < 1 || row > 数组列表.Count()) return std::nullopt;
  const std::string record = 数组列表.ItemText(row - 1);
  // Compared by record number, not by name, so accounts with equal names stay apart.
  for (const GeneralAccountRow& account : Module().Context().general_accounts)
    if (account[3] == record) return account;
  return std::nullopt;
}

void GeneralLedgerWindow::GeneralLedgerOpen() {
  const std::optional<LedgerPeriod> period = ReadPeriod();
  if (!period) return;
  const std::optional<GeneralAccountRow> account = ChosenAccount();
  if (!account) {
    Say("没有填列科目");
    return;
  }
  // The viewer stops before the lines, opening and header its report draws on are replaced.
  查询显示器1.Stop();
  ComputeGeneralLedger(*account, *period);
}

void GeneralLedgerWindow::ComputeGeneralLedger(const GeneralAccountRow& row, const LedgerPeriod& period) {
  // The empty detail makes the reader select by general account and take the opening from bb.edb.
  // row[1] sets the sign of the balance: with debits of 500 and credits of 200, "真" gives 300 and
  // any other text gives -300.
  const LedgerAccount account{row[0], "", row[1]};
  LedgerBook book = ReadLedgerBook(Module(), LedgerSource::kSummaryJournal, period, account);
  if (!book.lines || !book.opening) {
    // A journal line or an opening record the books cannot read shows its reason, not a ledger
    // without it; a print then shows neither the earlier ledger nor its heading.
    lines_ = LedgerLines{};
    opening_ = OpeningSums{};
    header_ = {};
    Say(UnreadText(book.read, "不能生成总分类账"));
    return;
  }
  lines_ = std::move(*book.lines);
  opening_ = *book.opening;
  // Built after opening_ is set, since the header carries the three opening amounts as text.
  header_ = MakeLedgerHeader("", UnitName(), period, opening_, "科目名称：" + row[0]);
  // The account's side also selects the template. If loading fails, the new figures are already
  // stored but no report is shown.
  if (!LoadLedgerTemplate(row[1] == "真")) return;
  ShowLedgerReport();
}

void GeneralLedgerWindow::PrintGeneralLedger() {
  // Printed without a dialog: a print that did not happen says why ("没有安装打印机，无法打印。").
  if (!report.Print(false)) Say(report.LastError());
}

void GeneralLedgerWindow::PreviewGeneralLedger() { report.PrintPreview(); }

// Indexes follow the order of the tile captions given in the constructor, so reordering those
// means changing these numbers too.
void GeneralLedgerWindow::OnTile(int index) {
  if (index == 0) PrintGeneralLedger();
  if (index == 1) PreviewGeneralLedger();
  if (index == 3) GeneralLedgerOpen();
}

// The list takes the viewer's height less the search box and a gap of 4, but at least 20: a viewer
// of 400 with a box of 22 leaves 374. The box itself sits 8 above the bottom edge.
void GeneralLedgerWindow::LayOutOwn(int width, int height) {
  const int viewer_height = 查询显示器1.Height();
  科目列表.Move(static_cast<float>(width - kListWidth - 8), static_cast<float>(ViewerTop()),
                static_cast<float>(kListWidth),
                static_cast<float>(std::max(20, viewer_height - 查询框.Height() - 4)));
  查询框.Move(width - kListWidth - 8, height - 查询框.Height() - 8, kListWidth, 查询框.Height());
}

void GeneralLedgerWindow::InitializeReport() {
  // After the template's own reset, so the cumulative lines start from the opening sums.
  SetHeaderParameters(header_, &opening_);
}

// Posts the lines already in memory, so building the report again does not read the tables again.
void GeneralLedgerWindow::FetchReportRecords() { PostLedgerLines(lines_); }

}  // namespace tarvin
