#pragma once
// The voucher window on the fixture's unit: a chart with 现金 and 银行存款 (plain), 应付账款
// (three-column, details 甲公司 and 乙公司) and 管理费用 (multi-column, 工资 and 房租), the general-account
// list the shell keeps, the clock on 5 March 2024 and the accounting instance of the UI library started;
// message boxes are answered by the script and noted as text and icon.
#include <memory>

#include "accounting/chart_writers.h"
#include "accounting/vouchers/voucher_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "voucher_fixture.h"

namespace vouchers_test {

using W = tarvin::VoucherEntryWindow;

class VoucherWindowFixture : public VoucherFixture {
 protected:
  VoucherWindowFixture() {
    rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 5, 10, 30));
    context.operator_name = "张会计";
    const std::vector<std::vector<std::string>> chart = {{"现金", "真", "xj", "1001", "1"},
                                                         {"银行存款", "真", "yhck", "1002", "1"},
                                                         {"应付账款", "假", "yfzk", "2121", "2"},
                                                         {"管理费用", "真", "glfy", "5502", "3"},
                                                         {"营业费用", "真", "Yyfy", "5501", "1"}};
    MakeTable(rt::JoinPath(paths.unit, "zzkm.edb"), tarvin::GeneralAccountFields());
    // The chart as 一级科目编辑, the supplier window and 科目设置 save it.
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    context.general_accounts.clear();
    for (const auto& a : chart) {
      accounting_test::AddAccount(module, a[0], a[1], std::stoi(a[4]), a[2], a[3]);
      context.general_accounts.push_back(
          {a[0], a[1], a[2], std::to_string(context.general_accounts.size() + 1)});
    }
    MakeTable(rt::JoinPath(paths.unit, "slkm.edb"), tarvin::DetailAccountFields());
    for (const char* name : {"甲公司", "乙公司"}) accounting_test::AddDetail(module, "应付账款", name);
    MakeTable(rt::JoinPath(paths.unit, "dlkm.edb"), tarvin::MultiColumnDetailFields());
    for (const char* name : {"工资", "房租"}) accounting_test::AddDetail(module, "管理费用", name, true);
    accounting_ui.Start();
  }
  ~VoucherWindowFixture() override { rt::SetClockForTest(std::nullopt); }

  std::unique_ptr<W> Open(int boxes = 0) {
    Answer(boxes);
    auto window = std::make_unique<W>(accounting_ui, module);
    EXPECT_TRUE(window->Create());
    return window;
  }
  // Answers the next `boxes` boxes of the library, noting what each said.
  void Answer(int boxes, int answer = tarvin::ui::kAnswerConfirm) {
    for (int i = 0; i < boxes; ++i) {
      script.Expect(rt::ModalKind::kMessageLoop, [this, answer](const rt::ModalLoop&) -> std::optional<int> {
        tarvin::ui::MessageBoxState& box = *accounting_ui.Ui().message_boxes.back();
        texts_.push_back(box.label.SetText());
        if (answer == tarvin::ui::kAnswerCancel) {
          rt::PostMessageA(box.window, rt::WM_CLOSE, 0, 0);
        } else {
          const rt::RectF r = box.buttons[0]->GetRect();
          rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                          static_cast<int>(r.y + r.height / 2));
        }
        return std::nullopt;
      });
    }
  }
  const std::vector<std::string>& BoxTexts() const { return texts_; }

  // The user's steps: a general account from the full list, a detail account, an amount.
  static void PickAccount(W& w, int row, const std::string& account) {
    while (rt::GridRowCount(w.凭证表.Grid()) <= row) w.AppendVoucherLine();
    rt::GridMoveCursor(w.凭证表.Grid(), row, W::kAccount);
    w.OpenGeneralAccountList();
    w.科目列表框.SetListIndex(w.科目列表框.FindItem(account));
    w.TakePickedAccount();
  }
  static void PickDetail(W& w, int row, const std::string& detail) {
    while (rt::GridRowCount(w.凭证表.Grid()) <= row) w.AppendVoucherLine();
    rt::GridMoveCursor(w.凭证表.Grid(), row, W::kDetail);
    w.FillDetailAccountList();
    w.科目列表框.SetListIndex(w.科目列表框.FindItem(detail));
    w.TakePickedAccount();
  }
  static void Amount(W& w, int row, int column, const std::string& amount) {
    rt::GridMoveCursor(w.凭证表.Grid(), row, column);
    rt::GridSetCellText(w.凭证表.Grid(), row, column, amount);
    w.OnVoucherAmountEdited();
  }
  // 新建, then 现金 debit and 银行存款 credit of `amount` on rows 2 and 3, under number `number`.
  static void CashFromBank(W& w, const std::string& amount, const std::string& number) {
    w.NewVoucher();
    PickAccount(w, 2, "现金");
    Amount(w, 2, W::kDebit, amount);
    PickAccount(w, 3, "银行存款");
    Amount(w, 3, W::kCredit, amount);
    w.SetBoxText(4, number);
  }
  static std::string Cell(W& w, int row, int column) {
    return rt::GridCellText(w.凭证表.Grid(), row, column);
  }
  static std::vector<std::string> Items(rt::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
    return items;
  }

  tarvin::ui::AccountingUi accounting_ui;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};

 private:
  std::vector<std::string> texts_;
};

}  // namespace vouchers_test
