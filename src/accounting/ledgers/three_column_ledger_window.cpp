/*
 * Runs the three-column ledger window, where choosing a general account or one of its details
 * computes and shows that ledger. List selections and the open tile lead to Compute, which reads
 * the books into lines_, opening_ and header_ and then starts the report. The report takes its
 * data from those three members through InitializeReport and FetchReportRecords, so they must be
 * filled before it is shown. shown_ mirrors the rows of the general account list and must change
 * whenever that list does.
 */
#include "accounting/ledgers/three_column_ledger_window.h"

#include "accounting/chart/accounting_routines.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

ThreeColumnLedgerWindow::ThreeColumnLedgerWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : LedgerWindowBase(accounting_ui, module,
                       {.caption = kCaption,
                        .title = "    Tarvin软件三栏明细账",
                        .tiles = {"打印", "预览", "打开"},
                        .tile_top = 60,
                        .box_top = 110,
                        .kind = LedgerTemplateKind::kThreeColumn}),
      总账列表(accounting_ui.Ui()),
      明细列表(accounting_ui.Ui()) {}

// The window is destroyed here because the list and search controls are still alive in this body;
// they are gone by the time the base destructor runs.
ThreeColumnLedgerWindow::~ThreeColumnLedgerWindow() { DestroyWindow(); }

// Creates the controls, attaches their handlers and fills the account list last. The positions are
// starting values that LayOutOwn later recomputes from the window's size.
void ThreeColumnLedgerWindow::CreateOwn() {
  const rt::HWND w = form.Handle();
  const int left = kWidth - kListWidth - 8;
  总账列表.Create(w, left, ViewerTop(), kListWidth, 250);
  总账列表.InsertColumn(" 一级科目 ", {.width = kListWidth - 4});
  明细列表.Create(w, left, ViewerTop() + 280, kListWidth, 150);
  明细列表.InsertColumn(" 明细科目 ", {.width = kListWidth - 4});
  总账列表.OnSelect([this](std::int32_t row) {
    // Rows count from 1, so zero or less means that nothing is selected.
    if (row <= 0) return;
    // The details are refilled first, so the list already belongs to the new account when its
    // general ledger is computed.
    FillDetailAccountList();
    ComputeThreeColumnLedger();
  });
  明细列表.OnSelect([this](std::int32_t row) {
    if (row > 0) ComputeDetailLedger();
  });
  查询框.Create(w, "查询框", left, ViewerTop() + 254, kListWidth, 22);
  MarkFieldless(查询框, kSearchBox);
  查询框.On(rt::Event::kChanged, [this] { FilterThreeColumnAccountList(); });
  查询框.On(rt::Event::kMouseDown, [this](rt::ControlEvent& event) {
    if (event.key == 1) ResetThreeColumnAccountList();
  });
  查询框.On(rt::Event::kChar, [this](rt::ControlEvent& event) {
    // Enter lets the next keystroke filter again.
    if (event.key == 13) 总账列表.CurrentRow(0);
  });
  FillGeneralAccounts();
}

// Each inserted row gets its entry in shown_ at the same moment, so list row n is shown_[n - 1].
void ThreeColumnLedgerWindow::FillGeneralAccounts() {
  总账列表.Clear();
  shown_.clear();
  for (const GeneralAccountRow& row : Module().Context().general_accounts) {
    总账列表.InsertRow(row[0]);
    shown_.push_back(row);
  }
}

// Clearing comes first, so with no account chosen or a failed read the details of the previous
// account do not remain.
void ThreeColumnLedgerWindow::FillDetailAccountList() {
  明细列表.Clear();
  const std::optional<GeneralAccountRow> general = ChosenGeneral();
  if (!general) return;
  // A chart that cannot be read is said: an empty list would pass for an account without details.
  rt::TableFile details;
  rt::TableFilter of_account;
  of_account.Equals("总账科目", (*general)[0]);
  // A failed open and a failed read both end as nullopt and share the message below.
  const auto rows = Module().OpenAccountingTable(Module().UnitTable("slkm.edb"), details)
                        ? details.ReadFields({"明细科目"}, of_account)
                        : std::nullopt;
  if (!rows) {
    Refuse(UnreadText(TableUnread(Module().UnitTable("slkm.edb")), "明细科目读取失败"));
    return;
  }
  for (const rt::FieldRow& row : *rows) 明细列表.InsertRow(row.values[0].ToText());
}

void ThreeColumnLedgerWindow::FilterThreeColumnAccountList() {
  const std::string typed = 查询框.Text();
  // While an account is selected, typing does not filter; the selection has to be cleared first.
  // Empty text also returns early, so clearing the box in ResetThreeColumnAccountList leaves the
  // refilled list whole.
  if (typed.empty() || 总账列表.CurrentRow() > 0) return;
  总账列表.Clear();
  shown_.clear();
  for (const GeneralAccountRow& row : Module().Context().general_accounts) {
    // The typed text is matched against the beginning of row[2], not against the name shown. If
    // nothing matches, the list stays empty.
    if (QuickCodeBegins(row[2], typed)) {
      总账列表.InsertRow(row[0]);
      shown_.push_back(row);
    }
  }
}

void ThreeColumnLedgerWindow::ResetThreeColumnAccountList() {
  FillGeneralAccounts();
  查询框.SetText("");
  查询框.SetFocus();
}

std::optional<GeneralAccountRow> ThreeColumnLedgerWindow::ChosenGeneral() {
  const int row = 总账列表.CurrentRow();
  // Guards the step from list row to vector index: row 3 reads shown_[2], and a row beyond the
  // vector counts as no choice. The result is a copy, so refilling the list later does not affect
  // it.
  if (row < 1 || row > static_cast<int>(shown_.size())) return std::nullopt;
  return shown_[row - 1];
}

// An empty string stands for no detail chosen; OpenChosenLedger uses it to pick the general
// ledger.
std::string ThreeColumnLedgerWindow::ChosenDetail() {
  const int row = 明细列表.CurrentRow();
  return row >= 1 && row <= 明细列表.RowCount() ? 明细列表.CellText(row, 1) : std::string();
}

void ThreeColumnLedgerWindow::OpenChosenLedger() {
  if (!ChosenGeneral()) {
    Say("没有选择打开科目");
    return;
  }
  if (ChosenDetail().empty()) {
    ComputeThreeColumnLedger();
  } else {
    ComputeDetailLedger();
  }
}

// Also reached straight from a list selection, so it checks the account itself and does not rely
// on OpenChosenLedger's check.
void ThreeColumnLedgerWindow::ComputeThreeColumnLedger() {
  const std::optional<LedgerPeriod> period = ReadPeriod();
  if (!period) return;
  const std::optional<GeneralAccountRow> general = ChosenGeneral();
  if (!general) {
    rt::StandardMessageBox("没有填列科目");
    return;
  }
  // The empty detail asks for the ledger of the whole account.
  Compute(*general, "", *period);
}

void ThreeColumnLedgerWindow::ComputeDetailLedger() {
  const std::optional<GeneralAccountRow> general = ChosenGeneral();
  const std::string detail = ChosenDetail();
  const std::optional<LedgerPeriod> period = ReadPeriod();
  if (!period) return;
  if (!general || detail.empty()) {
    rt::StandardMessageBox("没有填列科目");
    return;
  }
  Compute(*general, detail, *period);
}

void ThreeColumnLedgerWindow::Refuse(std::string_view text) { rt::StandardMessageBox(text); }

void ThreeColumnLedgerWindow::Compute(const GeneralAccountRow& row, const std::string& detail,
                                      const LedgerPeriod& period) {
  // The viewer is stopped before the members its report reads are replaced, so it does not mix the
  // old ledger with the new one.
  查询显示器1.Stop();
  const LedgerAccount account{row[0], detail, row[1]};
  LedgerBook book = ReadLedgerBook(Module(), LedgerSource::kVoucherLines, period, account);
  // Both parts are required: lines without their opening sums would give running balances with no
  // starting point.
  if (!book.lines || !book.opening) {
    // A line the books cannot read (a figure that is no number) shows its reason, not a ledger
    // without it; a print then shows neither the earlier ledger nor its heading.
    lines_ = LedgerLines{};
    opening_ = OpeningSums{};
    header_ = {};
    Refuse(UnreadText(book.read, "不能生成明细账"));
    return;
  }
  lines_ = std::move(book.lines).value_or(LedgerLines{});
  opening_ = book.opening.value_or(OpeningSums{});
  // The heading takes opening_, so it is built after the sums are set.
  header_ =
      MakeLedgerHeader(row[0], UnitName(), period, opening_, detail.empty() ? " " : "明细科目：" + detail);
  // row[1] chooses the form of the template. If the template does not load, the new figures stay
  // in the members but no report is started.
  if (!LoadLedgerTemplate(row[1] == "真")) return;
  ShowLedgerReport();
}

void ThreeColumnLedgerWindow::PrintLedger() {
  // The page setup is applied before each print and preview, so both use the same section and
  // default.
  ApplyPageSetup(report, Module().UnitTable("zovo.ini"), kLedgerPageSection, kLedgerPageDefault);
  // Printed without a dialog: a print that did not happen says why ("没有安装打印机，无法打印。").
  if (!report.Print(false)) Refuse(report.LastError());
}

void ThreeColumnLedgerWindow::PreviewLedger() {
  ApplyPageSetup(report, Module().UnitTable("zovo.ini"), kLedgerPageSection, kLedgerPageDefault);
  // The shown ledger's build: building it again would hold the year's lines twice.
  if (查询显示器1.IsStarted()) {
    查询显示器1.PreviewReport();
  } else {
    report.PrintPreview();
  }
}

void ThreeColumnLedgerWindow::OnTile(int index) {
  // The indexes follow the order of the tiles given in the constructor: print, preview, open.
  if (index == 0) PrintLedger();
  if (index == 1) PreviewLedger();
  if (index == 2) OpenChosenLedger();
}

void ThreeColumnLedgerWindow::LayOutOwn(int width, int height) {
  (void)height;
  const int left = width - kListWidth - 8;
  const int top = ViewerTop();
  const int viewer_height = 查询显示器1.Height();
  // The account list gets two thirds of the viewer's height less a gap and the search box, and at
  // least 20. With a viewer of 600 and a box of 22 it is 376 high; the detail list starts at 402
  // and is 198 high, so the column ends level with the viewer.
  const int general_height = std::max(20, viewer_height * 2 / 3 - 2 - 查询框.Height());
  总账列表.Move(static_cast<float>(left), static_cast<float>(top), static_cast<float>(kListWidth),
                static_cast<float>(general_height));
  查询框.Move(left, top + general_height, kListWidth, 查询框.Height());
  明细列表.Move(static_cast<float>(left), static_cast<float>(top + general_height + 查询框.Height() + 4),
                static_cast<float>(kListWidth), static_cast<float>(std::max(20, viewer_height / 3 - 2)));
}

void ThreeColumnLedgerWindow::InitializeReport() {
  // After the template's own reset, so the cumulative lines start from the opening sums.
  SetHeaderParameters(header_, &opening_);
}

// Posts the lines left by the last Compute; after a refused ledger these are empty.
void ThreeColumnLedgerWindow::FetchReportRecords() { PostLedgerLines(lines_); }

}  // namespace tarvin
