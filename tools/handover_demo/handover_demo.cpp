// The shift handover on a sample day: a program folder with a day of three cashiers' takings
// (sales, a return, an opening amount received), 收银交班 opened, 张三 picked as 交班人 and 李四 as
// 接班人 on the handover sheet, the window saved as a PNG and the sheet's preview (with the three
// signature blocks) as a PDF.
//
//   handover_demo [--data DIR] --png WINDOW.png --pdf SHEET.pdf
//
// Without --data the shop is made in /tmp/tarvin-handover-demo (its ledgers replaced). Run it with
// QT_QPA_PLATFORM=offscreen to work headless. It prints what happened; its exit code says whether
// all of it worked.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/operator_table.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "runtime/app/app.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/print/preview.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/handover/shift_handover_window.h"
#include "statistics/statistics_entry.h"

namespace {

constexpr char kPassword[] = "演示表密码";

// Removes any earlier file first, so a repeated run starts from an empty table. The password is
// set last, which is why every later Open of these tables passes kPassword. The chain stops at the
// first step that fails.
bool MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields) {
  rt::RemoveFile(path);
  rt::TableFile table;
  return rt::CreateTable(path, fields) && table.Open(path, "") && table.ChangePassword(kPassword);
}

// Builds one ledger line of the sample day. In the sale lines the amount due is cash plus credit:
// 2400 is 1000 paid and 1400 on account.
tarvin::ReconciliationRecord Row(const char* number, const char* party, const char* cashier, double due,
                                 double cash, double credit = 0) {
  tarvin::ReconciliationRecord r;
  // The date comes from the clock that main fixes before the ledgers are made, so the rows fall on
  // the sample day whatever day the demo runs.
  r.日期 = rt::Now().DatePart();
  r.单据编号 = number;
  r.单位名称 = party;
  r.收款人 = cashier;
  r.应收金额 = due;
  r.现收金额 = cash;
  r.挂账金额 = credit;
  return r;
}

// The four ledgers with a sample day, and the operators 张三, 李四 and 王五 (password 123).
bool MakeSampleDay(const std::string& program) {
  // The ledgers and the operator table are created inside these folders, so they have to exist
  // first.
  for (const char* area : {"dzk", "lsk", "tzrb", "spk"}) rt::CreateFolder(rt::JoinPath(program, area));
  for (std::string_view ledger : {tarvin::kIncomingLedger, tarvin::kOutgoingLedger,
                                  tarvin::kIncomingArchiveLedger, tarvin::kOutgoingArchiveLedger}) {
    if (!MakeTable(tarvin::ReconciliationLedgerPath(program, ledger), tarvin::ReconciliationFields()))
      return false;
  }
  rt::TableFile incoming;
  if (!incoming.Open(tarvin::ReconciliationLedgerPath(program, tarvin::kIncomingLedger), kPassword))
    return false;
  // The opening amount has nothing due and 200 in cash, and it is the one row that sets 收款, which
  // sets it apart from the sales.
  tarvin::ReconciliationRecord opening = Row("交班移交", "", "张三", 0, 200);
  opening.收款 = true;
  // For 张三 the cash of these rows adds up to 200 + 368 + 1000 + 215 = 1783; the 1400 on account is
  // not part of it. Keep this in mind when comparing the printed takings.
  for (const tarvin::ReconciliationRecord& r :
       {opening, Row("LS000101", "散客", "张三", 368, 368), Row("LS000102", "散客", "李四", 129, 129),
        Row("PF000103", "城西商场", "张三", 2400, 1000, 1400), Row("LS000104", "散客", "王五", 86, 86),
        Row("LS000105", "散客", "张三", 215, 215)}) {
    if (!tarvin::AppendReconciliationRecord(incoming, r)) return false;
  }
  // The return is stored as a positive 59; the ledger it lies in, not a minus sign, tells that the
  // money went out.
  rt::TableFile outgoing;
  if (!outgoing.Open(tarvin::ReconciliationLedgerPath(program, tarvin::kOutgoingLedger), kPassword) ||
      !tarvin::AppendReconciliationRecord(outgoing, Row("XT000106", "散客", "张三", 59, 59))) {
    return false;
  }
  const std::string operators = rt::JoinPath(program, "tzrb\\pswd.edb");
  rt::TableFile table;
  tarvin::OperatorGroupRecord group;
  // One record holds the whole group, with names and passwords as lists split by |. The three x
  // entries keep the password list as long as the name list before the loop sets each password by
  // name.
  group.group = "收银";
  group.names = "张三|李四|王五";
  group.passwords = "x|x|x";
  for (const char* name : {"张三", "李四", "王五"}) tarvin::SetOperatorPassword(group, name, "123");
  return MakeTable(operators, tarvin::OperatorTableFields()) && table.Open(operators, kPassword) &&
         tarvin::AppendOperatorGroupRecord(table, group);
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, png, pdf;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--png") == 0) png = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pdf") == 0) pdf = rt::Utf8ToGbk(argv[i + 1]);
  }
  if (png.empty() || pdf.empty()) {
    std::fprintf(stderr, "usage: handover_demo [--data DIR] --png WINDOW.png --pdf SHEET.pdf\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-handover-demo";
  rt::EnsureApplication();
  rt::CreateFolder(data);
  // Must come before MakeSampleDay and the window: the ledger rows and the date written on the
  // sheet both read this clock.
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 18, 21));
  tarvin::SharedContext context;
  context.key_text = "demo-key";
  // The context holds the table password enciphered under key_text, so key_text is set first. The
  // plain text has to be the same kPassword that MakeTable gives the tables.
  context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
  tarvin::SetFolderValues(context, data);
  context.operator_name = "张三";
  if (!MakeSampleDay(data)) {
    std::fprintf(stderr, "could not make the sample day: %s\n", rt::GbkToUtf8(rt::TableLastError()).c_str());
    return 1;
  }
  tarvin::StatisticsModule module(context);
  tarvin::ShiftHandoverWindow window(module);
  if (!window.Create()) {
    std::fprintf(stderr, "the window did not open\n");
    return 1;
  }
  window.Show();
  const rt::GridHandle takings = window.收银表.Grid();
  // Starts at 1, the same first data row that the handover sheet uses below.
  for (int row = 1; row < rt::GridRowCount(takings); ++row) {
    std::printf("%s: cash %s, received at handover %s\n",
                rt::GbkToUtf8(rt::GridCellText(takings, row, 0)).c_str(),
                rt::GbkToUtf8(rt::GridCellText(takings, row, 2)).c_str(),
                rt::GbkToUtf8(rt::GridCellText(takings, row, 7)).c_str());
  }
  window.HandoverPanelOpen();
  const rt::GridHandle sheet = window.交班表.Grid();
  // The date and 交班人 are written before HandoverCashierPicked is called, because the demo calls
  // the handler itself in place of a user's pick.
  rt::GridSetCellText(sheet, 1, 0, rt::Now().ToIsoDate());
  rt::GridSetCellText(sheet, 1, 1, "张三");
  window.HandoverCashierPicked();
  rt::GridSetCellText(sheet, 1, 8, "李四");
  rt::test::ProcessPendingEvents();
  if (!rt::test::SaveWindowPng(window.收银交班.Handle(), png)) {
    std::fprintf(stderr, "could not save %s\n", rt::GbkToUtf8(png).c_str());
    return 1;
  }
  std::printf("saved the window as %s\n", rt::GbkToUtf8(png).c_str());
  // Printing has to open exactly two more previews, and the first new one is saved. With none open
  // before, the count must be 2 and index 0 goes to the PDF. If the count differs, nothing is
  // exported and the error text stays empty.
  const std::size_t before = rt::print::PreviewWindows().size();
  window.HandoverSheetPrint();
  const auto previews = rt::print::PreviewWindows();
  std::string error;
  if (previews.size() != before + 2 || !rt::print::PreviewSavePdf(previews[before], pdf, &error)) {
    std::fprintf(stderr, "could not save the sheet's preview: %s\n", rt::GbkToUtf8(error).c_str());
    return 1;
  }
  std::printf("saved the handover sheet (with signatures) as %s; the sheet keeps %d rows\n",
              rt::GbkToUtf8(pdf).c_str(), rt::GridRowCount(sheet));
  return 0;
}
