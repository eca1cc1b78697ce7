// The marker sweep over more walks: the keys and texts the purchase and the sale carry, carried as
// well through pending drafts and orders of each area. Each walk is stored through the routine its
// window calls, then every file is read, every key renamed through its window's rename, and read
// again: a place no declaration names, or a holder that kept an old name, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_changes.h"
#include "commission/commission_tables.h"
#include "commission/settings/business_attachment_window.h"
#include "commission/settings/commission_people_window.h"
#include "commission/statistics/commission_stats_common.h"
#include "core/reconciliation.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/doc_workflow.h"
#include "finance_docs/finance_tables.h"
#include "marker_sweep_fixture.h"
#include "payroll/account_set_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_tables.h"
#include "payroll/payroll_window.h"
#include "round_trip_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "statistics/handover/handover_ledgers.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet_window.h"
#include "support/operator_vouchers.h"
#include "ui/core/ui_message_box.h"

namespace {

using marker_sweep::Landing;
using marker_sweep::Lines;
using marker_sweep::Marker;
using marker_sweep::U8;
using tarvin::KeyKind;
using tarvin::KeyRef;

class MarkerWalks : public marker_sweep::MarkerSweep {
 protected:
  // The key the walk added for the kind.
  KeyRef KeyOf(KeyKind kind) {
    for (const Marker& marker : markers_)
      if (marker.kind == kind && marker.key.name == marker.text && !marker.key.name.empty())
        return marker.key;
    ADD_FAILURE() << U8(tarvin::KeyKindLabel(kind)) << " has no key";
    return {};
  }
  // The employee the walk's documents name as their 经手人.
  std::string Staff() { return KeyOf(KeyKind::kEmployee).name; }
  // A text the walk marked, by its text.
  std::string Marked(const std::string& text) {
    const bool marked =
        std::any_of(markers_.begin(), markers_.end(), [&](const Marker& m) { return m.text == text; });
    EXPECT_TRUE(marked) << U8(text);
    return text;
  }

  // A document of `type` left pending in its area, saved as the document window saves it: the
  // draft stored at line entry, then 保存 writes its header, lines and date (an order with its
  // deposit and the deposit's entry in the ledger).
  void SavePending(int type, const std::string& typed, const KeyRef& party, const std::string& party_code,
                   double deposit = 0) {
    const std::string number = Text(typed, Entry({{"xsk\\lszdt", "单据号"}}), KeyKind::kDocumentNumber);
    const bool sales = tarvin::IsSalesType(type);
    const std::string area = sales ? Context().sales_folder : Context().purchase_folder;
    const std::string drafts = rt::JoinPath(area, "lszdt.edb");
    const KeyRef warehouse = KeyOf(KeyKind::kWarehouse);
    const std::string maker = KeyOf(KeyKind::kOperator).name;
    tarvin::DocHeader header;
    const std::optional<tarvin::AllowedTypeRange> types =
        tarvin::ParseAllowedTypes(tarvin::AllowedDocumentTypes(
            sales ? tarvin::DocumentMode::kSales
                  : (type <= tarvin::doc_type::kReplenishment ? tarvin::DocumentMode::kPurchase
                                                              : tarvin::DocumentMode::kStock)));
    ASSERT_TRUE(types);
    header.type_index = std::to_string(type - types->first);
    header.party = party.name;
    header.party_code = party_code;
    header.warehouse = warehouse.name;
    header.staff = Staff();
    header.maker = maker;
    header.remark = Marked("扫查备注7326");
    header.discount = "1";
    header.warehouse_code = warehouse.code;
    header.date = rt::Today().ToDateText();
    header.association = Marked("扫查关联7325");
    header.freight = " ";
    tarvin::DraftValues values;
    values.date = rt::Today();
    values.header = tarvin::BuildDocHeaderText(header);
    values.party = party.name;
    values.order = tarvin::IsOrderType(type);
    values.expiry = rt::Today();
    values.deposit = deposit;
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    ASSERT_TRUE(tarvin::AddDraftRecord(drafts, password.View(), number, values)) << U8(number);
    std::optional<tarvin::DepositSync> sync;
    if (values.order) {
      const bool customer = type == tarvin::doc_type::kCustomerOrder;
      const auto ledger = [&](std::string_view name) {
        return tarvin::ReconciliationLedgerPath(Context().program_folder, name);
      };
      sync = tarvin::DepositSync{
          ledger(customer ? tarvin::kIncomingLedger : tarvin::kOutgoingLedger),
          ledger(customer ? tarvin::kIncomingArchiveLedger : tarvin::kOutgoingArchiveLedger),
          {values.date, number, party.name, maker, deposit},
          deposit != 0};
    }
    const std::string content = tarvin::SerializeDocLines({GoodsLine(KeyOf(KeyKind::kGoodsCode).name)});
    EXPECT_EQ(tarvin::ModifyPendingDocument(drafts, password.View(), number, number, values, content, sync),
              tarvin::DraftWrite::kWritten)
        << U8(number);
  }

  // A finance document of the type naming `name`, numbered with a marker and handled, kept, paid
  // out and checked by the marked staff (经手, 会计, 出纳 and 审核 are chosen from the roster alike),
  // saved as the finance window saves it.
  void SaveFinanceOf(int type, const std::string& typed, const std::string& name,
                     const std::string& code = {},
                     const std::function<void(tarvin::FinanceDocument&)>& more = {}) {
    const std::string table = tarvin::FinanceTableSchemaPath();
    tarvin::FinanceDocument d;
    d.type_index = type;
    d.number = Text(typed, Entry({{table, "单据号"}, {"hsk\\pz", "单据编号"}}), KeyKind::kDocumentNumber);
    d.name = name;
    d.party_code = code;
    d.amount = "12";
    d.fund_type = 0;
    for (std::string* signer : {&d.handler, &d.accountant, &d.cashier, &d.auditor}) *signer = Staff();
    d.maker = KeyOf(KeyKind::kOperator).name;
    if (more) more(d);
    SaveFinance(d, d.maker);
  }

  // A document of `type` between the warehouse and the party, posted as the window posts it, with
  // the walk's goods line.
  void PostOf(int type, const std::string& typed, const KeyRef& warehouse, const std::string& party,
              const std::string& party_code) {
    tarvin::PostingDocument d;
    d.type = type;
    d.number = Text(typed,
                    Entry({{tarvin::DocumentHeaderSchemaPath(), "单据号"},
                           {tarvin::DocumentLineSchemaPath(), "单据号"},
                           {"hsk\\pz", "单据编号"}}),
                    KeyKind::kDocumentNumber);
    d.party = party;
    if (tarvin::HasCounterpartWarehouse(type))
      d.counterpart_code = party_code;
    else
      d.party_code = party_code;
    d.staff = Staff();
    d.remark = Marked("扫查备注7326");
    d.maker = KeyOf(KeyKind::kOperator).name;
    d.warehouse = warehouse.name;
    d.warehouse_code = warehouse.code;
    d.lines = {GoodsLine(KeyOf(KeyKind::kGoodsCode).name)};
    d.subtotal = "100";
    d.amounts = {100, 0, 100, 0, 0, 0};
    const tarvin::PostingResult posted = Post(d, d.maker);
    ASSERT_TRUE(posted.ok) << U8(typed) << ": " << Said(posted);
  }

  // 人事工资 → 工资 → 帐套管理: the shipped set given the employee alone through 职工筛选器 and
  // saved; then her pay for this month typed into the set's grid and saved, with its voucher.
  void PayTheMonthOf(const std::string& employee) {
    ClickGroup(5);
    ClickCentre(3);  // 工资
    tarvin::PayrollWindow* window = globals->Payroll().Window();
    ASSERT_NE(window, nullptr);
    tarvin::PayrollWindow& w = *window;
    ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "帐套管理"));
    ASSERT_NE(w.AccountSets(), nullptr);
    tarvin::AccountSetWindow& sets = *w.AccountSets();
    ASSERT_TRUE(rt::test::ChooseListItem(sets.结构列表.Handle(), 0));  // 示例帐套
    script.Expect(rt::ModalKind::kMessageLoop, [&employee](const rt::ModalLoop& loop) -> std::optional<int> {
      const rt::HWND roster = rt::test::FindControl(loop.window, "所有名框");
      const std::vector<std::string> names = rt::test::ItemTexts(roster);
      const auto at = std::find(names.begin(), names.end(), employee);
      EXPECT_NE(at, names.end()) << U8(employee);
      EXPECT_TRUE(rt::test::TickItem(roster, static_cast<int>(at - names.begin())));
      rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));  // 添加
      rt::test::Click(rt::test::FindControl(loop.window, "按钮1"));  // 确定
      return std::nullopt;
    });
    rt::test::Click(sets.按钮1.Handle());  // 编辑
    ASSERT_EQ(sets.员工列表.Count(), 1);
    ExpectBox(PayrollUi());
    rt::test::Click(sets.按钮5.Handle());  // 保存帐套
    EXPECT_EQ(texts.back(), "保存完成");
    CloseWindow(sets.form.Handle());
    ClickRow(w.Handle(), w.帐套列表, 1);
    const rt::HWND grid = w.工资表.Handle();
    ASSERT_EQ(rt::GridCellText(grid, 2, 0), employee);
    EXPECT_TRUE(rt::test::TypeIntoGridCell(grid, 2, 1, "3000"));
    ExpectBox(PayrollUi(), tarvin::ui::kAnswerConfirm);  // 将要保存…的工资
    ExpectBox(PayrollUi());
    EXPECT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
    EXPECT_EQ(texts.back(), "保持成功");
    CloseWindow(w.Handle());
  }

  // Whether the holder at `place` ("gzk\\gzzt.姓名") was among those the sweep took away.
  static testing::AssertionResult Tried(const Dropped& dropped, const char* place) {
    if (std::find(dropped.tried.begin(), dropped.tried.end(), U8(place)) != dropped.tried.end())
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << U8(place) << " was not tried:" << Lines(dropped.tried);
  }

  // The employee's path of the roster (花名册编辑's 删除): what it says.
  tarvin::KeyPathResult DeleteThroughTheRoster(const KeyRef& employee) {
    for (const tarvin::KeyPath& path : Registry().Paths())
      if (path.kind == KeyKind::kEmployee && !path.rename) return path.run(Context(), employee, {});
    ADD_FAILURE() << "no delete of an employee";
    return {};
  }
  // The employee renamed by the sweep, found by her 档案编号.
  KeyRef RenamedEmployee() {
    KeyRef employee = KeyOf(KeyKind::kEmployee);
    employee.name = Renamed(employee.name);
    return employee;
  }

  // 提成人管理, worked by `steps` and closed.
  void WithCommissionPeople(const std::function<void(tarvin::CommissionPeopleWindow&)>& steps) {
    tarvin::CommissionPeopleWindow window(globals->Commission());
    ASSERT_TRUE(window.Create());
    steps(window);
    window.提成人管理.Destroy();
  }

  // The sales records commission statistics lists for the person this year (its copy of the period
  // for one chosen person).
  int CommissionRecordsOf(const std::string& person) {
    const tarvin::CommissionStatsPaths paths = tarvin::MakeCommissionStatsPaths(globals->Commission(), 2025);
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    const std::vector<std::string> fields = {"提成人", "金额", "提成金额"};
    const bool copied = tarvin::CopyPeriodRecords(
        paths.lines, paths.working, password.View(), rt::DateTime::FromParts(2025, 1, 1),
        rt::DateTime::FromParts(2025, 12, 31), fields, rt::TableFilter().Equals("提成人", person));
    return static_cast<int>(
        tarvin::ListingSource(paths.working, password.View(), copied).Records(fields).size());
  }

  // Every landing declared, every key renamed, every landing of the new names declared and no holder
  // keeping an old name.
  void ExpectEveryPlaceDeclaredAndFollowed() {
    const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
    const std::vector<std::string> undeclared = Undeclared(Registry(), landings);
    EXPECT_TRUE(undeclared.empty()) << "places no declaration names:" << Lines(undeclared);
    RenameEveryKey();
    if (HasFatalFailure()) return;
    const std::vector<std::pair<const Marker*, Landing>> renamed = Landings();
    const std::vector<std::string> after = Undeclared(Registry(), renamed);
    EXPECT_TRUE(after.empty()) << "places no declaration names after the renames:" << Lines(after);
    const std::vector<std::string> kept = Unfollowed(renamed);
    EXPECT_TRUE(kept.empty()) << "holders that kept a renamed key's old name:" << Lines(kept);
  }
};

// Drafts and orders of the sales and the purchase area, saved and not executed: their 单位名 and
// their header name the party, the warehouse and the operator; the orders' deposits their ledgers.
TEST_F(MarkerWalks, PendingDraftsAndOrdersOfEachArea) {
  Walk();
  if (HasFatalFailure()) return;
  const KeyRef customer = KeyOf(KeyKind::kCustomer);
  const KeyRef supplier = KeyOf(KeyKind::kSupplier);
  using namespace tarvin::doc_type;
  SavePending(kWholesale, "PF扫查7341", customer, customer.code);
  SavePending(kCustomerOrder, "XD扫查7342", customer, customer.code, 40);
  SavePending(kCustomerReturn, "XT扫查7343", customer, customer.code);
  SavePending(kPurchase, "CG扫查7344", supplier, supplier.code);
  SavePending(kPurchaseOrder, "CD扫查7345", supplier, supplier.code, 30);
  SavePending(kStockInReturn, "RT扫查7346", supplier, supplier.code);
  if (HasFatalFailure()) return;
  ExpectEveryPlaceDeclaredAndFollowed();
  if (HasFatalFailure()) return;
  // Reopened, the order and the purchase draft show the party and the warehouse under their new names.
  const rt::ScopedSecret password = tarvin::TablePassword(Context());
  for (const auto& [area, number, party] :
       {std::tuple{"xsk", "XD扫查7342", customer.name}, std::tuple{"cgk", "CG扫查7344", supplier.name}}) {
    const std::string drafts = rt::JoinPath(area, "lszdt.edb");
    const std::optional<tarvin::StoredDraft> draft =
        tarvin::ReadDraft(rt::JoinPath(Context().program_folder, drafts), password.View(), number);
    ASSERT_TRUE(draft) << number;
    const std::vector<std::string> items = tarvin::SplitDocHeaderText(draft->header);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(tarvin::kDocHeaderItems));
    EXPECT_EQ(items[1], Renamed(party));
    EXPECT_EQ(items[3], Renamed(KeyOf(KeyKind::kWarehouse).name));
    // Each area's three pending documents.
    EXPECT_EQ(Rows(drafts, "单位名", Renamed(party)), 3);
  }
}

// Every finance document type, each naming its kind of name: the customer, the supplier, the other
// receivable, the marked bank detail, a marked expense detail and the staff, with the marked
// handler and maker.
TEST_F(MarkerWalks, EveryFinanceDocumentType) {
  Walk();
  if (HasFatalFailure()) return;
  const KeyRef supplier = KeyOf(KeyKind::kSupplier);
  const KeyRef receivable = KeyOf(KeyKind::kOtherReceivable);
  const KeyRef bank = KeyOf(KeyKind::kDetailAccount);
  // An expense detail of 管理费用, added as 科目设置 adds one.
  const std::string expense = Text("扫查费用7351", Entry({{"hsk\\dlkm", "明细科目"}}), {});
  {
    const tarvin::AccountingModule books(Context());
    const tarvin::ChartOutcome added = tarvin::AddMultiColumnDetail(books, "管理费用", expense, false);
    ASSERT_TRUE(added.done) << U8(added.message);
  }
  namespace fin = tarvin::fin_type;
  SaveFinanceOf(fin::k其他收入, "ST扫查7352", Staff(), {},
                [&](tarvin::FinanceDocument& d) { d.expense_account = expense; });
  SaveFinanceOf(fin::k存款转现金, "ZX扫查7353", bank.name);
  SaveFinanceOf(fin::k付货款, "FH扫查7354", supplier.name, supplier.code, [&](tarvin::FinanceDocument& d) {
    d.fund_type = 1;
    d.bank_account = bank.name;
  });
  SaveFinanceOf(fin::k职工借款, "FJ扫查7355", receivable.name, receivable.code);
  SaveFinanceOf(fin::k日常报销, "TX扫查7356", expense);
  SaveFinanceOf(fin::k现金转存款, "ZY扫查7357", bank.name);
  SaveFinanceOf(fin::k借款报销, "TJ扫查7358", receivable.name, receivable.code,
                [&](tarvin::FinanceDocument& d) {
                  d.expense_account = expense;
                  d.expense_amount = "20";
                  d.balance_choice = 1;  // 还应付给: nothing was lent before
                });
  if (HasFatalFailure()) return;
  ExpectEveryPlaceDeclaredAndFollowed();
  // The two bank transfers, and their ledger rows, are made out to the bank under its new name.
  const std::string renamed = Renamed(bank.name);
  EXPECT_EQ(Rows(tarvin::FinanceYearTablePath("cwk", "2025"), "单位名", renamed), 2);
  EXPECT_EQ(Rows("dzk\\spdzd.edb", "单位名称", renamed) + Rows("dzk\\gjdzd.edb", "单位名称", renamed), 2);
}

// The marked operator's takings (the sale's and the receipt's) handed over at the till: his rows
// move to the archives, and the handover row names him as its giver. Then he is renamed, and
// dropped as a cashier with nothing open is.
TEST_F(MarkerWalks, HandoverOfTheMarkedOperatorsTakings) {
  Walk();
  if (HasFatalFailure()) return;
  const KeyRef cashier = KeyOf(KeyKind::kOperator);
  const tarvin::HandoverRequest request{Context().program_folder,
                                        std::string(tarvin::TablePassword(Context()).View()), cashier.name,
                                        Context().operator_name, rt::Today()};
  std::string error;
  ASSERT_TRUE(tarvin::RunHandover(request, error)) << U8(error);
  ExpectEveryPlaceDeclaredAndFollowed();
  // The sweep renamed him in the rights window: he is dropped under his new name.
  const KeyRef renamed{{}, Renamed(cashier.name), {}};
  for (const tarvin::KeyPath& path : Registry().Paths()) {
    if (path.kind != KeyKind::kOperator || path.rename) continue;
    const tarvin::KeyPathResult dropped = path.run(Context(), renamed, {});
    EXPECT_TRUE(dropped.done) << U8(path.name) << ": " << U8(dropped.message);
  }
}

// The marked operator's own voucher in the books, saved as the voucher window saves it (制单 the
// operator logged in), beside the vouchers the walk's postings made: a rename in the rights window
// carries his name into every one, so the voucher window still lets him change it, and a voucher he
// made by hand keeps him from a delete until it is deleted.
TEST_F(MarkerWalks, VouchersOfTheMarkedOperator) {
  Walk();
  if (HasFatalFailure()) return;
  const KeyRef maker = KeyOf(KeyKind::kOperator);
  const tarvin::AccountingModule books(Context());
  const rt::DateTime today = rt::Today();
  const tarvin::VoucherKey key{today.Year(), today.Month(), 90};
  ASSERT_TRUE(testing_support::SaveHandMadeVoucher(books, key, maker.name));
  // His takings handed over: only his vouchers keep him then.
  const tarvin::HandoverRequest request{Context().program_folder,
                                        std::string(tarvin::TablePassword(Context()).View()), maker.name,
                                        Context().operator_name, rt::Today()};
  std::string error;
  ASSERT_TRUE(tarvin::RunHandover(request, error)) << U8(error);
  const int made = Rows("hsk\\pz.edb", "制单", maker.name);
  EXPECT_GT(made, 2) << "the postings' vouchers beside his own";
  ExpectEveryPlaceDeclaredAndFollowed();
  if (HasFatalFailure()) return;
  const std::string renamed = Renamed(maker.name);
  EXPECT_EQ(Rows("hsk\\pz.edb", "制单", renamed), made);
  EXPECT_EQ(Rows("hsk\\pz.edb", "制单", maker.name), 0);
  for (const tarvin::KeyPath& path : Registry().Paths()) {
    if (path.kind != KeyKind::kOperator || path.rename) continue;
    const tarvin::KeyPathResult kept = path.run(Context(), {{}, renamed, {}}, {});
    EXPECT_FALSE(kept.done);
    EXPECT_EQ(kept.message, "发现操作员“" + renamed + "”已制作凭证，不能删除\n" +
                                std::string(tarvin::kOwnVouchersWayForward))
        << U8(kept.message);
    tarvin::VoucherPaths paths(books);
    ASSERT_TRUE(tarvin::DeleteStoredVoucher(books, paths, key).ok);
    const tarvin::KeyPathResult dropped = path.run(Context(), {{}, renamed, {}}, {});
    EXPECT_TRUE(dropped.done) << U8(dropped.message);
  }
}

// Goods bought into the first warehouse and moved on to the marked one, a customer's return into
// it and a return to the supplier from it: the transfer names the marked warehouse as its other
// warehouse.
TEST_F(MarkerWalks, TransferAndReturns) {
  Walk();
  if (HasFatalFailure()) return;
  const KeyRef customer = KeyOf(KeyKind::kCustomer);
  const KeyRef supplier = KeyOf(KeyKind::kSupplier);
  const KeyRef marked = KeyOf(KeyKind::kWarehouse);
  const KeyRef first{"401", "主仓库", {}};
  using namespace tarvin::doc_type;
  PostOf(kPurchase, "CG扫查7360", first, supplier.name, supplier.code);
  PostOf(kTransfer, "DB扫查7361", first, marked.name, marked.code);
  PostOf(kCustomerReturn, "XT扫查7362", marked, customer.name, customer.code);
  PostOf(kStockInReturn, "RT扫查7363", marked, supplier.name, supplier.code);
  if (HasFatalFailure()) return;
  ExpectEveryPlaceDeclaredAndFollowed();
  // The transfer is found under the marked warehouse's new name, as its other warehouse.
  EXPECT_EQ(Rows("cgk\\" + tarvin::YearLetters(2025) + "spltt.edb", "单位名", Renamed(marked.name)), 1);
}

// Numbers typed without a type's code: a receipt and a payment whose numbers say nothing of their
// party's kind, booked into the ledgers, and pending purchase-area documents. The renames still
// reach their party names.
TEST_F(MarkerWalks, TypedNumbersWithoutATypeCode) {
  Walk();
  if (HasFatalFailure()) return;
  const KeyRef customer = KeyOf(KeyKind::kCustomer);
  const KeyRef supplier = KeyOf(KeyKind::kSupplier);
  SaveFinanceOf(tarvin::fin_type::k收货款, "扫查9001", customer.name, customer.code);
  SaveFinanceOf(tarvin::fin_type::k付货款, "扫查9002", supplier.name, supplier.code);
  // Pending in the purchase area: a purchase, and a transfer into the marked warehouse (the stock
  // window's third type, the purchase window's third being a supplier's), typed alike.
  const KeyRef warehouse = KeyOf(KeyKind::kWarehouse);
  SavePending(tarvin::doc_type::kPurchase, "扫查9003", supplier, supplier.code);
  SavePending(tarvin::doc_type::kTransfer, "扫查9004", warehouse, warehouse.code);
  if (HasFatalFailure()) return;
  ExpectEveryPlaceDeclaredAndFollowed();
  // Her two receipts, the typed one too, and their ledger rows are hers under her new name.
  EXPECT_EQ(Rows(tarvin::FinanceYearTablePath("cwk", "2025"), "单位名", Renamed(customer.name)), 2);
  EXPECT_EQ(Rows("dzk\\spdzd.edb", "单位名称", Renamed(customer.name)), 3);
}

// The marked goods item's stock typed into the stock navigator's sheet, with a marked article code,
// saved there and saved again by the sheet editor the navigator opens: the article code lands only
// where the sheet's column declares it, and the goods code's rename finds every place the sheets
// wrote.
TEST_F(MarkerWalks, StockSheetOfTheMarkedGoods) {
  Walk();
  if (HasFatalFailure()) return;
  const std::string code = KeyOf(KeyKind::kGoodsCode).name;
  const std::string article = Text("扫查货号7371", Entry({{"spk\\spkc", "总条码"}}, "货号"));
  tarvin::GoodsModule& goods = globals->Goods();
  {
    round_trip::AnswerEveryBox boxes(*globals);
    int row = 0;
    const std::unique_ptr<tarvin::StockNavigatorWindow> opened = OpenStockNavigatorOn(code, row);
    ASSERT_NE(opened, nullptr) << U8(code);
    tarvin::StockNavigatorWindow& navigator = *opened;
    const rt::GridHandle list = navigator.库存总表.Grid();
    const rt::HWND sheet = navigator.明细表.Handle();
    ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet, 2, 2, "3"));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet, 2, 3, "30"));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet, 2, 5, article));
    navigator.SaveSheet();
    rt::test::ProcessPendingEvents();
    tarvin::StockSheetWindow editor(goods, {list, 1, true});
    ASSERT_TRUE(editor.Create(navigator.Handle()));
    editor.form.Show();
    rt::test::ProcessPendingEvents();
    editor.Save();
    rt::test::ProcessPendingEvents();
    editor.form.Destroy();
    navigator.form.Destroy();
    goods.CloseAllTables();
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"保存成功", "保存成功"}));
  }
  EXPECT_EQ(GoodsField(code, "总条码"), article);
  // Without the column's declared place, the sweep fails.
  EXPECT_TRUE(Tried(ExpectEveryDropSeen().places, "货号“扫查货号7371” → spk\\spkc.总条码"));
  ExpectEveryPlaceDeclaredAndFollowed();
}

// The marked employee alone in the shipped account set, her month's pay saved through the payroll
// window with its voucher: the set's list and the month's rows name her. Renamed through 花名册编辑,
// both follow, and the set keeps her from a delete, saying where she is and what to do.
TEST_F(MarkerWalks, PayrollMonthOfTheMarkedEmployee) {
  Walk();
  if (HasFatalFailure()) return;
  const std::string employee = Staff();
  PayTheMonthOf(employee);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Rows("gzk\\gzzt.edb", "姓名", employee), 1);
  // Without the set's or the month's holder, the sweep fails.
  const Dropped holders = ExpectEveryDropSeen().holders;
  EXPECT_TRUE(Tried(holders, "gzk\\gzzt.姓名"));
  EXPECT_TRUE(Tried(holders, "gzk\\gzjl.表头"));
  ExpectEveryPlaceDeclaredAndFollowed();
  if (HasFatalFailure()) return;
  const KeyRef renamed = RenamedEmployee();
  EXPECT_EQ(Rows("gzk\\gzzt.edb", "姓名", renamed.name), 1);
  // The month's rows: her name before the set's items.
  rt::TableFile months;
  ASSERT_TRUE(months.Open(rt::JoinPath(Context().payroll_folder, "gzjl.edb"),
                          tarvin::TablePassword(Context()).View()));
  const auto named = [&](const std::string& name) {
    return months.Count(rt::Selection(
        [&name](const rt::TableFile& row) { return row.ReadText("表头").starts_with(name + "&"); }));
  };
  EXPECT_EQ(named(renamed.name), 1);
  EXPECT_EQ(named(employee), 0);
  months.Close();
  const tarvin::KeyPathResult refused = DeleteThroughTheRoster(renamed);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message, "发现职工“" + renamed.name + "”在工资帐套“示例帐套”中，不能删除\n" +
                                 std::string(tarvin::kAccountSetWayForward))
      << U8(refused.message);
}

// The marked employee as a commission person (提成人管理) and as the associated person of the
// marked customer (业务附加管理), her sale counted by commission statistics. Renamed through
// 花名册编辑, her rows follow and the statistics find her sale under her new name; a delete is refused
// while each window keeps her, and goes once the owner has taken her out of both.
TEST_F(MarkerWalks, CommissionRunOfTheMarkedEmployee) {
  Walk();
  if (HasFatalFailure()) return;
  const std::string employee = Staff();
  const KeyRef customer = KeyOf(KeyKind::kCustomer);
  WithCommissionPeople([&](tarvin::CommissionPeopleWindow& window) {
    const std::vector<std::string> names = rt::test::ItemTexts(window.列表框1.Handle());
    const auto at = std::find(names.begin(), names.end(), employee);
    ASSERT_NE(at, names.end());
    window.列表框1.SetListIndex(static_cast<int>(at - names.begin()));
    window.AddPerson();
    AnswerStandardBox();  // 保存成功！
    window.SaveCommissionPeople();
  });
  if (HasFatalFailure()) return;
  Associate(customer.name, employee);
  if (HasFatalFailure()) return;
  EXPECT_EQ(CommissionRecordsOf(employee), 1);
  EXPECT_TRUE(Tried(ExpectEveryDropSeen().holders, "rsk\\tcyg.姓名"));
  ExpectEveryPlaceDeclaredAndFollowed();
  if (HasFatalFailure()) return;
  const KeyRef renamed = RenamedEmployee();
  EXPECT_EQ(Rows("rsk\\tcyg.edb", "姓名", renamed.name), 1);
  EXPECT_EQ(Rows("tck\\glyg.edb", "相关提成人", renamed.name), 1);
  EXPECT_EQ(CommissionRecordsOf(renamed.name), 1);
  EXPECT_EQ(CommissionRecordsOf(employee), 0);

  // Each window keeps her until the owner takes her out there.
  tarvin::KeyPathResult deleted = DeleteThroughTheRoster(renamed);
  EXPECT_EQ(deleted.message, "发现职工“" + renamed.name + "”是业务附加的相关提成人，不能删除\n" +
                                 std::string(tarvin::kAssociationPersonWayForward))
      << U8(deleted.message);
  WithAttachmentWindow([&](tarvin::BusinessAttachmentWindow& window) {
    const rt::GridHandle grid = window.关联表.Grid();
    for (int row = 1; row < rt::GridRowCount(grid); ++row)
      if (rt::GridCellText(grid, row, 1) == renamed.name) rt::GridMoveCursor(grid, row, 0);
    window.DeleteAssociation();
    AnswerStandardBox();  // 保存成功！
    window.SaveAssociations();
  });
  deleted = DeleteThroughTheRoster(renamed);
  EXPECT_EQ(deleted.message, "发现职工“" + renamed.name + "”是提成人，不能删除\n" +
                                 std::string(tarvin::kCommissionPersonWayForward))
      << U8(deleted.message);
  WithCommissionPeople([&](tarvin::CommissionPeopleWindow& window) {
    const rt::GridHandle grid = window.提成人表.Grid();
    for (int row = 1; row < rt::GridRowCount(grid); ++row)
      if (rt::GridCellText(grid, row, 0) == renamed.name) rt::GridMoveCursor(grid, row, 0);
    window.DeletePerson();
    AnswerStandardBox();  // 保存成功！
    window.SaveCommissionPeople();
  });
  deleted = DeleteThroughTheRoster(renamed);
  EXPECT_TRUE(deleted.done) << U8(deleted.message);
  // Her sale stays hers in the books: history keeps the name it last had.
  EXPECT_EQ(CommissionRecordsOf(renamed.name), 1);
}

}  // namespace
