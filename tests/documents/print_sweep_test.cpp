// The print sweep of the business documents: documents of two sheets in turn (other party, figures,
// deposit, staff, points), each through a print path of the document window (账单打印, 执行订货 and
// the order's 结账, 交库验收, 申请退回, 重新提交, the warehouse's 审验驳回 and 开始入库, checkout's
// 打印单据 and 打印小票, the print after 结帐 (入库退货 too) and after a direct 执行 (报损, 报溢), the
// window's 小票 in every area, the reprint and 小票 from the query list of every type it stores, by turns),
// every path after every path. Each print of the report is built again under every 分页方式 × every
// [审核栏] 编号 × each 名称 the box shows: every parameter the layout declares must be the document's own
// (as stored, or as the window shows it), and no text the document before printed in its place may be
// anywhere on its pages. Receipts are read back line by line.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/money.h"
#include "documents/doc_queries.h"
#include "documents/printing/document_printing.h"
#include "documents/printing/document_report_texts.h"
#include "parties/party_tables.h"
#include "posting_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/report/value.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"

namespace {

using documents_test::March;
using tarvin::DocumentMode;
using tarvin::DocumentWindow;
namespace doc_button = tarvin::doc_button;

// How a document reaches the report.
enum class Path {
  kBillPrint,
  kTakeOrder,
  kHandToInspection,
  kCheckoutPrint,
  kCheckout,
  kDirectExecute,
  kReceipt,          // the window's 小票
  kCheckoutReceipt,  // checkout's 打印小票, then 结帐
  kOrderCheckout,    // 执行订货, then 结账 from 期内表格
  kReturnRequest,    // 交库验收, then 申请退回 from 待验表格
  kResubmission,     // 交库验收, 申请退回, then 重新提交 from 退回表格
  kRejection,        // the warehouse's 审验驳回 of a purchase handed over
  kStartStockIn,     // the warehouse's 开始入库 of a purchase handed over: checkout, 结帐
  kReprint           // executed (结帐 or 执行), opened again from the query list, 账单打印 and 小票
};

// The types each area's query list can open once executed, the reprint's types by turns: an order
// is stored under its own number by 结账 from 期内表格; a replenishment is never executed.
const std::map<DocumentMode, std::vector<int>> kReprintTypes = {
    {DocumentMode::kSales,
     {tarvin::doc_type::kWholesale, tarvin::doc_type::kRetail, tarvin::doc_type::kCustomerReturn,
      tarvin::doc_type::kCustomerOrder}},
    {DocumentMode::kPurchase, {tarvin::doc_type::kPurchase, tarvin::doc_type::kPurchaseOrder}},
    {DocumentMode::kStock,
     {tarvin::doc_type::kStockIn, tarvin::doc_type::kStockInReturn, tarvin::doc_type::kTransfer,
      tarvin::doc_type::kLoss, tarvin::doc_type::kOverflow}}};

struct PathCase {
  const char* name;
  DocumentMode mode;
  int type;  // the document type the path starts from
  Path path;
  bool handed_over = false;  // made in the purchase area and handed to the warehouse first
};

const PathCase kPaths[] = {
    {"账单打印", DocumentMode::kSales, tarvin::doc_type::kCustomerOrder, Path::kBillPrint},
    {"执行订货", DocumentMode::kSales, tarvin::doc_type::kCustomerOrder, Path::kTakeOrder},
    {"打印单据", DocumentMode::kSales, tarvin::doc_type::kWholesale, Path::kCheckoutPrint},
    {"结帐", DocumentMode::kSales, tarvin::doc_type::kWholesale, Path::kCheckout},
    {"小票", DocumentMode::kSales, tarvin::doc_type::kWholesale, Path::kReceipt},
    {"订单结账", DocumentMode::kSales, tarvin::doc_type::kCustomerOrder, Path::kOrderCheckout},
    {"打印小票", DocumentMode::kSales, tarvin::doc_type::kWholesale, Path::kCheckoutReceipt},
    {"查询重印", DocumentMode::kSales, tarvin::doc_type::kWholesale, Path::kReprint},
    {"采购账单打印", DocumentMode::kPurchase, tarvin::doc_type::kPurchaseOrder, Path::kBillPrint},
    {"采购执行订货", DocumentMode::kPurchase, tarvin::doc_type::kPurchaseOrder, Path::kTakeOrder},
    {"交库验收", DocumentMode::kPurchase, tarvin::doc_type::kPurchase, Path::kHandToInspection},
    {"申请退回", DocumentMode::kPurchase, tarvin::doc_type::kPurchase, Path::kReturnRequest},
    {"重新提交", DocumentMode::kPurchase, tarvin::doc_type::kPurchase, Path::kResubmission},
    {"采购结帐", DocumentMode::kPurchase, tarvin::doc_type::kPurchase, Path::kCheckout},
    {"采购小票", DocumentMode::kPurchase, tarvin::doc_type::kPurchase, Path::kReceipt},
    {"采购打印小票", DocumentMode::kPurchase, tarvin::doc_type::kPurchase, Path::kCheckoutReceipt},
    {"采购查询重印", DocumentMode::kPurchase, tarvin::doc_type::kPurchase, Path::kReprint},
    {"仓储账单打印", DocumentMode::kStock, tarvin::doc_type::kTransfer, Path::kBillPrint},
    {"执行调拨", DocumentMode::kStock, tarvin::doc_type::kTransfer, Path::kDirectExecute},
    {"入库结帐", DocumentMode::kStock, tarvin::doc_type::kStockIn, Path::kCheckout},
    {"审验驳回", DocumentMode::kStock, tarvin::doc_type::kPurchase, Path::kRejection, true},
    {"开始入库", DocumentMode::kStock, tarvin::doc_type::kPurchase, Path::kStartStockIn, true},
    {"仓储小票", DocumentMode::kStock, tarvin::doc_type::kTransfer, Path::kReceipt},
    {"入库打印小票", DocumentMode::kStock, tarvin::doc_type::kStockIn, Path::kCheckoutReceipt},
    {"入库退货结帐", DocumentMode::kStock, tarvin::doc_type::kStockInReturn, Path::kCheckout},
    {"报损执行", DocumentMode::kStock, tarvin::doc_type::kLoss, Path::kDirectExecute},
    {"报溢执行", DocumentMode::kStock, tarvin::doc_type::kOverflow, Path::kDirectExecute},
    {"仓储查询重印", DocumentMode::kStock, tarvin::doc_type::kStockIn, Path::kReprint},
};

const char* const kPagings[] = {"1", "2", "3"};
const char* const kAuditCodes[] = {"-1", "0", "1", "2", "3", "4", "5"};
// [审核栏] 名称: none (the box's own label) or one typed.
const char* const kAuditNames[] = {"", "会员卡"};

// The settings each print is built again under: every 分页方式 × 编号, and each 名称 where the box
// shows one ("-1" prints the word alone).
struct PrintSetting {
  const char *paging, *code, *name;
  std::string Key() const { return std::string(paging) + "/" + code + "/" + name; }
};
std::vector<PrintSetting> EveryPrintSetting() {
  std::vector<PrintSetting> settings;
  for (const char* paging : kPagings)
    for (const char* code : kAuditCodes)
      for (const char* name : kAuditNames)
        if (std::string_view(code) != "-1" || *name == '\0') settings.push_back({paging, code, name});
  return settings;
}
const std::vector<PrintSetting> kPrintSettings = EveryPrintSetting();

// A document's own values: what its party record holds and what is typed on it.
struct Sheet {
  std::string party, warehouse, staff, association, deposit, freight, remark;
  std::string card, level, region, phone;  // the points are read from her record
  std::string store;                       // the party of a document whose party is a warehouse
};

// A: a customer and a supplier of their own, another warehouse, staff and figures.
const Sheet kSalesA{"城北客户", "二号仓", "赵六", "城北客户", "66",      "7",
                    "甲备注",   "K004",   "普通", "东区",     "021-4444"};
const Sheet kSalesB{"张三服饰", "主仓库", "王五", "张三服饰", "150",        "12",
                    "乙备注",   "K001",   "金卡", "南区",     "13800000000"};
const Sheet kPurchaseA{"乙厂", "二号仓", "赵六", "", "66", "7", "甲备注", "", "", "", "021-2", "门店仓"};
const Sheet kPurchaseB{"甲厂", "主仓库", "王五", "", "150", "12", "乙备注", "", "", "", "021-1", "二号仓"};

class PrintSweepTest : public documents_test::PostingFixture {
 protected:
  PrintSweepTest() {
    documents_test::CustomerRecord a =
        documents_test::Customer("800004", "城北客户", "普通", "东区", "cbkh", 370, 43.5);
    a[4] = "XD250201t9";  // 上次单据号
    a[9] = "021-4444";    // 联系电话
    MakeCustomers({a});
    MakeAssociations("0.5", {{"张三服饰", "王五"}, {"城北客户", "赵六"}});
    SetStockQuantities("A001", {"100", "100", "100"});
    // Each document chooses its own warehouse.
    SetSetting("零售用户", "是否固定仓库", "否");
    SetSetting("采购用户", "是否固定仓库", "否");
    for (const std::string& area : {context.sales_folder, context.purchase_folder})
      EXPECT_TRUE(rt::WriteIniItem(rt::JoinPath(area, "zovo.ini"), "商品单据设置", "立即打印", "是"));
  }
  ~PrintSweepTest() override {
    for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
  }

  // The window of the mode, with line entry stood in for and every print of the report captured.
  DocumentWindow& OpenCaptured(DocumentMode mode) {
    DocumentWindow& w = Open(mode);
    tarvin::DocumentHooks& hooks = documents->Hooks();
    hooks.open_line_entry = [this](DocumentWindow& window) {
      tarvin::DocumentState& s = window.State();
      s.draft.SetContent(tarvin::SerializeDocLines({Line("A001", OnSheetA() ? 1 : 2)}));
      EXPECT_EQ(tarvin::WriteDraftTexts(s.setup.DraftTable(), "", window.正在编辑单据框.Text(),
                                        window.BuildDocHeaderText(), s.draft.Content()),
                tarvin::DraftWrite::kWritten);
      window.LineEntryClosed();
    };
    real_print_ = hooks.print_document;
    hooks.print_document = [this](DocumentWindow& window, const std::string& hint) { Capture(window, hint); };
    // The receipts print into files, and are read back from their printers.
    const std::string receipt = receipts_.File("receipt.pdf");
    documents->Printing().WindowPrinter().SetOutputFile(receipt);
    documents->Printing().CheckoutPrinter().SetOutputFile(receipt);
    const auto real_receipt = hooks.print_receipt;
    hooks.print_receipt = [this, real_receipt](DocumentWindow& window) {
      real_receipt(window);
      CaptureReceipt(documents->Printing().WindowPrinter().Pages(), WindowReceiptFields(window));
    };
    const auto real_checkout_receipt = hooks.print_checkout_receipt;
    hooks.print_checkout_receipt = [this, real_checkout_receipt](DocumentWindow& window,
                                                                 const tarvin::ReceiptAmounts& amounts) {
      real_checkout_receipt(window, amounts);
      CaptureReceipt(documents->Printing().CheckoutPrinter().Pages(), CheckoutReceiptFields());
    };
    EXPECT_TRUE(rt::WriteIniItem(documents->ModeSettingsPath(), "小票", "备注", "真"));
    return w;
  }

  // Types, chooses and drafts one document as its sheet says.
  void SweepMode(DocumentMode mode);

  void MakeDocument(DocumentWindow& w, int type, const Sheet& sheet) {
    current_sheet_type_ = type;
    const std::vector<std::string> types = rt::Split(State().setup.AllowedTypes(), "/");
    const auto at = std::find(types.begin(), types.end(), std::to_string(type));
    ASSERT_NE(at, types.end());
    ChooseType(static_cast<int>(at - types.begin()));
    ASSERT_EQ(State().identity.Type(), type);
    // A loss names no party: its party button is off.
    store_party_ = false;
    party_shown_ = w.HeaderCell(1, 1);
    if (type == tarvin::doc_type::kRetail) {
      // A retail sale takes its customer by quick code only.
      const std::map<std::string, std::string> quick_codes = {{"城北客户", "cbkh"}, {"张三服饰", "zsfs"}};
      party_shown_ = sheet.party;
      ASSERT_TRUE(rt::test::DoubleClickGridCell(w.基本表.Handle(), 1, 1));
      ASSERT_TRUE(w.单位快捷框.Visible());
      w.单位快捷框.SetText("");  // what the search before typed
      rt::test::Type(w.单位快捷框.Handle(), quick_codes.at(sheet.party));
      const int item = w.变动列表框.FindItem(party_shown_);
      ASSERT_GE(item, 0) << party_shown_;
      ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), item));
      ASSERT_EQ(w.HeaderCell(1, 1), party_shown_);
    } else if (w.单位按钮.Enabled()) {
      // The button shows the list, or hides one a stored document's opening left shown.
      rt::test::Click(w.单位按钮.Handle());
      if (!w.单位列表框.Visible() && !w.单位变仓库框.Visible()) rt::test::Click(w.单位按钮.Handle());
      // A replenishment's, a transfer's and an overflow's party is a warehouse, from the warehouse list.
      rt::ListBox& list = w.单位列表框.Visible() ? w.单位列表框 : w.单位变仓库框;
      ASSERT_TRUE(list.Visible());
      store_party_ = &list == &w.单位变仓库框;
      party_shown_ = store_party_ ? sheet.store : sheet.party;
      const int item = list.FindItem(party_shown_);
      ASSERT_GE(item, 0) << party_shown_;
      ASSERT_TRUE(rt::test::ChooseListItem(list.Handle(), item));
      ASSERT_EQ(w.HeaderCell(1, 1), party_shown_);
    }
    points_at_choice_ = StoredPoints(party_shown_);
    // An overflow's own warehouse is its party: its warehouse button is off.
    if (w.仓库按钮.Enabled()) {
      w.SetHeaderCell(2, 1, sheet.warehouse);
      State().choice.SetWarehouse(sheet.warehouse == "主仓库" ? "401" : "402");
    }
    warehouse_shown_ = w.HeaderCell(2, 1);
    w.SetHeaderCell(1, 3, sheet.staff);
    w.SetHeaderCell(2, 3, sheet.association);
    w.SetBottomCell(0, 5, sheet.freight);
    w.SetBottomCell(3, 1, sheet.remark);
    if (tarvin::IsOrderType(type)) {
      w.SetHeaderCell(1, 5, March(10).ToDateText());
      w.定金金额框.SetText(sheet.deposit);
    }
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), doc_button::kLines));
    ASSERT_TRUE(w.HasLines());
  }

  // Runs the document on screen through the path.
  void RunPath(DocumentWindow& w, Path path) {
    switch (path) {
      case Path::kBillPrint:
        hint_of_print_ = [&w] { return w.BottomCell(2, 1); };
        ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), doc_button::kPrint));
        return;
      case Path::kTakeOrder:
      case Path::kHandToInspection:
        hint_of_print_ = [&w] { return w.BottomCell(2, 1); };
        ExpectBox();  // 处理成功
        ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), doc_button::kWorkflow));
        return;
      case Path::kCheckoutPrint:
      case Path::kCheckout: {
        w.ExecuteDocument();
        const rt::HWND checkout = rt::test::FindForm("结账");
        ASSERT_NE(checkout, 0u);
        if (path == Path::kCheckoutPrint) {
          // The box reads its line ends back as "\n"; the window holds them as "\r\n".
          hint_of_print_ = [checkout] {
            std::string text;
            for (const char c : rt::test::ControlText(rt::FindControl(checkout, "正式提示信息框")))
              text += c == '\n' ? std::string("\r\n") : std::string(1, c);
            return text;
          };
          rt::test::Click(rt::FindControl(checkout, "按钮4"));
        }
        hint_of_print_ = [this, &w] { return StoredHint(w); };
        rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
        rt::test::ProcessPendingEvents();
        ASSERT_EQ(rt::test::FindForm("结账"), 0u) << "posted";
        return;
      }
      case Path::kDirectExecute:
        hint_of_print_ = [this, &w] { return StoredHint(w); };
        w.ExecuteDocument();
        return;
      case Path::kOrderCheckout: {
        const std::string number = w.正在编辑单据框.Text();
        RunPath(w, Path::kTakeOrder);
        OpenListed(w, w.期内表格, tarvin::doc_page::kOrders, number);
        RunPath(w, Path::kCheckout);
        return;
      }
      case Path::kReturnRequest:
      case Path::kResubmission: {
        const std::string number = w.正在编辑单据框.Text();
        RunPath(w, Path::kHandToInspection);
        OpenListed(w, w.待验表格, tarvin::doc_page::kInspection, number);
        ASSERT_EQ(w.单据工具条.ButtonCaption(doc_button::kWorkflow), "申请退回");
        rt::test::ExpectInputBox(script, "色差");
        RunPath(w, Path::kHandToInspection);
        if (path == Path::kReturnRequest) return;
        OpenListed(w, w.退回表格, tarvin::doc_page::kInspection, number);
        ASSERT_EQ(w.单据工具条.ButtonCaption(doc_button::kWorkflow), "重新提交");
        RunPath(w, Path::kHandToInspection);
        return;
      }
      case Path::kRejection:
        ASSERT_EQ(w.单据工具条.ButtonCaption(doc_button::kWorkflow), "审验驳回");
        rt::test::ExpectInputBox(script, "破损");
        RunPath(w, Path::kHandToInspection);
        return;
      case Path::kStartStockIn:
        ASSERT_EQ(w.单据工具条.ButtonCaption(doc_button::kExecute), "开始入库");
        RunPath(w, Path::kCheckout);
        return;
      case Path::kReceipt:
        ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), doc_button::kReceipt));
        return;
      case Path::kReprint: {
        const int type = State().identity.Type();
        executed_number_.clear();
        RunPath(w, tarvin::IsOrderType(type) ? Path::kOrderCheckout
                   : type == tarvin::doc_type::kLoss || type == tarvin::doc_type::kOverflow ||
                           type == tarvin::doc_type::kTransfer
                       ? Path::kDirectExecute
                       : Path::kCheckout);
        const int stored_type =
            tarvin::DocTypeNumberOf(tarvin::BuildDocTypeTable(), 2, executed_number_.substr(0, 2));
        ASSERT_NE(stored_type, 0) << executed_number_;
        OpenExecuted(w, stored_type, executed_number_);
        ASSERT_EQ(State().identity.Type(), stored_type);
        reprinted_ = true;
        RunPath(w, Path::kBillPrint);
        RunPath(w, Path::kReceipt);
        return;
      }
      case Path::kCheckoutReceipt: {
        w.ExecuteDocument();
        const rt::HWND checkout = rt::test::FindForm("结账");
        ASSERT_NE(checkout, 0u);
        rt::test::Click(rt::FindControl(checkout, "按钮3"));
        hint_of_print_ = [this, &w] { return StoredHint(w); };
        rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
        rt::test::ProcessPendingEvents();
        ASSERT_EQ(rt::test::FindForm("结账"), 0u) << "posted";
        return;
      }
    }
  }

  // Opens the document under `number` from a pending list, as a double click on its row does.
  void OpenListed(DocumentWindow& w, rt::GridControl& list, int page, const std::string& number) {
    const int shown = w.综合选择夹.CurrentTab();
    w.综合选择夹.SetCurrentTab(page);
    const rt::GridHandle grid = list.Grid();
    int row = 1;
    while (row < rt::GridRowCount(grid) && rt::GridCellText(grid, row, 1) != number) ++row;
    ASSERT_LT(row, rt::GridRowCount(grid)) << number;
    ASSERT_TRUE(rt::test::DoubleClickGridCell(list.Handle(), row, 1));
    ASSERT_EQ(w.正在编辑单据框.Text(), number);
    w.综合选择夹.SetCurrentTab(shown);  // back to the page the party list is on
  }

  // Opens the executed document `number` from the query list, as choosing and ticking its item does.
  void OpenExecuted(DocumentWindow& w, int type, const std::string& number) {
    const int listed = w.草稿类别选择框.FindItem(tarvin::DocTypeName(type));
    ASSERT_GE(listed, 0);
    w.草稿类别选择框.SetListIndex(listed);
    w.草稿类别选择框.SetTicked(listed, true);
    w.OnStoredTypeChecked();  // a type ticked before: its numbers read anew
    int item = 0;
    while (item < w.查询结果框.Count() && w.查询结果框.ItemText(item) != number) ++item;
    std::string listed_numbers;
    for (int i = 0; i < w.查询结果框.Count(); ++i) listed_numbers += w.查询结果框.ItemText(i) + " ";
    ASSERT_LT(item, w.查询结果框.Count()) << number << " in " << listed_numbers;
    // Chosen, then ticked: the tick opens it (a click would miss an item scrolled out of view).
    ASSERT_FALSE(w.查询结果框.Ticked(item));
    w.查询结果框.SetListIndex(item);
    w.查询结果框.SetTicked(item, true);
    ASSERT_EQ(w.正在编辑单据框.Text(), number);
  }

  // The executed record of the number the print after posting showed.
  std::optional<tarvin::ExecutedDocument> Executed() {
    return tarvin::ReadExecutedDocument(State().setup.YearHeaderTable(), "", executed_number_);
  }

  // The hint the posted document was stored with.
  std::string StoredHint(DocumentWindow& w) {
    executed_number_ = w.HeaderCell(0, 3);
    const std::optional<tarvin::ExecutedDocument> stored = Executed();
    EXPECT_TRUE(stored.has_value()) << w.HeaderCell(0, 3);
    return stored && stored->summary.size() > 3 ? stored->summary[3] : std::string();
  }

  // The customer's points as her record holds them now: a posting spends and earns them, and the
  // window may have read her record again before the print after it.
  std::string StoredPoints(const std::string& name) {
    namespace cf = tarvin::customer_field;
    rt::TableFile table;
    if (!table.Open(Customers(), "") || !table.First() ||
        !table.Find(rt::TableFilter().Equals(cf::k单位名称, rt::Value(name))))
      return {};
    return table.ReadText(cf::k积分);
  }

  // A receipt's lines by their label (the text before "："), as they must read: the party, level
  // and remark of the sheet, the goods row of the document's lines, the amounts as their boxes
  // show them (the window's own for its receipt, checkout's for checkout's).
  std::map<std::string, std::string> WindowReceiptFields(DocumentWindow& w) {
    std::map<std::string, std::string> e = ReceiptParty("名称", "级别");
    const std::pair<const char*, rt::EditBox*> amounts[] = {
        {"应收金额", &w.应收金额}, {"现收金额", &w.现收金额}, {"挂账金额", &w.挂账金额},
        {"赠送金额", &w.赠送金额}, {"卡抵金额", &w.储卡金额}, {"分抵金额", &w.积分金额}};
    for (const auto& [label, box] : amounts) e[label] = std::string(label) + "：" + box->Text() + "元";
    if (reprinted_) {
      // A reprint's boxes: the checkout amounts its record stored.
      const std::optional<tarvin::ExecutedDocument> stored = Executed();
      EXPECT_TRUE(stored.has_value());
      rt::EditBox* const stored_order[] = {&w.应收金额, &w.现收金额, &w.挂账金额,
                                           &w.储卡金额, &w.积分金额, &w.赠送金额};
      for (std::size_t i = 0; stored && i < stored->amounts.size() && i < std::size(stored_order); ++i)
        EXPECT_EQ(stored_order[i]->Text(), stored->amounts[i]) << "stored amount " << i;
    } else {
      // A new document's boxes: the total due and in cash, nothing paid otherwise.
      EXPECT_EQ(w.应收金额.Text(), OnSheetA() ? "50" : "100");
      for (rt::EditBox* box : {&w.挂账金额, &w.赠送金额, &w.储卡金额, &w.积分金额})
        EXPECT_EQ(box->Text(), "");
    }
    e["衬衫/L"] = "衬衫/L";
    return e;
  }
  std::map<std::string, std::string> CheckoutReceiptFields() {
    std::map<std::string, std::string> e = ReceiptParty("单位名称", "客户级别");
    const rt::HWND checkout = rt::test::FindForm("结账");
    const auto box = [checkout](const char* name) {
      return rt::test::ControlText(rt::FindControl(checkout, name));
    };
    const std::pair<const char*, const char*> amounts[] = {
        {"应收金额", "结账应收金额"}, {"现收金额", "结账现收金额"}, {"挂账金额", "结账挂账金额"},
        {"赠送金额", "结账赠送金额"}, {"卡抵金额", "结账储卡金额"}, {"分抵金额", "结账积分金额"}};
    for (const auto& [label, name] : amounts) e[label] = std::string(label) + "：" + box(name) + "元";
    e["衬衫"] = "衬衫";
    return e;
  }
  std::map<std::string, std::string> ReceiptParty(const std::string& party_label,
                                                  const std::string& level_label) {
    const Sheet& sheet = *current_;
    const bool sales = State().setup.Mode() == DocumentMode::kSales;
    return {{party_label, party_label + "：" + party_shown_},
            {level_label, level_label + "：" + (sales ? sheet.level : std::string())},
            {"备注", "备注：" + sheet.remark}};
  }

  // One receipt: A's lines are kept; B's must each read as expected, its goods row with B's
  // quantity, and none of A's lines that differ may be on it.
  void CaptureReceipt(const rt::print::Document& pages, const std::map<std::string, std::string>& expected) {
    ++prints_;
    ASSERT_FALSE(pages.pages.empty());
    const rt::print::Page& page = pages.pages[0];
    std::map<std::string, std::string> printed;
    for (const rt::print::TextItem* item : report_test::TextsOf(page)) {
      const std::size_t colon = item->text.find("：");
      if (colon != std::string::npos) printed[item->text.substr(0, colon)] = item->text;
    }
    receipt_current_ = printed;
    if (!checking_) return;
    for (const auto& [label, text] : expected) {
      if (label.rfind("衬衫", 0) == 0) {
        const rt::print::TextItem* row = report_test::FindText(page, text);
        ASSERT_NE(row, nullptr) << report_test::AllTexts(page);
        const std::vector<std::string> cells = report_test::RowOf(page, *row);
        const std::string own = OnSheetA() ? "1" : "2", other = OnSheetA() ? "2" : "1";
        EXPECT_NE(std::find(cells.begin(), cells.end(), own), cells.end()) << "its own quantity";
        EXPECT_EQ(std::find(cells.begin(), cells.end(), other), cells.end()) << "the other's quantity";
        continue;
      }
      EXPECT_EQ(report_test::CountText(page, text), 1) << text << "\n" << report_test::AllTexts(page);
    }
    for (const auto& [label, text] : receipt_previous_) {
      const auto own = expected.find(label);
      if (own != expected.end() && own->second != text)
        EXPECT_EQ(report_test::FindText(page, text), nullptr) << "the document before's " << text;
    }
  }

  // What each parameter of the report must read for the document on screen: its sheet's values,
  // its number, caption and labels as shown, and the hint of the print.
  std::map<std::string, std::string> Expected(DocumentWindow& w, const Sheet& sheet, std::string_view code,
                                              std::string_view audit_name, const std::string& hint) {
    const int type = State().identity.Type();
    std::map<std::string, std::string> e;
    e["标题"] = context.shop_name + w.Caption();
    e["参数1"] = context.axis_captions.vertical;
    e["参数2"] = context.axis_captions.horizontal;
    e["客户名"] = w.HeaderCell(1, 0) + party_shown_;
    e["仓库名"] = w.HeaderCell(2, 0) + warehouse_shown_;
    e["制单名"] = "制单：" + context.operator_name;
    e["编号"] = "编号：" + w.HeaderCell(0, 3);
    e["日期"] = "开单日期：2025年03月01日";
    e["经手人"] = "经手人：" + sheet.staff;
    const std::string deposit = tarvin::IsOrderType(current_sheet_type_) ? sheet.deposit : "";
    // The stored document keeps an empty association as one space, and its reload shows that.
    const std::string association = reprinted_ && sheet.association.empty() ? " " : sheet.association;
    const std::map<std::string_view, std::pair<std::string, std::string>> audit = {
        {"0", {"附加：", association}},  {"1", {"订金：", deposit}},
        {"2", {"卡号：", sheet.card}},   {"3", {"级别：", sheet.level}},
        {"4", {"区域：", sheet.region}}, {"5", {"积分：", points_at_choice_}}};
    // A 名称 renames the label of a cell's box; "-1" is the word alone whatever it is.
    if (const auto box = audit.find(code); box != audit.end())
      e["审核人"] =
          (audit_name.empty() ? box->second.first : std::string(audit_name) + "：") + box->second.second;
    else
      e["审核人"] = "审核：";
    e["电话"] = type >= 1 && type <= 9 ? "电话：" + (store_party_ ? std::string() : sheet.phone) : "";
    const tarvin::FooterTexts footer = tarvin::FooterTextsForType(type, sheet.freight, deposit);
    e["送货车"] = footer.vehicle;
    e["收货人"] = footer.receiver;
    e["运费"] = footer.charge;
    e["对账信息"] = hint;
    e["单位信息"] =
        tarvin::UserInfoText(State().setup.Mode(), tarvin::kDefaultUserFlags, tarvin::kDefaultUserNames);
    if (reprinted_) ExpectStoredFields(w, e, code, audit_name);
    return e;
  }

  // A reprint's fields are its stored document's: party, warehouse, number, people, a sale's phone,
  // freight, an order's deposit and the association, each as the executed record holds it.
  void ExpectStoredFields(DocumentWindow& w, std::map<std::string, std::string>& e, std::string_view code,
                          std::string_view audit_name) {
    const std::optional<tarvin::ExecutedDocument> stored = Executed();
    ASSERT_TRUE(stored.has_value()) << executed_number_;
    const auto item = [&stored](std::size_t n) {
      return n < stored->summary.size() ? stored->summary[n] : std::string();
    };
    e["客户名"] = w.HeaderCell(1, 0) + stored->party;
    e["仓库名"] = w.HeaderCell(2, 0) + stored->warehouse;
    e["编号"] = "编号：" + executed_number_;
    e["经手人"] = "经手人：" + item(0);
    e["制单名"] = "制单：" + item(1);
    // A purchase's record keeps no phone: its reprint shows the supplier's, as her record holds it.
    if (!e["电话"].empty() && State().setup.Mode() == DocumentMode::kSales) e["电话"] = "电话：" + item(4);
    const std::string deposit = tarvin::CentsTextOf(stored->deposit);
    e["运费"] = tarvin::FooterTextsForType(State().identity.Type(), tarvin::CentsTextOf(stored->freight),
                                           tarvin::IsOrderType(State().identity.Type()) ? deposit : "")
                    .charge;
    const auto label = [audit_name](const char* own) {
      return audit_name.empty() ? std::string(own) : std::string(audit_name) + "：";
    };
    if (code == "0") e["审核人"] = label("附加：") + item(8);
    if (code == "1" && tarvin::IsOrderType(State().identity.Type())) e["审核人"] = label("订金：") + deposit;
  }

  // One print of the path: the real print under every layout and audit box, each build read back.
  void Capture(DocumentWindow& w, const std::string& hint) {
    ++prints_;
    const std::string zovo = documents->ModeSettingsPath();
    const std::string hint_expected = hint_of_print_ ? hint_of_print_() : std::string();
    for (const PrintSetting& setting : kPrintSettings) {
      const char *paging = setting.paging, *code = setting.code, *name = setting.name;
      SCOPED_TRACE("print " + std::to_string(prints_) + " 分页方式 " + paging + " 编号 " + code + " 名称 " +
                   name);
      ASSERT_TRUE(rt::WriteIniItems(
          zovo, {{"商品单据设置", "分页方式", paging}, {"审核栏", "编号", code}, {"审核栏", "名称", name}}));
      const std::size_t before = rt::print::PreviewWindows().size();
      real_print_(w, hint);
      ASSERT_EQ(rt::print::PreviewWindows().size(), before + 1);
      const rt::HWND preview = rt::print::PreviewWindows().back();
      const rt::print::Document* pages = rt::print::PreviewDocument(preview);
      ASSERT_NE(pages, nullptr);
      const rt::report::ReportDefinition& built = documents->Printing().Report().Report().Definition();
      std::map<std::string, std::string> printed;
      for (const rt::report::ParameterDef& parameter : built.Parameters)
        printed[parameter.Name] =
            parameter.Current.IsNull() ? std::string() : rt::report::PlainText(parameter.Current);
      const std::string key = setting.Key();
      for (const auto& [field, text] : printed) current_texts_[key][field].insert(text);
      if (checking_) CheckPrint(w, *pages, printed, previous_texts_[key], paging, code, name, hint_expected);
      rt::DestroyWindow(preview);
    }
  }

  void CheckPrint(DocumentWindow& w, const rt::print::Document& pages,
                  const std::map<std::string, std::string>& printed,
                  std::map<std::string, std::set<std::string>>& previous, const char* paging,
                  const char* code, const char* audit_name, const std::string& hint) {
    const std::map<std::string, std::string> expected = Expected(w, *current_, code, audit_name, hint);
    const std::string_view layout = tarvin::DocumentLayoutText(tarvin::LayoutForPaging(paging));
    for (const auto& [name, text] : printed) {
      // Set by the template's own script, or declared and never set.
      if (name == "SumParam" || name == "附件数") continue;
      const auto want = expected.find(name);
      if (want == expected.end()) {
        ADD_FAILURE() << "the sweep has no value for the printed field " << name;
        continue;
      }
      // The points are hers as chosen, or as the posting before the print left them.
      const bool points_now = name == "审核人" && std::string_view(code) == "5" &&
                              State().setup.Mode() == DocumentMode::kSales &&
                              text == (*audit_name ? std::string(audit_name) + "：" : std::string("积分：")) +
                                          StoredPoints(current_->party);
      if (!points_now) EXPECT_EQ(text, want->second) << name;
      const bool boxed = layout.find("\"[#" + name + "#]\"") != std::string_view::npos;
      const auto on_pages = [&pages](const std::string& t) {
        for (const rt::print::Page& page : pages.pages)
          if (report_test::FindText(page, t)) return true;
        return false;
      };
      if (boxed && !text.empty()) EXPECT_TRUE(on_pages(text)) << name << ": " << text;
      for (const std::string& left : previous[name])
        if (left != want->second && !left.empty())
          EXPECT_FALSE(on_pages(left)) << name << " shows the document before's " << left;
    }
  }

  std::function<void(DocumentWindow&, const std::string&)> real_print_;
  testing_support::TempFolder receipts_;
  // What each document printed, by print setting: the one before's is what the current
  // one's prints must not show.
  using PrintedTexts = std::map<std::string, std::map<std::string, std::set<std::string>>>;
  PrintedTexts previous_texts_, current_texts_;
  std::map<std::string, std::string> receipt_previous_, receipt_current_;
  std::function<std::string()> hint_of_print_;
  const Sheet* current_ = nullptr;  // the values of the document being made
  bool checking_ = false;           // a document was printed before it
  bool OnSheetA() const { return current_ == &kSalesA || current_ == &kPurchaseA; }
  std::string points_at_choice_;  // the party's points when the document chose her
  bool store_party_ = false;
  std::string party_shown_, warehouse_shown_;  // as chosen (a warehouse's own, or the sheet's)
  bool reprinted_ = false;                     // the document on screen was opened from the query list
  std::string executed_number_;                // the number the print after posting showed
  int current_sheet_type_ = 0;  // the type the document was made as (an order executes as a sale)
  int prints_ = 0;
};

// Path numbers 0 … k-1 in an order whose neighbours are every ordered pair once (a de Bruijn
// sequence of order 2, closed), so k² + 1 documents meet every pair of paths.
std::vector<int> EveryPairInTurn(int k) {
  std::vector<int> order, a(3, 0);
  std::function<void(int, int)> build = [&](int t, int p) {
    if (t > 2) {
      if (2 % p == 0)
        for (int j = 1; j <= p; ++j) order.push_back(a[j]);
      return;
    }
    a[t] = a[t - p];
    build(t + 1, p);
    for (int j = a[t - p] + 1; j < k; ++j) {
      a[t] = j;
      build(t + 1, t);
    }
  };
  build(1, 1);
  order.push_back(order.front());
  return order;
}

// Documents of the two sheets in turn, each through a path, in one window: every path follows
// every path once, so whatever a print, execution or checkout left is there when the next prints.
void PrintSweepTest::SweepMode(DocumentMode mode) {
  const bool sales = mode == DocumentMode::kSales;
  std::vector<const PathCase*> paths;
  for (const PathCase& path : kPaths)
    if (path.mode == mode) paths.push_back(&path);
  const std::vector<int> order = EveryPairInTurn(static_cast<int>(paths.size()));
  ASSERT_EQ(order.size(), paths.size() * paths.size() + 1);
  const auto sheet_of = [sales](std::size_t n) {
    return n % 2 == 0 ? (sales ? &kSalesA : &kPurchaseA) : (sales ? &kSalesB : &kPurchaseB);
  };
  // The purchases the warehouse acts on are made out and handed over in the purchase area first.
  std::map<std::size_t, std::string> handed_over;
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (!paths[static_cast<std::size_t>(order[n])]->handed_over) continue;
    if (handed_over.empty()) OpenCaptured(DocumentMode::kPurchase);
    current_ = sheet_of(n);
    MakeDocument(*window, tarvin::doc_type::kPurchase, *current_);
    handed_over[n] = window->正在编辑单据框.Text();
    RunPath(*window, Path::kHandToInspection);
    ASSERT_FALSE(HasFailure());
  }
  current_texts_.clear();
  OpenCaptured(mode);
  DocumentWindow& w = *window;
  std::size_t reprints = 0;
  std::set<int> reprinted_types;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const PathCase& path = *paths[static_cast<std::size_t>(order[n])];
    SCOPED_TRACE((n > 0 ? std::string(paths[static_cast<std::size_t>(order[n - 1])]->name) : std::string()) +
                 " then " + path.name);
    checking_ = n > 0;
    current_ = sheet_of(n);
    previous_texts_ = std::move(current_texts_);
    current_texts_.clear();
    receipt_previous_ = std::move(receipt_current_);
    receipt_current_.clear();
    prints_ = 0;
    reprinted_ = false;
    if (path.handed_over) {
      current_sheet_type_ = path.type;
      store_party_ = false;
      party_shown_ = current_->party;
      warehouse_shown_ = current_->warehouse;
      points_at_choice_.clear();
      OpenListed(w, w.待验表格, tarvin::doc_page::kInspection, handed_over[n]);
    } else if (path.path == Path::kReprint) {
      const std::vector<int>& types = kReprintTypes.at(mode);
      MakeDocument(w, types[reprints % types.size()], *current_);
      if (checking_) reprinted_types.insert(current_sheet_type_);
      ++reprints;
    } else {
      MakeDocument(w, path.type, *current_);
    }
    RunPath(w, path.path);
    EXPECT_GT(prints_, 0) << path.name << " printed";
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(surprises.empty());
  }
  const std::vector<int>& types = kReprintTypes.at(mode);
  EXPECT_EQ(reprinted_types, std::set<int>(types.begin(), types.end()))
      << "every stored type reprinted, checked";
}

TEST_F(PrintSweepTest, EverySalesPrintShowsTheDocumentsOwnFields) { SweepMode(DocumentMode::kSales); }

TEST_F(PrintSweepTest, EveryPurchasePrintShowsTheDocumentsOwnFields) { SweepMode(DocumentMode::kPurchase); }

TEST_F(PrintSweepTest, EveryStockPrintShowsTheDocumentsOwnFields) { SweepMode(DocumentMode::kStock); }

}  // namespace
