#include "accounting/vouchers/voucher_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "support/look_table.h"
#include "support/refused_writes.h"
#include "support/typed_inputs.h"
#include "voucher_window_fixture.h"

namespace {

using tarvin::VoucherKey;
using tarvin::VoucherLineRecord;
using vouchers_test::MultiColumn;
using vouchers_test::Plain;
using vouchers_test::W;

class VoucherWindowTest : public vouchers_test::VoucherWindowFixture {
 protected:
  std::vector<std::vector<double>> Keys() { return Rows(paths.vouchers, {"年", "月", "号", "行次"}); }

  // The window on a new voucher of 9 from 银行存款 to 现金, ready to save.
  auto NewCashVoucher() {
    auto w = Open();
    w->NewVoucher();
    PickAccount(*w, 2, "现金");
    Amount(*w, 2, W::kDebit, "9");
    PickAccount(*w, 3, "银行存款");
    Amount(*w, 3, W::kCredit, "9");
    return w;
  }
};

TEST_F(VoucherWindowTest, OpensOnTheMonthsLatestVoucherAndProposesTheNextNumber) {
  Store({2024, 3, 1}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});
  Store({2024, 3, 2}, {Plain(1, "现金", 6, 0), Plain(2, "银行存款", 0, 6)});
  Store({2024, 3, 4}, {Plain(1, "现金", 7, 0), Plain(2, "银行存款", 0, 7)});
  Store({2024, 2, 9}, {Plain(1, "现金", 8, 0), Plain(2, "银行存款", 0, 8)});
  auto w = Open();
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_EQ(w->BoxText(4), "4");
  EXPECT_EQ(Cell(*w, 2, W::kDebit), "7");
  w->NewVoucher();
  EXPECT_EQ(w->BoxText(4), "5");
  EXPECT_EQ(rt::GridRowCount(w->凭证表.Grid()), 2);
  // A month without vouchers: an empty grid, and 新建 proposes 1.
  w->月份列表.CurrentRow(4);
  w->SelectVoucherMonth(4);
  EXPECT_TRUE(w->Numbers().empty());
  w->NewVoucher();
  EXPECT_EQ(w->BoxText(4), "1");
  EXPECT_TRUE(BoxTexts().empty());
}

// A 第号 typed below the month's highest is listed last; 新建 still proposes the one after the
// highest, not after the last listed (which the month holds already).
TEST_F(VoucherWindowTest, NewProposesTheNumberAfterTheHighestAfterALowerTypedOne) {
  Store({2024, 3, 1}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});
  Store({2024, 3, 4}, {Plain(1, "现金", 7, 0), Plain(2, "银行存款", 0, 7)});
  auto w = NewCashVoucher();
  EXPECT_EQ(w->BoxText(4), "5");
  w->SetBoxText(4, "3");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功"}));
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1", "4", "3"}));
  w->NewVoucher();
  EXPECT_EQ(w->BoxText(4), "5");
}

TEST_F(VoucherWindowTest, AHeaderLineSumsItsDetailsAndCountsOnce) {
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "应付账款");
  EXPECT_EQ(Cell(*w, 2, W::kColour), "真");
  EXPECT_EQ(rt::GridCellTextColour(w->凭证表.Grid(), 2, W::kDebit), tarvin::kHeaderLineColour);
  // Under a header without details only a detail account can be chosen.
  rt::GridMoveCursor(w->凭证表.Grid(), 2, W::kAccount);
  w->AppendVoucherLine();
  w->跟随框.SetText("y");
  w->FilterAccountsByQuickCode();
  w->OpenGeneralAccountList();
  EXPECT_FALSE(w->科目列表框.Visible());
  PickDetail(*w, 3, "甲公司");
  Amount(*w, 3, W::kDebit, "100");
  PickDetail(*w, 4, "乙公司");
  Amount(*w, 4, W::kDebit, "50");
  PickAccount(*w, 5, "现金");
  Amount(*w, 5, W::kCredit, "150");
  // A detail line takes its account and direction from the line above, whichever it is.
  EXPECT_EQ(Cell(*w, 4, W::kPostingAccount), "应付账款");
  EXPECT_EQ(Cell(*w, 4, W::kDirection), "假");
  EXPECT_TRUE(rt::GridCellTicked(w->凭证表.Grid(), 4, W::kSystemMade));
  EXPECT_FALSE(rt::GridCellTicked(w->凭证表.Grid(), 2, W::kSystemMade));
  EXPECT_TRUE(w->ComputeVoucherTotals());
  EXPECT_EQ(Cell(*w, 2, W::kDebit), "150");
  EXPECT_EQ(rt::GridCellText(w->合计表.Grid(), 0, 1), "150");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功"}));
  EXPECT_EQ(Keys(), (std::vector<std::vector<double>>{
                        {2024, 3, 1, 1}, {2024, 3, 1, 2}, {2024, 3, 1, 3}, {2024, 3, 1, 4}}));
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1"}));
}

TEST_F(VoucherWindowTest, PickedAccountsSetTheLineKindColourAndAUniqueRowNumber) {
  auto w = Open();
  w->NewVoucher();
  const rt::GridHandle grid = w->凭证表.Grid();
  PickAccount(*w, 2, "现金");
  PickAccount(*w, 3, "管理费用");
  EXPECT_EQ(Cell(*w, 2, W::kColour), "假");
  EXPECT_EQ(rt::GridCellTextColour(grid, 2, W::kDebit), tarvin::kPlainLineColour);
  EXPECT_EQ(Cell(*w, 3, W::kColour), "真假");
  EXPECT_EQ(rt::GridCellTextColour(grid, 3, W::kCredit), tarvin::kMultiColumnLineColour);
  EXPECT_FALSE(Cell(*w, 3, W::kAllocation).empty());
  // A detail under a multi-column line turns that line into a header without allocation.
  PickDetail(*w, 4, "房租");
  EXPECT_EQ(Cell(*w, 3, W::kColour), "真");
  EXPECT_EQ(rt::GridCellTextColour(grid, 3, W::kDebit), tarvin::kHeaderLineColour);
  EXPECT_EQ(Cell(*w, 3, W::kAllocation), "");
  EXPECT_EQ(Cell(*w, 4, W::kColour), "假");
  EXPECT_EQ(Cell(*w, 4, W::kPostingAccount), "管理费用");
  // After a deleted line the rows move up but keep their 行次; a pick on a row whose own number
  // is taken takes the next after the largest.
  EXPECT_EQ((std::vector<std::string>{Cell(*w, 2, W::kRowNumber), Cell(*w, 3, W::kRowNumber),
                                      Cell(*w, 4, W::kRowNumber)}),
            (std::vector<std::string>{"1", "2", "3"}));
  rt::GridMoveCursor(grid, 2, W::kSummary);
  w->DeleteVoucherLine();
  PickAccount(*w, 4, "现金");
  EXPECT_EQ(Cell(*w, 4, W::kRowNumber), "4");
  PickAccount(*w, 5, "银行存款");
  EXPECT_EQ(Cell(*w, 5, W::kRowNumber), "5");
  PickAccount(*w, 2, "银行存款");
  EXPECT_EQ(Cell(*w, 2, W::kRowNumber), "1");
}

TEST_F(VoucherWindowTest, QuickCodesAreByteprefixesCaseAsTyped) {
  auto w = Open();
  w->NewVoucher();
  w->AppendVoucherLine();
  w->跟随框.SetText("y");
  w->FilterAccountsByQuickCode();
  EXPECT_EQ(Items(w->科目列表框), (std::vector<std::string>{"银行存款", "应付账款"}));
  EXPECT_EQ(Items(w->方向列表框), (std::vector<std::string>{"真", "假"}));
  w->跟随框.SetText("Y");
  w->FilterAccountsByQuickCode();
  EXPECT_EQ(Items(w->科目列表框), (std::vector<std::string>{"营业费用"}));
  w->跟随框.SetText("");
  w->FilterAccountsByQuickCode();
  EXPECT_EQ(Items(w->科目列表框), (std::vector<std::string>{"营业费用"}));  // the last list stays
}

TEST_F(VoucherWindowTest, ADifferenceAboveTheToleranceIsShownAndCopied) {
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "现金");
  PickAccount(*w, 3, "银行存款");
  Amount(*w, 3, W::kCredit, "100");
  Amount(*w, 2, W::kDebit, "100.00");
  EXPECT_TRUE(w->ComputeVoucherTotals());
  Amount(*w, 2, W::kDebit, "100.01");
  Answer(1);
  EXPECT_FALSE(w->ComputeVoucherTotals());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"借贷相差0.01,已复制到剪贴板"}));
  EXPECT_EQ(rt::GetClipboardText(), "0.01");
}

TEST_F(VoucherWindowTest, LayoutOfA792PixelGridAndTheBoxesSteps) {
  auto w = Open();
  ASSERT_EQ(w->凭证表.Width(), 792);
  ASSERT_EQ(w->凭证表.Left(), 16);
  EXPECT_EQ(w->GeneralListWidth(), 118);
  EXPECT_EQ(w->AccountColumnLeft(), 222);
  EXPECT_EQ(w->DetailListWidth(), 205);
  EXPECT_EQ(rt::GridColumnWidth(w->凭证表.Grid(), W::kAccount), 118);
  EXPECT_EQ(rt::GridColumnWidth(w->凭证表.Grid(), W::kPostingAccount), 0);
  EXPECT_EQ(w->保存.Left(), w->form.ClientWidth() - 390);
  EXPECT_EQ(w->设置.Left(), w->form.ClientWidth() - 390 + 5 * 62);
  EXPECT_EQ(w->合计表.Top(), w->凭证表.Top() + w->凭证表.Height());
  w->NewVoucher();
  PickAccount(*w, 2, "应付账款");
  rt::GridMoveCursor(w->凭证表.Grid(), 3 - 1 + 1, W::kDetail);
  w->AppendVoucherLine();
  rt::GridMoveCursor(w->凭证表.Grid(), 3, W::kDetail);
  w->ActOnVoucherCell(rt::GridRowHeight(w->凭证表.Grid(), 0) * 3);
  EXPECT_EQ(w->科目列表框.Left(), 340);
  EXPECT_EQ(w->科目列表框.Width(), 205);
  EXPECT_EQ(Items(w->科目列表框), (std::vector<std::string>{"甲公司", "乙公司"}));
  // Arrows stop at the first and the last line.
  rt::GridMoveCursor(w->凭证表.Grid(), 2, W::kAccount);
  w->OnFollowBoxKey(38);
  EXPECT_EQ(rt::GridCursorRow(w->凭证表.Grid()), 2);
  rt::GridMoveCursor(w->凭证表.Grid(), 3, W::kAccount);
  w->OnFollowBoxKey(40);
  EXPECT_EQ(rt::GridCursorRow(w->凭证表.Grid()), 3);
  w->OnFollowBoxKey(37);
  EXPECT_EQ(rt::GridCursorColumn(w->凭证表.Grid()), W::kSummary);
  // The wheel: the day stops at 31, the year has no cap.
  w->EditBox(3);
  w->StepEditedBox(40);
  EXPECT_EQ(w->BoxText(3), "31");
  w->EditBox(1);
  w->StepEditedBox(100);
  EXPECT_EQ(w->BoxText(1), "2124");
}

TEST_F(VoucherWindowTest, RefusalsOfSaveAndModifyChangeNothing) {
  Store({2023, 3, 1}, {Plain(1, "现金", 1, 0), Plain(2, "银行存款", 0, 1)});
  Store({2024, 3, 1}, {Plain(1, "现金", 2, 0), Plain(2, "银行存款", 0, 2)});
  Store({2024, 3, 2}, {Plain(1, "现金", 3, 0), Plain(2, "银行存款", 0, 3)});
  struct Case {
    std::string name;
    std::function<void(W&)> act;
    std::vector<std::string> boxes;
  };
  const auto new_voucher = [](W& w, const std::string& number) { CashFromBank(w, "9", number); };
  const Case cases[] = {
      {"empty number",
       [&](W& w) {
         new_voucher(w, "");
         w.SaveNewVoucher();
       },
       {"请填写凭证号码"}},
      {"number 0",
       [&](W& w) {
         new_voucher(w, "0");
         w.SaveNewVoucher();
       },
       {"请填写凭证号码"}},
      {"number 2.5",
       [&](W& w) {
         new_voucher(w, "2.5");
         w.SaveNewVoucher();
       },
       {"凭证号：请输入整数"}},
      {"number used",
       [&](W& w) {
         new_voucher(w, "1");
         w.SaveNewVoucher();
       },
       {"编号重复，请修改"}},
      {"maker box changed",
       [&](W& w) {
         new_voucher(w, "7");
         w.电子制单框.SetText("李出纳");
         w.SaveNewVoucher();
       },
       {"不能修改他人制作的凭证\n请以制单人登录后修改"}},
      {"unbalanced",
       [&](W& w) {
         new_voucher(w, "7");
         Amount(w, 3, W::kCredit, "8");
         w.SaveNewVoucher();
       },
       {"借贷相差1,已复制到剪贴板", "借贷不相等，请修改,有明细科目时必须符合规则"}},
      {"amount without account",
       [&](W& w) {
         new_voucher(w, "7");
         w.AppendVoucherLine();
         rt::GridSetCellText(w.凭证表.Grid(), 4, W::kDebit, "5");
         rt::GridSetCellText(w.凭证表.Grid(), 4, W::kCredit, "5");
         w.SaveNewVoucher();
       },
       {"第3行有金额但没有选择科目"}},
      {"year typed as letters",
       [&](W& w) {
         new_voucher(w, "7");
         w.SetBoxText(1, "abc");
         w.SaveNewVoucher();
       },
       {"年：年份须为四位数字（1900－9999），请重新输入"}},
      {"day 45",
       [&](W& w) {
         new_voucher(w, "7");
         w.SetBoxText(3, "45");
         w.SaveNewVoucher();
       },
       {"日：日期不是该月的实际日期，请重新输入"}},
      {"day 0",
       [&](W& w) {
         new_voucher(w, "7");
         w.SetBoxText(3, "0");
         w.SaveNewVoucher();
       },
       {"日：日期不是该月的实际日期，请重新输入"}},
      {"attachments as words",
       [&](W& w) {
         new_voucher(w, "7");
         w.SetBoxText(5, "两张");
         w.SaveNewVoucher();
       },
       {"附件：请输入整数"}},
      {"an amount that is no figure",
       [&](W& w) {
         new_voucher(w, "7");
         Amount(w, 3, W::kCredit, "9元");
         w.SaveNewVoucher();
       },
       {"第2行贷方金额：金额格式错误，请重新输入"}},
      {"an amount below the cent",
       [&](W& w) {
         new_voucher(w, "7");
         Amount(w, 2, W::kDebit, "9.005");
         w.SaveNewVoucher();
       },
       {"第1行借方金额：金额最多两位小数，请重新输入"}},
      {"renumbered onto a used number",
       [&](W& w) {
         w.SetBoxText(4, "1");
         w.ModifyVoucher();
       },
       {"编号重复，请修改"}},
      {"year box moved onto a used key",
       [&](W& w) {
         w.SetBoxText(1, "2023");
         w.SetBoxText(4, "1");
         w.ModifyVoucher();
       },
       {"编号重复，请修改"}},
      // Stored under another maker, the operator's own voucher would be his no longer: neither he
      // nor anyone could change or delete it when that name is nobody's.
      // 删除 asks first; a 修改 with no line left is no delete.
      {"every line removed, then 修改",
       [&](W& w) {
         rt::GridSetRowCount(w.凭证表.Grid(), W::kFirstRow);
         w.ModifyVoucher();
       },
       {}},
      {"maker box of the shown voucher changed, then 修改",
       [&](W& w) {
         w.电子制单框.SetText("李出纳");
         w.ModifyVoucher();
       },
       {"不能修改他人制作的凭证\n请以制单人登录后修改"}},
      {"maker box of the shown voucher changed, then 保存 under a new number",
       [&](W& w) {
         w.电子制单框.SetText("李出纳");
         w.SetBoxText(4, "7");
         w.SaveNewVoucher();
       },
       {"不能修改他人制作的凭证\n请以制单人登录后修改"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Open();
    ASSERT_EQ(w->BoxText(4), "2");  // voucher 2 is shown
    const std::string before = Bytes(paths.vouchers);
    const std::size_t seen = BoxTexts().size();
    Answer(static_cast<int>(c.boxes.size()));
    c.act(*w);
    const std::vector<std::string>& texts = BoxTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(seen), texts.end()),
              c.boxes);
    EXPECT_EQ(Bytes(paths.vouchers), before);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherWindowTest, TypedBoxesAndAmountsAreStoredAsTheFiguresTheyShow) {
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "现金");
  Amount(*w, 2, W::kDebit, "1,200");
  PickAccount(*w, 3, "银行存款");
  Amount(*w, 3, W::kCredit, "￥1200.00");
  w->SetBoxText(1, "２０２４");
  w->SetBoxText(3, " 29 ");
  w->SetBoxText(5, "2");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功"}));
  EXPECT_EQ(Rows(paths.vouchers, {"年", "月", "日", "号", "借方金额", "贷方金额", "附件"}),
            (std::vector<std::vector<double>>{{2024, 3, 29, 1, 1200, 0, 2}, {2024, 3, 29, 1, 0, 1200, 2}}));
}

// A row copied from a sheet ("100⇥200") pasted into an amount cell books its first cell, never the
// two run together as 100,200.
TEST_F(VoucherWindowTest, APastedRowOfCellsBooksItsFirstCell) {
  auto w = Open();
  w->NewVoucher();
  w->form.Show();
  const rt::GridHandle grid = w->凭证表.Grid();
  PickAccount(*w, 2, "现金");
  PickAccount(*w, 3, "银行存款");
  for (const auto& [row, column] : {std::pair{2, W::kDebit}, std::pair{3, W::kCredit}}) {
    ASSERT_TRUE(rt::test::ClickGridCell(grid, row, column));
    rt::test::KeyPress(grid, rt::VK_F1 + 1);
    rt::test::SetClipboardUtf8("100\t200");
    rt::test::KeyPress(grid, 'V', rt::MK_CONTROL);
    rt::test::KeyPress(grid, rt::VK_RETURN);
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Cell(*w, row, column), "100");
  }
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功"}));
  EXPECT_EQ(Rows(paths.vouchers, {"借方金额", "贷方金额"}),
            (std::vector<std::vector<double>>{{100, 0}, {0, 100}}));
}

// The rights window takes names of up to 20 bytes, the width of every 制单: such a maker finds
// himself in his voucher's lines and may modify it.
TEST_F(VoucherWindowTest, AMakerWhoseNameFillsTheMakerFieldModifiesHisOwnVoucher) {
  const std::string name = "张" + std::string(18, 'k');
  ASSERT_EQ(name.size(), 20u);
  context.operator_name = name;
  auto w = Open();
  CashFromBank(*w, "50", "7");
  Answer(1);
  w->SaveNewVoucher();
  rt::TableFile vouchers;
  ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, vouchers));
  ASSERT_TRUE(vouchers.Goto(vouchers.RecordCount()));
  EXPECT_EQ(vouchers.ReadText("制单"), name);
  vouchers.Close();
  Amount(*w, 2, W::kDebit, "60");
  Amount(*w, 3, W::kCredit, "60");
  Answer(1);
  w->ModifyVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功", "修改成功"}));
  EXPECT_EQ(Rows(paths.vouchers, {"号", "借方金额", "贷方金额"}),
            (std::vector<std::vector<double>>{{7, 60, 0}, {7, 0, 60}}));
}

// 删除 with one of the voucher table and its two copies refusing writes: one box names that table,
// and none of the three changes.
TEST_F(VoucherWindowTest, ADeleteATableRefusesNamesThatTableAndDeletesNothing) {
  Store({2024, 3, 1}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});
  context.operator_name = "张会计";  // Plain's maker
  for (const std::string* table : {&paths.vouchers, &paths.year_copy, &paths.month_copy}) {
    SCOPED_TRACE(rt::GbkToUtf8(*table));
    auto w = Open();
    w->凭证号列表.CurrentRow(1);
    w->ShowVoucher(1);
    const auto all = [this] {
      return Bytes(paths.vouchers) + "|" + Bytes(paths.year_copy) + "|" + Bytes(paths.month_copy);
    };
    const std::string before = all();
    ASSERT_FALSE(Bytes(*table).empty());
    const std::size_t said = BoxTexts().size();
    Answer(2);
    {
      const testing_support::RefusedWrites refused(rt::ToOsPath(*table));
      w->DeleteVoucher();
    }
    ASSERT_EQ(BoxTexts().size(), said + 2);
    const std::string& text = BoxTexts().back();
    EXPECT_EQ(text.rfind("无法写入 " + tarvin::ShownFileName(*table) + "（", 0), 0u) << rt::GbkToUtf8(text);
    EXPECT_EQ(all(), before);
  }
}

// A voucher of another maker is refused with its way forward; its maker logged in, as the way says,
// the same 修改 and 删除 go through.
TEST_F(VoucherWindowTest, AnotherMakersVoucherIsModifiedOnceItsMakerIsLoggedIn) {
  Store({2024, 3, 1}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});
  Store({2024, 3, 2}, {Plain(1, "现金", 7, 0), Plain(2, "银行存款", 0, 7)});
  const std::string before = Bytes(paths.vouchers);
  context.operator_name = "李出纳";
  for (const bool maker : {false, true}) {
    if (maker) context.operator_name = "张会计";  // Plain's maker
    auto w = Open();
    w->凭证号列表.CurrentRow(1);
    w->ShowVoucher(1);
    Amount(*w, 2, W::kDebit, "6");
    Amount(*w, 3, W::kCredit, "6");
    Answer(1);
    w->ModifyVoucher();
    EXPECT_EQ(BoxTexts().back(), maker ? "修改成功" : "不能修改他人制作的凭证\n请以制单人登录后修改");
    w->凭证号列表.CurrentRow(2);
    w->ShowVoucher(2);
    Answer(maker ? 2 : 1);
    w->DeleteVoucher();
    EXPECT_EQ(BoxTexts().back(), maker ? "删除成功！" : "凭证删除权属于填制人\n请以制单人登录后删除");
    if (!maker) EXPECT_EQ(Bytes(paths.vouchers), before);
  }
  EXPECT_EQ(Rows(paths.vouchers, {"号", "借方金额", "贷方金额"}),
            (std::vector<std::vector<double>>{{1, 6, 0}, {1, 0, 6}}));
}

// A voucher an older build stored below the cent shows its lines and totals as their cents, and a
// 修改 stores what it shows.
TEST_F(VoucherWindowTest, AVoucherStoredBelowTheCentShowsAndIsSavedAsItsCents) {
  Store({2024, 3, 1},
        {Plain(1, "现金", 33.333, 0), Plain(2, "现金", 66.667, 0), Plain(3, "银行存款", 0, 100)});
  auto w = Open();
  EXPECT_EQ(Cell(*w, 2, W::kDebit), "33.33");
  EXPECT_EQ(Cell(*w, 3, W::kDebit), "66.67");
  EXPECT_EQ(rt::GridCellText(w->合计表.Grid(), 0, 1), "100");
  Answer(1);
  w->ModifyVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"修改成功"}));
  EXPECT_EQ(Rows(paths.vouchers, {"号", "借方金额", "贷方金额"}),
            (std::vector<std::vector<double>>{{1, 33.33, 0}, {1, 66.67, 0}, {1, 0, 100}}));
}

// A longer name, stored before the rights window checked it, is refused with the reason at the
// save, never cut into another name.
TEST_F(VoucherWindowTest, AMakerWhoseOlderNameIsLongerThanTheMakerFieldIsRefusedWithTheReason) {
  context.operator_name = "欧阳司马诸葛上官令狐张";
  auto w = Open();
  CashFromBank(*w, "50", "7");
  const std::string before = Bytes(paths.vouchers);
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"制单不能超过20个字节，请修改"}));
  EXPECT_EQ(Bytes(paths.vouchers), before);
}

TEST_F(VoucherWindowTest, NumberAndAttachmentsAreWholeNumbersWithinAnInt) {
  // Past 2147483647 both were once stored as -2147483648 with 保存成功.
  int next = 7;
  for (const int box : {4, 5}) {
    for (const testing_support::TypedInput& input : testing_support::kTypedInputs) {
      SCOPED_TRACE(std::string(box == 4 ? "凭证号 " : "附件 ") + input.text);
      auto w = NewCashVoucher();
      const int number = next++;
      w->SetBoxText(4, std::to_string(number));
      w->SetBoxText(box, input.text);
      const std::string before = Bytes(paths.vouchers);
      const std::size_t seen = BoxTexts().size();
      Answer(1);
      w->SaveNewVoucher();
      ASSERT_EQ(BoxTexts().size(), seen + 1);
      const std::string said = BoxTexts().back();
      if (!input.whole) {
        EXPECT_EQ(said.rfind(box == 4 ? "凭证号：" : "附件：", 0), 0u) << said;
        EXPECT_EQ(Bytes(paths.vouchers), before);
        continue;
      }
      // "１，２００" reads as the number "1,200" took already.
      if (box == 4 && said == "编号重复，请修改") {
        EXPECT_EQ(std::string(input.text), "１，２００");
        continue;
      }
      EXPECT_EQ(said, "保存成功");
      const std::vector<std::vector<double>> rows = Rows(paths.vouchers, {"号", "附件"});
      const double stored_number = box == 4 ? *input.whole : number;
      const double stored_attachments = box == 5 ? *input.whole : 0;
      EXPECT_EQ(std::count(rows.begin(), rows.end(), std::vector<double>{stored_number, stored_attachments}),
                2);
    }
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherWindowTest, ATypedNumberLeavesRoomForTheNextOne) {
  struct Case {
    const char* typed;
    std::string said;
  };
  const Case cases[] = {
      {"99999999", "保存成功"},
      {"100000000", "凭证号：请输入1到99999999之间的整数"},
      {"2147483647", "凭证号：请输入1到99999999之间的整数"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto w = NewCashVoucher();
    w->SetBoxText(4, c.typed);
    const std::string before = Bytes(paths.vouchers);
    Answer(1);
    w->SaveNewVoucher();
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), c.said);
    if (c.said != "保存成功") EXPECT_EQ(Bytes(paths.vouchers), before);
  }
  auto w = Open();
  w->NewVoucher();
  EXPECT_EQ(w->BoxText(4), "100000000");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherWindowTest, FindShowsTheTypedNumberAndKeepsTheShownVoucherOtherwise) {
  Store({2024, 3, 2}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});
  Store({2024, 3, 12}, {Plain(1, "现金", 7, 0), Plain(2, "银行存款", 0, 7)});
  struct Case {
    const char* typed;
    const char* shown;  // number box afterwards
  };
  // Each case starts from voucher 12 on screen.
  for (const Case& c : {Case{"2", "2"}, Case{" 2 ", "2"}, Case{"02", "2"}, Case{"２", "2"}, Case{"3", "12"},
                        Case{"1", "12"}, Case{"", "12"}, Case{"二", "12"}}) {
    SCOPED_TRACE(c.typed);
    auto w = Open();
    w->查询编辑框.SetText(c.typed);
    w->FindVoucherNumber();
    EXPECT_EQ(w->BoxText(4), c.shown);
    EXPECT_EQ(Cell(*w, 2, W::kDebit), std::string(c.shown) == "2" ? "5" : "7");
  }
  EXPECT_TRUE(BoxTexts().empty());
}

// The number list holds the month it was built for; a retyped year saves into another one.
TEST_F(VoucherWindowTest, AVoucherMovedToAnotherYearLeavesTheListedMonth) {
  Store({2024, 3, 1}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});
  auto w = NewCashVoucher();
  w->SetBoxText(1, "2023");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts().back(), "保存成功");
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1"}));
  // Changed back into the listed year it is listed; moved out again it leaves, voucher 1 stays.
  struct Step {
    const char* year;
    std::vector<std::string> listed;
  };
  for (const Step& step : {Step{"2024", {"1", "2"}}, Step{"2023", {"1"}}, Step{"2024", {"1", "2"}}}) {
    SCOPED_TRACE(step.year);
    w->SetBoxText(1, step.year);
    Answer(1);
    w->ModifyVoucher();
    EXPECT_EQ(BoxTexts().back(), "修改成功");
    EXPECT_EQ(w->Numbers(), step.listed);
  }
  EXPECT_EQ(Keys(), (std::vector<std::vector<double>>{
                        {2024, 3, 1, 1}, {2024, 3, 1, 2}, {2024, 3, 2, 1}, {2024, 3, 2, 2}}));
  w->NewVoucher();
  EXPECT_EQ(w->BoxText(4), "3");
}

TEST_F(VoucherWindowTest, AMonthNumberedToTheFieldsEndProposesNoNumberButKeepsItsVouchersEditable) {
  Store({2024, 3, 2147483647}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});  // older data
  auto w = Open();
  EXPECT_EQ(w->BoxText(4), "2147483647");
  // The shown voucher keeps its own number.
  Amount(*w, 2, W::kDebit, "6");
  Amount(*w, 3, W::kCredit, "6");
  Answer(1);
  w->ModifyVoucher();
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "修改成功");
  EXPECT_EQ(Rows(paths.vouchers, {"号", "借方金额"}),
            (std::vector<std::vector<double>>{{2147483647, 6}, {2147483647, 0}}));
  Answer(1);
  w->NewVoucher();
  EXPECT_EQ(w->BoxText(4), "");
  EXPECT_EQ(BoxTexts().back(), "本月凭证号已达上限，无法再编号");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherWindowTest, ARefusedBoxKeepsTheFocusAndAMonthOfAnUnreadableYearIsNotListed) {
  Store({2024, 3, 1}, {Plain(1, "现金", 1, 0), Plain(2, "银行存款", 0, 1)});
  auto w = Open();
  w->SetBoxText(1, "24年");
  Answer(1);
  w->月份列表.CurrentRow(4);
  w->SelectVoucherMonth(4);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"年：年份须为四位数字（1900－9999），请重新输入"}));
  EXPECT_TRUE(w->编辑框1.Visible());  // laid over the year box, for the year to be typed again
  // The lists stay on the month they were built for.
  EXPECT_EQ(w->ChosenMonth(), 3);
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1"}));
}

// The allocation rows in ftk belong to the voucher on screen.
TEST_F(VoucherWindowTest, ARefusedNewVouchersSplitNeverReachesAStoredVoucher) {
  Store({2024, 3, 1}, {MultiColumn(1, 100), Plain(2, "现金", 0, 100)});  // all of it on 房租
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "管理费用");
  Amount(*w, 2, W::kDebit, "100");
  Prepare("管理费用", {2024, 3, 2}, 1, 100, 0);  // the new voucher's split: all on 工资
  PickAccount(*w, 3, "现金");
  Amount(*w, 3, W::kCredit, "90");
  Answer(2);
  w->SaveNewVoucher();
  // Refused, the voucher stays on screen with its split.
  EXPECT_TRUE(rt::FileExists(paths.WorkingAllocation("管理费用")));
  // Shown again, voucher 1 must be split again before a modify; its own split stays.
  w->凭证号列表.CurrentRow(1);
  w->ShowVoucher(1);
  Answer(1);
  w->ModifyVoucher();
  const std::vector<std::string>& texts = BoxTexts();
  EXPECT_EQ(texts.back(), "发现多栏科目没有分摊，请分摊以后再保存1");
  EXPECT_EQ(Rows(Allocation(), {"号", "行次", "工资", "房租"}),
            (std::vector<std::vector<double>>{{1, 1, 0, 100}}));
  // Another voucher shown, or 新建, drops what was prepared for the one before.
  Prepare("管理费用", {2024, 3, 1}, 1, 100, 0);
  w->ShowVoucher(1);
  EXPECT_FALSE(rt::FileExists(paths.WorkingAllocation("管理费用")));
  EXPECT_TRUE(surprises.empty());
}

// Lines deleted above a header, then its detail picked again: the detail is numbered below its
// header, never above it, so shown again it stands under the header and the voucher stays the
// operator's to change. A voucher an older build stored with its detail numbered first is no
// system-made one either.
TEST_F(VoucherWindowTest, ADetailPickedAgainStaysUnderItsHeader) {
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "现金");
  PickAccount(*w, 3, "银行存款");
  PickAccount(*w, 4, "应付账款");
  PickDetail(*w, 5, "甲公司");
  Amount(*w, 5, W::kDebit, "100");
  for (int deleted = 0; deleted < 2; ++deleted) {
    rt::GridMoveCursor(w->凭证表.Grid(), 2, W::kSummary);
    w->DeleteVoucherLine();
  }
  PickDetail(*w, 3, "乙公司");
  PickAccount(*w, 4, "现金");
  Amount(*w, 4, W::kCredit, "100");
  EXPECT_EQ((std::vector<std::string>{Cell(*w, 2, W::kRowNumber), Cell(*w, 3, W::kRowNumber),
                                      Cell(*w, 4, W::kRowNumber)}),
            (std::vector<std::string>{"3", "4", "5"}));
  Answer(1);
  w->SaveNewVoucher();
  w->凭证号列表.CurrentRow(1);
  w->ShowVoucher(1);
  EXPECT_EQ(
      (std::vector<std::string>{Cell(*w, 2, W::kAccount), Cell(*w, 3, W::kDetail), Cell(*w, 4, W::kAccount)}),
      (std::vector<std::string>{"应付账款", "乙公司", "现金"}));
  EXPECT_FALSE(w->SystemMadeShown());
  Answer(1);
  w->ModifyVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功", "修改成功"}));

  // The lines in the grid's order, the detail numbered 1 by an older build's pick.
  VoucherLineRecord header = Plain(2, "应付账款", 0, 0);
  header.颜色 = "真";
  VoucherLineRecord detail = Plain(1, "", 100, 0);
  detail.颜色 = "假";
  detail.核算科目 = "应付账款";
  detail.明细科目 = "甲公司";
  detail.系统生成 = true;  // as the pick ticks it
  Store({2024, 3, 2}, {header, detail, Plain(3, "现金", 0, 100)});
  auto again = Open();
  again->凭证号列表.CurrentRow(2);
  again->ShowVoucher(2);
  EXPECT_FALSE(again->SystemMadeShown());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherWindowTest, ADetailLineWithoutItsHeaderIsRefused) {
  const struct {
    const char* what;
    std::function<void(W&)> break_header;
    const char* message;
  } cases[] = {
      {"header deleted",
       [](W& w) {
         rt::GridMoveCursor(w.凭证表.Grid(), 2, W::kSummary);
         w.DeleteVoucherLine();
       },
       "第1行明细科目没有对应的总账科目，请修改"},
      {"header made a plain account", [](W& w) { PickAccount(w, 2, "银行存款"); },
       "第2行明细科目没有对应的总账科目，请修改"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Open();
    w->NewVoucher();
    PickAccount(*w, 2, "应付账款");
    PickDetail(*w, 3, "甲公司");
    Amount(*w, 3, W::kDebit, "100");
    PickAccount(*w, 4, "现金");
    Amount(*w, 4, W::kCredit, "100");
    c.break_header(*w);
    const std::size_t seen = BoxTexts().size();
    Answer(1);
    w->SaveNewVoucher();
    EXPECT_EQ(
        std::vector<std::string>(BoxTexts().begin() + static_cast<std::ptrdiff_t>(seen), BoxTexts().end()),
        std::vector<std::string>{c.message});
    EXPECT_TRUE(Keys().empty());
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherWindowTest, ACreditOnAMultiColumnAccountSavesItsNegativeSplit) {
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "现金");
  Amount(*w, 2, W::kDebit, "100");
  PickAccount(*w, 3, "管理费用");
  Amount(*w, 3, W::kCredit, "100");
  Prepare("管理费用", {2024, 3, 1}, 2, -100, 0);  // the allocation window splits −100
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功"}));
  EXPECT_EQ(Rows(Allocation(), {"号", "行次", "工资", "房租"}),
            (std::vector<std::vector<double>>{{1, 2, -100, 0}}));
}

TEST_F(VoucherWindowTest, AStoredVouchersStateDecidesWhoMayWriteIt) {
  VoucherLineRecord posted = Plain(1, "现金", 4, 0);
  posted.系统生成 = true;
  Store({2024, 3, 1}, {posted, Plain(2, "银行存款", 0, 4)});
  // A card receipt's voucher names the operator who took the money, here another one.
  VoucherLineRecord card = Plain(1, "现金", 5, 0);
  card.制单 = "李出纳";
  VoucherLineRecord card_credit = Plain(2, "银行存款", 0, 5);
  card_credit.制单 = "李出纳";
  Store({2024, 3, 2}, {card, card_credit});
  const std::string before = Bytes(paths.vouchers);

  auto w = Open();
  w->凭证号列表.CurrentRow(1);
  w->ShowVoucher(1);
  ASSERT_TRUE(w->SystemMadeShown());
  // Unticking the cell or retyping the maker does not end the state.
  rt::GridSetCellLogical(w->凭证表.Grid(), 2, W::kSystemMade, false);
  w->SetBoxText(4, "9");
  Answer(5);
  w->SaveNewVoucher();
  w->ModifyVoucher();
  w->DeleteVoucher();
  w->AppendVoucherLine();
  rt::GridMoveCursor(w->凭证表.Grid(), 2, W::kSummary);
  w->DeleteVoucherLine();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"该凭证为系统自动生成，不能修改", "该凭证为系统自动生成，不能修改",
                                      "该凭证为系统自动生成，不能删除", "该凭证为系统自动生成，不能修改",
                                      "该凭证为系统自动生成，不能修改"}));
  EXPECT_EQ(rt::GridRowCount(w->凭证表.Grid()), 4);

  // A card voucher passes that test and meets the maker's, whatever the maker box says.
  w->凭证号列表.CurrentRow(2);
  w->ShowVoucher(2);
  EXPECT_FALSE(w->SystemMadeShown());
  w->电子制单框.SetText("张会计");
  Answer(2);
  w->ModifyVoucher();
  w->DeleteVoucher();
  const std::vector<std::string>& texts = BoxTexts();
  EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
            (std::vector<std::string>{"不能修改他人制作的凭证\n请以制单人登录后修改",
                                      "凭证删除权属于填制人\n请以制单人登录后删除"}));
  EXPECT_EQ(Bytes(paths.vouchers), before);
  // 新建 ends the state.
  w->NewVoucher();
  EXPECT_FALSE(w->SystemMadeShown());
}

TEST_F(VoucherWindowTest, DeleteTakesTheShownVoucherWhateverNumberIsTyped) {
  Store({2024, 3, 1}, {Plain(1, "现金", 1, 0), Plain(2, "银行存款", 0, 1)});
  Store({2024, 3, 2}, {Plain(1, "现金", 2, 0), Plain(2, "银行存款", 0, 2)});
  auto w = Open();
  w->凭证号列表.CurrentRow(1);
  w->ShowVoucher(1);
  w->SetBoxText(4, "2");
  Answer(2);
  w->DeleteVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"将要删除1号凭证，请确认。", "删除成功！"}));
  EXPECT_EQ(Keys(), (std::vector<std::vector<double>>{{2024, 3, 2, 1}, {2024, 3, 2, 2}}));
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"2"}));
  EXPECT_EQ(w->BoxText(4), "2");
  // Closing the confirmation keeps the voucher; deleting the last one prepares number 1.
  Answer(1, tarvin::ui::kAnswerCancel);
  w->DeleteVoucher();
  EXPECT_EQ(Keys().size(), 2u);
  Answer(2);
  w->DeleteVoucher();
  EXPECT_TRUE(Keys().empty());
  EXPECT_TRUE(w->Numbers().empty());
  EXPECT_EQ(w->BoxText(4), "1");
}

// A voucher saved under another year was never listed: deleting it leaves the listed voucher of
// the same number in the list, where it can still be shown.
TEST_F(VoucherWindowTest, DeletingAVoucherOfAnotherYearKeepsTheListedOneOfItsNumber) {
  Store({2024, 3, 1}, {Plain(1, "现金", 1, 0), Plain(2, "银行存款", 0, 1)});
  Store({2024, 3, 2}, {Plain(1, "现金", 2, 0), Plain(2, "银行存款", 0, 2)});
  auto w = Open();
  w->凭证号列表.CurrentRow(2);
  w->ShowVoucher(2);
  w->SetBoxText(1, "2023");
  Answer(1);
  w->SaveNewVoucher();
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功"}));
  Answer(2);
  w->DeleteVoucher();
  EXPECT_EQ(BoxTexts().back(), "删除成功！");
  EXPECT_EQ(Keys(), (std::vector<std::vector<double>>{
                        {2024, 3, 1, 1}, {2024, 3, 1, 2}, {2024, 3, 2, 1}, {2024, 3, 2, 2}}));
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1", "2"}));
  w->凭证号列表.CurrentRow(2);
  w->ShowVoucher(2);
  EXPECT_EQ(Cell(*w, 2, W::kDebit), "2");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherWindowTest, RenumberingAMultiColumnVoucherMovesItsAllocationRows) {
  Store({2024, 3, 3}, {MultiColumn(1, 100), Plain(2, "现金", 0, 100)});
  auto w = Open();
  ASSERT_EQ(w->BoxText(4), "3");
  Prepare("管理费用", {2024, 3, 3}, 1, 30, 70);
  w->SetBoxText(4, "6");
  Answer(1);
  w->ModifyVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"修改成功"}));
  EXPECT_EQ(Keys(), (std::vector<std::vector<double>>{{2024, 3, 6, 1}, {2024, 3, 6, 2}}));
  EXPECT_EQ(Rows(Allocation(), {"号", "行次", "工资", "房租"}),
            (std::vector<std::vector<double>>{{6, 1, 30, 70}}));
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"6"}));
}

}  // namespace

namespace vouchers_test {
namespace {

// 编辑框1 lies over the box whose value is typed: Tab on the window never reaches the box beneath,
// where a number typed would be saved without ever showing; a box uncovered again is reached.
TEST_F(VoucherWindowTest, TabNeverReachesTheBoxTheOverlayLiesOver) {
  auto w = Open();
  tarvin::ui::UiEditBox* boxes[] = {&w->年框, &w->月框, &w->日框, &w->号框, &w->附件框};
  for (int index = 1; index <= 5; ++index) {
    w->EditBox(index);
    rt::SetFocus(w->Handle());
    bool reached_another = false;
    for (int i = 0; i < 24; ++i) {
      rt::test::KeyPress(w->Handle(), rt::VK_TAB);
      EXPECT_FALSE(boxes[index - 1]->HasFocus()) << index << ", Tab " << i + 1;
      for (int other = 0; other < 5; ++other)
        reached_another |= other != index - 1 && boxes[other]->HasFocus();
    }
    EXPECT_TRUE(reached_another) << index;
  }
}

}  // namespace
}  // namespace vouchers_test

namespace {

// The tiles are drawn by the window and take no focus from a cell still being typed into: 保存 and
// 修改 store what the cell shows, as the toolbar commands of other windows do.
TEST_F(VoucherWindowTest, TheTilesTakeTheTextStillBeingTypedIntoACell) {
  auto w = Open();
  w->form.Show();
  const rt::HWND grid = w->凭证表.Handle();
  const auto type_without_enter = [&](int row, int column, const std::string& text) {
    ASSERT_TRUE(rt::test::ClickGridCell(grid, row, column));
    rt::test::TypeText(grid, text);
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(rt::test::GridIsEditing(grid));
  };
  const auto click = [&](tarvin::ui::IconTile& tile) {
    rt::test::Mouse(w->form.Handle(), rt::test::MouseAction::kClick, static_cast<int>(tile.Left() + 10),
                    static_cast<int>(tile.Top() + 10));
    rt::test::ProcessPendingEvents();
  };
  w->NewVoucher();
  PickAccount(*w, 2, "现金");
  Amount(*w, 2, W::kDebit, "9");
  PickAccount(*w, 3, "银行存款");
  type_without_enter(3, W::kCredit, "9");
  Answer(1);
  click(w->保存);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存成功"});
  EXPECT_EQ(Rows(paths.vouchers, {"借方金额", "贷方金额"}),
            (std::vector<std::vector<double>>{{9, 0}, {0, 9}}));
  // A summary typed into the stored voucher is what 修改 stores, not the one before it.
  type_without_enter(2, W::kSummary, "abc");
  Answer(1);
  click(w->修改);
  EXPECT_EQ(BoxTexts().back(), "修改成功");
  rt::TableFile vouchers;
  ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, vouchers));
  ASSERT_TRUE(vouchers.First());
  EXPECT_EQ(vouchers.ReadText("摘要"), "abc");
  EXPECT_FALSE(rt::test::GridIsEditing(grid));
}

// The window's table of looks: the title white 黑体 22 at alpha 200 over the banner; the grid's two
// header rows blue, 系统生成 a tick column and the allocation mark a picture column; each line's
// amounts in its kind's colour (假 black, 真 blue, 真假 purple).
TEST_F(VoucherWindowTest, TheTitleAndGridLookAsTheirTableRowsSay) {
  const auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "现金");
  PickAccount(*w, 3, "管理费用");
  PickAccount(*w, 4, "应付账款");
  using look_table::Look;
  using look_table::Part;
  const std::vector<look_table::LookRow> rows = {
      {Part::kLabel, "  Tarvin软件电子凭证", Look::kTextColour, look_table::At(0xFFFFFF, 200)},
      {Part::kLabel, "  Tarvin软件电子凭证", Look::kFontSize, 22},
      look_table::FontName(Part::kLabel, "  Tarvin软件电子凭证", "黑体"),
      look_table::Cells("凭证表", {0, 0, 1, -1}, Look::kTextColour, 0xFF8800),  // RGB(0, 136, 255)
      {Part::kGridColumn, "凭证表", Look::kColumnKind, rt::kGridColumnCheckBox, W::kSystemMade},
      {Part::kGridColumn, "凭证表", Look::kColumnKind, rt::kGridColumnPicture, W::kAllocation},
      look_table::Cells("凭证表", {2, W::kDebit, 2, W::kCredit}, Look::kTextColour, 0x000000),
      look_table::Cells("凭证表", {3, W::kDebit, 3, W::kCredit}, Look::kTextColour, 0xFF0090),
      look_table::Cells("凭证表", {4, W::kDebit, 4, W::kCredit}, Look::kTextColour, 0xFF0000)};
  look_table::ExpectNoDifferences(look_table::LookDifferences(w->form.Handle(), rows));
}

}  // namespace
// A voucher reopens as it was entered, whatever 行次 its lines were given.
TEST_F(VoucherWindowTest, AVoucherReopensInTheOrderItsLinesWereEntered) {
  auto w = Open();
  w->NewVoucher();
  const rt::GridHandle grid = w->凭证表.Grid();
  PickAccount(*w, 2, "现金");
  PickAccount(*w, 3, "银行存款");
  PickAccount(*w, 4, "营业费用");
  PickAccount(*w, 5, "现金");
  rt::GridMoveCursor(grid, 2, W::kSummary);
  w->DeleteVoucherLine();
  // The lines move up with their 行次 2, 3 and 4; 营业费用's row becomes 应付账款's header, the 现金
  // line under it goes and a detail takes its row: each line picked again is numbered between its
  // neighbours, so the numbers stay in the grid's order (older builds stored 2, 5, 3 here, which
  // the window shows in stored order too).
  PickAccount(*w, 3, "应付账款");
  rt::GridMoveCursor(grid, 4, W::kSummary);
  w->DeleteVoucherLine();
  PickDetail(*w, 4, "甲公司");
  Amount(*w, 4, W::kDebit, "100");
  Amount(*w, 2, W::kCredit, "100");
  ASSERT_EQ((std::vector<std::string>{Cell(*w, 2, W::kRowNumber), Cell(*w, 3, W::kRowNumber),
                                      Cell(*w, 4, W::kRowNumber)}),
            (std::vector<std::string>{"2", "3", "4"}));
  Answer(1);
  w->SaveNewVoucher();
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"保存成功"}));
  w->ShowVoucher(1);
  EXPECT_EQ(
      (std::vector<std::string>{Cell(*w, 2, W::kAccount), Cell(*w, 3, W::kAccount), Cell(*w, 4, W::kDetail)}),
      (std::vector<std::string>{"银行存款", "应付账款", "甲公司"}));
  EXPECT_EQ(Cell(*w, 3, W::kDebit), "100");
  // Saved again unchanged, it stays as it was.
  Answer(1);
  w->ModifyVoucher();
  EXPECT_EQ(BoxTexts().back(), "修改成功");
}

// A header line takes its sums from its details: with none, typed amounts would be stored as 0.
TEST_F(VoucherWindowTest, AHeaderLineWithoutDetailsIsRefused) {
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, 2, "应付账款");
  Amount(*w, 2, W::kDebit, "100");
  PickAccount(*w, 3, "应付账款");
  Amount(*w, 3, W::kCredit, "100");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"第1行总账科目没有明细科目，请在其下一行选择明细科目"}));
  EXPECT_TRUE(Keys().empty());
  // Its way forward: a detail under each header.
  rt::GridMoveCursor(w->凭证表.Grid(), 3, W::kSummary);
  w->DeleteVoucherLine();
  PickDetail(*w, 3, "甲公司");
  Amount(*w, 3, W::kDebit, "100");
  PickAccount(*w, 4, "应付账款");
  PickDetail(*w, 5, "乙公司");
  Amount(*w, 5, W::kCredit, "100");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts().back(), "保存成功");
  EXPECT_EQ(Rows(paths.vouchers, {"借方金额", "贷方金额"}),
            (std::vector<std::vector<double>>{{100, 0}, {100, 0}, {0, 100}, {0, 100}}));
}

// The month box is stored as typed, as the year box is: a voucher is never saved under a month
// the window does not show.
TEST_F(VoucherWindowTest, AVoucherIsSavedAndMovedUnderTheTypedMonth) {
  Store({2024, 3, 1}, {Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)});
  Store({2024, 4, 1}, {Plain(1, "现金", 6, 0), Plain(2, "银行存款", 0, 6)});
  auto w = NewCashVoucher();
  w->SetBoxText(2, "4");
  w->SetBoxText(4, "1");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts().back(), "编号重复，请修改");
  w->SetBoxText(4, "2");
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts().back(), "保存成功");
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1"}));
  // Moved back into the listed month it is listed there.
  w->SetBoxText(2, "3");
  Answer(1);
  w->ModifyVoucher();
  EXPECT_EQ(BoxTexts().back(), "修改成功");
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Keys(), (std::vector<std::vector<double>>{{2024, 3, 1, 1},
                                                      {2024, 3, 1, 2},
                                                      {2024, 4, 1, 1},
                                                      {2024, 4, 1, 2},
                                                      {2024, 3, 2, 1},
                                                      {2024, 3, 2, 2}}));
  // A day the typed month does not have is refused.
  w->SetBoxText(2, "2");
  w->SetBoxText(3, "30");
  Answer(1);
  w->ModifyVoucher();
  ASSERT_EQ(BoxTexts().size(), 4u);
  EXPECT_NE(BoxTexts().back().find("日"), std::string::npos) << BoxTexts().back();
  EXPECT_EQ(w->Numbers(), (std::vector<std::string>{"1", "2"}));
}

// A copy the window cannot make is said with its file, never listed as a month without vouchers
// (新建 would then propose a number the month holds) or shown as an empty voucher.
TEST_F(VoucherWindowTest, AMonthOrVoucherCopyThatCannotBeMadeIsSaid) {
  Store({2024, 2, 1}, {Plain(1, "现金", 1, 0), Plain(2, "银行存款", 0, 1)});
  Store({2024, 3, 1}, {Plain(1, "现金", 1, 0), Plain(2, "银行存款", 0, 1)});
  // The copy each step is made from, damaged after the window made it.
  struct Case {
    const std::string& source;
    std::function<void(W&)> act;
  };
  const Case cases[] = {{paths.year_copy,
                         [](W& w) {
                           w.月份列表.CurrentRow(2);
                           w.SelectVoucherMonth(2);
                         }},
                        {paths.month_copy, [](W& w) { w.ShowVoucher(1); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(rt::GbkToUtf8(c.source));
    auto w = Open();
    const std::size_t said = BoxTexts().size();
    ASSERT_TRUE(rt::WriteFileBytes(c.source, "not a table"));
    Answer(1);
    c.act(*w);
    ASSERT_EQ(BoxTexts().size(), said + 1);
    EXPECT_EQ(BoxTexts().back().rfind("无法读取 " + tarvin::ShownFileName(c.source) + "（", 0), 0u)
        << rt::GbkToUtf8(BoxTexts().back());
    EXPECT_EQ(rt::GridRowCount(w->凭证表.Grid()), W::kFirstRow);
  }
  EXPECT_TRUE(surprises.empty());
}
