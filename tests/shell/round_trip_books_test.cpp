// The books' records opened again by every way their windows offer and saved with nothing changed
// are what they were: vouchers (typed, split over a multi-column account's columns, and made by a
// posting) from the month and number lists and the number query, saved summaries from the month's list, the
// opening figures of both pages of 上年初始化, and the statement designs of the report editor, whose files
// keep their bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/chart/accounting_units.h"
#include "accounting/ledgers/counterparty_info.h"
#include "accounting/ledgers/opening_balances_window.h"
#include "accounting/reports/windows/report_editor_window.h"
#include "accounting/vouchers/account_summary_window.h"
#include "accounting/vouchers/allocation_windows.h"
#include "accounting/vouchers/voucher_window.h"
#include "round_trip_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"

namespace {

using round_trip::AnswerEveryBox;
using round_trip::Joined;
using tarvin::ui::SubApplication;
using VoucherWindow = tarvin::VoucherEntryWindow;

class RoundTripBooksTest : public round_trip::RoundTripTest {
 protected:
  RoundTripBooksTest() { rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 12, 10, 0)); }
  ~RoundTripBooksTest() override { rt::SetClockForTest(std::nullopt); }

  // A shop with a posted sale, whose posting made a voucher, and a voucher typed in the voucher
  // window: the first general account the list offers debited with 250, the second credited.
  void OpenBooks() {
    OpenShop();
    SettleWalkIn(tarvin::DocumentMode::kSales, "商品零售", Line(code_, "T恤", 2, 50), "100");
    AnswerEveryBox boxes(*globals);
    VoucherWindow w(Ui(SubApplication::kAccounting), globals->Accounting());
    ASSERT_TRUE(w.Create());
    w.NewVoucher();
    // Two accounts the first run keeps without details.
    const char* accounts[] = {"现金", "营业外收入"};
    for (const int row : {2, 3}) {
      while (rt::GridRowCount(w.凭证表.Grid()) <= row) w.AppendVoucherLine();
      const char* account = accounts[row - 2];
      rt::GridMoveCursor(w.凭证表.Grid(), row, VoucherWindow::kAccount);
      w.OpenGeneralAccountList();
      ASSERT_GE(w.科目列表框.FindItem(account), 0) << rt::GbkToUtf8(Joined(Items(w.科目列表框)));
      w.科目列表框.SetListIndex(w.科目列表框.FindItem(account));
      w.TakePickedAccount();
      const int column = row == 2 ? VoucherWindow::kDebit : VoucherWindow::kCredit;
      rt::GridMoveCursor(w.凭证表.Grid(), row, column);
      rt::GridSetCellText(w.凭证表.Grid(), row, column, "250");
      w.OnVoucherAmountEdited();
    }
    typed_voucher_ = w.BoxText(4);
    w.SaveNewVoucher();
    ASSERT_FALSE(boxes.texts.empty());
    ASSERT_EQ(boxes.texts.back(), "保存成功") << rt::GbkToUtf8(Joined(boxes.texts));
    // Two, so that the first one's rows are not the allocation table's last.
    for (int split = 0; split < 2; ++split) {
      SplitVoucher(w, boxes);
      ASSERT_EQ(boxes.texts.back(), "保存成功") << rt::GbkToUtf8(Joined(boxes.texts));
    }
  }

  // A voucher of 120 from 现金 to the first run's multi-column 管理费用, split in its allocation
  // window: 100 on its first column, 20 on its second.
  void SplitVoucher(VoucherWindow& w, AnswerEveryBox& boxes) {
    w.NewVoucher();
    const char* accounts[] = {"管理费用", "现金"};
    for (const int row : {2, 3}) {
      while (rt::GridRowCount(w.凭证表.Grid()) <= row) w.AppendVoucherLine();
      rt::GridMoveCursor(w.凭证表.Grid(), row, VoucherWindow::kAccount);
      w.OpenGeneralAccountList();
      w.科目列表框.SetListIndex(w.科目列表框.FindItem(accounts[row - 2]));
      w.TakePickedAccount();
      const int column = row == 2 ? VoucherWindow::kDebit : VoucherWindow::kCredit;
      rt::GridMoveCursor(w.凭证表.Grid(), row, column);
      rt::GridSetCellText(w.凭证表.Grid(), row, column, "120");
      w.OnVoucherAmountEdited();
    }
    ASSERT_EQ(rt::GridCellText(w.凭证表.Grid(), 2, VoucherWindow::kColour), "真假");
    // The voucher window prepares the line's working row and opens its split, closed at once here
    // (every modal window is); the split is then made in the window as the voucher window opens it.
    rt::GridMoveCursor(w.凭证表.Grid(), 2, VoucherWindow::kAllocation);
    w.StartLineAllocation();
    const tarvin::LineAllocationHandOff hand_off{.年 = 2025,
                                                 .月 = 3,
                                                 .日 = 12,
                                                 .号 = std::stoi(w.BoxText(4)),
                                                 .行次 = 1,
                                                 .方向 = "真",
                                                 .借方金额 = 120,
                                                 .AllocationAccount = "管理费用"};
    const tarvin::VoucherPaths paths(globals->Accounting());
    tarvin::AllocationWindow split(Ui(SubApplication::kAccounting), globals->Accounting(), paths, hand_off);
    ASSERT_TRUE(split.Create());
    rt::GridSetCellText(split.高级表格1.Grid(), 1, tarvin::AllocationWindow::kFixedColumns, "100");
    rt::GridSetCellText(split.高级表格1.Grid(), 1, tarvin::AllocationWindow::kFixedColumns + 1, "20");
    split.SaveAllocationLine();
    w.SaveNewVoucher();
    ASSERT_FALSE(boxes.texts.empty());
  }

  static std::vector<std::string> Items(rt::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
    return items;
  }

  // What the voucher window shows of the voucher on screen: the boxes, every cell of its lines and
  // totals, and the signatures.
  static std::vector<std::string> VoucherFigures(VoucherWindow& w) {
    std::vector<std::string> figures;
    for (int box = 1; box <= 5; ++box)
      figures.push_back("box " + std::to_string(box) + ": " + w.BoxText(box));
    for (const rt::GridHandle grid : {w.凭证表.Grid(), w.合计表.Grid()})
      for (int row = grid == w.凭证表.Grid() ? VoucherWindow::kFirstRow : 0; row < rt::GridRowCount(grid);
           ++row)
        for (int column = 0; column < rt::GridColumnCount(grid); ++column)
          figures.push_back(std::to_string(row) + "," + std::to_string(column) + ": " +
                            rt::GridCellText(grid, row, column));
    for (rt::EditBox* box : {&w.电子主管框, &w.电子出纳框, &w.电子审核框, &w.电子制单框})
      figures.push_back(box->Text());
    return figures;
  }

  std::string typed_voucher_;
};

// The voucher window lists a year and a month from copies of the year's lines it makes beside
// pz.edb (VoucherPaths' year_copy and month_copy) each time it lists them: they hold no record of
// their own, so an opening may write them.
bool VoucherListCopy(const std::string& change) {
  for (const char* copy : {"dnpzxsk.edb", "dypzxsk.edb"})
    if (change.find(std::string("\\") + copy) != std::string::npos) return true;
  return round_trip::InProgramsOwnAreas(change);
}

// A way the voucher window opens a voucher: as it opens, a month then a row of its number list, or
// a month then the number typed into the query.
struct VoucherPath {
  std::string name;
  int month = 0;  // 0: the window as it opens
  int row = 0;    // of the number list, from 1
  bool query = false;
};

// Every voucher of the month (the one typed and the one the sale's posting made), opened by every
// way the window shows its number and saved with 修改: nothing of the folder changes and the window
// shows what it showed when the voucher was first listed. A system-made voucher refuses 修改, which
// changes nothing either.
TEST_F(RoundTripBooksTest, VouchersReopenedAndModifiedAreAsStored) {
  OpenBooks();
  std::vector<std::string> numbers;
  std::vector<VoucherPath> paths;
  {
    AnswerEveryBox boxes(*globals);
    VoucherWindow w(Ui(SubApplication::kAccounting), globals->Accounting());
    ASSERT_TRUE(w.Create());
    paths.push_back({"opening", 0, 0, false});
    for (int month = 1; month <= w.月份列表.RowCount(); ++month) {
      w.SelectVoucherMonth(month);
      for (int row = 1; row <= w.凭证号列表.RowCount(); ++row) {
        const std::string number = w.凭证号列表.CellText(row, 1);
        if (month == 3) numbers.push_back(number);
        paths.push_back(
            {"month " + std::to_string(month) + " row " + std::to_string(row), month, row, false});
        paths.push_back({"month " + std::to_string(month) + " query " + number, month, row, true});
      }
    }
  }
  ASSERT_GE(numbers.size(), 4u) << "the sale's voucher and the three typed ones";
  EXPECT_NE(std::find(numbers.begin(), numbers.end(), typed_voucher_), numbers.end());
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  std::map<std::string, std::vector<std::string>> first_shown;
  int modified = 0;
  for (const VoucherPath& path : paths) {
    AnswerEveryBox boxes(*globals);
    VoucherWindow w(Ui(SubApplication::kAccounting), globals->Accounting());
    ASSERT_TRUE(w.Create());
    if (path.month > 0) {
      w.SelectVoucherMonth(path.month);
      if (path.query) {
        w.查询编辑框.SetText(w.凭证号列表.CellText(path.row, 1));
        w.FindVoucherNumber();
      } else {
        w.ShowVoucher(path.row);
      }
    }
    const std::string number = w.BoxText(4);
    const std::string where = "voucher " + number + " by " + path.name;
    const std::vector<std::string> shown = VoucherFigures(w);
    const auto [first, made] = first_shown.emplace(number, shown);
    if (!made && first->second != shown)
      faults.push_back(rt::GbkToUtf8(where + " shows other figures than it first showed"));
    NoteChanges(*records, where + ": opening", faults, VoucherListCopy);
    // A multi-column line is modified once its split has been opened again (closed unchanged).
    for (int row = VoucherWindow::kFirstRow; row < rt::GridRowCount(w.凭证表.Grid()); ++row) {
      if (rt::GridCellText(w.凭证表.Grid(), row, VoucherWindow::kColour) != "真假") continue;
      rt::GridMoveCursor(w.凭证表.Grid(), row, VoucherWindow::kAllocation);
      w.StartLineAllocation();
    }
    w.ModifyVoucher();
    if (!boxes.texts.empty() && boxes.texts.back() == "修改成功") ++modified;
    NoteChanges(*records, where + ", then 修改", faults, round_trip::InProgramsOwnAreas);
  }
  EXPECT_EQ(first_shown.size(), numbers.size());
  EXPECT_GE(modified, 7) << "the typed vouchers by their rows and queries, and the opening";
  EXPECT_EQ(Joined(faults), "");
}

}  // namespace

// Every saved summary of the month, chosen in the month's list and saved again with 修改: shown
// alone it is refused ("请先汇总") and computed again over the range it was saved for it is written
// as it was. Nothing of the folder changes either way.
TEST_F(RoundTripBooksTest, SummariesReopenedAndModifiedAreAsStored) {
  OpenBooks();
  const auto summarise = [](tarvin::AccountSummaryWindow& w, const std::string& number) {
    w.SetBoxText(3, "1");
    w.SetBoxText(4, "3");
    w.SetBoxText(5, number);
    w.RunSummaryCommand(6);  // 汇总
  };
  {
    AnswerEveryBox boxes(*globals);
    tarvin::AccountSummaryWindow w(Ui(SubApplication::kAccounting), globals->Accounting());
    ASSERT_TRUE(w.Create());
    summarise(w, "1");
    w.RunSummaryCommand(5);  // 保存
    ASSERT_FALSE(boxes.texts.empty());
    ASSERT_EQ(boxes.texts.back(), "保存成功") << rt::GbkToUtf8(Joined(boxes.texts));
  }
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  int lines = 0, modified = 0;
  for (int line = 2;; ++line) {
    AnswerEveryBox boxes(*globals);
    tarvin::AccountSummaryWindow w(Ui(SubApplication::kAccounting), globals->Accounting());
    ASSERT_TRUE(w.Create());
    w.OnMonthChosen(w.列表框1.FindItem("3"));
    if (line >= w.列表框2.Count()) break;
    ++lines;
    const std::string where = "summary line " + w.列表框2.ItemText(line);
    w.ShowSavedSummary(line);
    NoteChanges(*records, where + ": showing", faults, round_trip::InProgramsOwnAreas);
    w.RunSummaryCommand(3);  // 修改
    NoteChanges(*records, where + ", then 修改", faults, round_trip::InProgramsOwnAreas);
    summarise(w, "1");
    w.RunSummaryCommand(3);
    if (!boxes.texts.empty() && boxes.texts.back() == "修改成功") ++modified;
    NoteChanges(*records, where + ", computed again and 修改", faults, round_trip::InProgramsOwnAreas);
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(Joined(faults), "");
}

// Every statement design the report editor lists, stored once through the editor (the first run
// ships the names without designs), then chosen again and saved with 保存报表 unchanged: its design
// file keeps its bytes and no record changes.
TEST_F(RoundTripBooksTest, StatementDesignsSavedUnchangedKeepTheirBytes) {
  OpenShop();
  const auto each_design = [this](const std::function<void(tarvin::ReportEditorWindow&)>& act) {
    for (int row = 1;; ++row) {
      AnswerEveryBox boxes(*globals);
      tarvin::ReportEditorWindow w(Ui(SubApplication::kAccounting), globals->Accounting());
      EXPECT_TRUE(w.Create());
      if (row > w.报表标题.RowCount()) return row - 1;
      w.SelectTemplate(row);
      act(w);
    }
  };
  each_design([](tarvin::ReportEditorWindow& w) {
    rt::GridSetCellText(w.会计设置表.Grid(), 1, 1, w.ChosenTemplate());
    w.RunTemplateCommand(3);  // 保存报表
  });
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  const int designs = each_design([&](tarvin::ReportEditorWindow& w) {
    const std::string where = "design " + w.ChosenTemplate();
    EXPECT_EQ(rt::GridCellText(w.会计设置表.Grid(), 1, 1), w.ChosenTemplate());
    NoteChanges(*records, where + ": opening", faults, round_trip::InProgramsOwnAreas);
    w.RunTemplateCommand(3);
    NoteChanges(*records, where + ", then 保存报表", faults, round_trip::InProgramsOwnAreas);
  });
  EXPECT_GE(designs, 4) << "the four standard statements";
  EXPECT_EQ(Joined(faults), "");
}

using Openings = tarvin::OpeningBalancesWindow;

// An opening figure stored on each page of 上年初始化 for each kind of period (上年结转数 and
// 本年元月-上月累计), then every figure the page lists shown again and stored with 添加 or 添加修改
// as shown: nothing of the folder changes.
TEST_F(RoundTripBooksTest, OpeningsShownAndStoredAgainAreAsStored) {
  OpenShop();
  const auto open = [this](rt::RadioButton Openings::*radio, bool details) {
    auto w = std::make_unique<Openings>(Ui(SubApplication::kAccounting), globals->Accounting());
    EXPECT_TRUE(w->Create());
    ((*w).*radio).SetValue(true);
    if (details) {
      w->ChooseDetailPeriod();
      w->ListOpeningGlAccounts();
      // The first account the page lists with detail accounts.
      for (int item = 0; item < w->总账列表框.Count() && w->明细列表框.Count() == 0; ++item) {
        w->总账列表框.SetListIndex(item);
        w->ListDetailOpenings();
      }
    } else {
      w->ChooseGlPeriod();
      w->OpenOpeningGrid();
    }
    return w;
  };
  struct Page {
    rt::RadioButton Openings::*radio;
    bool details;
    const char* name;
  };
  const Page pages[] = {{&Openings::上总单选框, false, "一级 上年结转"},
                        {&Openings::本总单选框, false, "一级 本年累计"},
                        {&Openings::上明单选框, true, "明细 上年结转"},
                        {&Openings::本明单选框, true, "明细 本年累计"}};
  for (const Page& page : pages) {
    AnswerEveryBox boxes(*globals);
    const std::unique_ptr<Openings> w = open(page.radio, page.details);
    if (page.details) {
      ASSERT_GT(w->明细列表框.Count(), 0) << page.name;
      w->明细列表框.SetListIndex(0);
      w->SyncDetailLists(w->明细列表框);
      w->编辑框51.SetText("100");
      w->编辑框52.SetText("0");
      w->AddDetailOpening();
    } else {
      ASSERT_GT(rt::GridRowCount(w->上年借方表.Grid()), 2) << page.name;
      rt::GridMoveCursor(w->上年借方表.Grid(), 1, 0);
      w->ShowOpeningGridRow();
      w->编辑框31.SetText("100");
      w->编辑框32.SetText("0");
      w->AddGlOpening(Openings::Side::kAsset);
    }
  }
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  int stored_again = 0;
  for (const Page& page : pages) {
    AnswerEveryBox boxes(*globals);
    const std::unique_ptr<Openings> w = open(page.radio, page.details);
    NoteChanges(*records, std::string(page.name) + ": listing", faults, round_trip::InProgramsOwnAreas);
    if (page.details) {
      for (int line = 0; line < w->明细列表框.Count(); ++line) {
        w->明细列表框.SetListIndex(line);
        w->SyncDetailLists(w->明细列表框);
        if (w->编辑框51.Text().empty() && w->编辑框52.Text().empty()) continue;
        w->AddDetailOpening();
        ++stored_again;
        NoteChanges(*records, std::string(page.name) + " line " + std::to_string(line) + ", then 添加修改",
                    faults, round_trip::InProgramsOwnAreas);
      }
    } else {
      const rt::GridHandle grid = w->上年借方表.Grid();
      for (int row = 1; row + 1 < rt::GridRowCount(grid); ++row) {
        rt::GridMoveCursor(grid, row, 0);
        w->ShowOpeningGridRow();
        for (const auto& [side, debit, credit] :
             {std::tuple{Openings::Side::kAsset, &w->编辑框31, &w->编辑框32},
              std::tuple{Openings::Side::kLiability, &w->编辑框34, &w->编辑框35}}) {
          if (debit->Text().empty() && credit->Text().empty()) continue;
          w->AddGlOpening(side);
          ++stored_again;
          NoteChanges(*records, std::string(page.name) + " row " + std::to_string(row) + ", then 添加",
                      faults, round_trip::InProgramsOwnAreas);
          rt::GridMoveCursor(grid, row, 0);
          w->ShowOpeningGridRow();
        }
      }
    }
  }
  EXPECT_GE(stored_again, 4);
  EXPECT_EQ(Joined(faults), "");
}

namespace {

// The ten data boxes of the page 往来单位信息设置, in the order of dwxx.edb's fields 2 and 4 to 12.
std::vector<rt::EditBox*> CounterpartyBoxes(Openings& w) {
  return {&w.编辑框15, &w.编辑框17, &w.编辑框18, &w.编辑框19, &w.编辑框20,
          &w.编辑框21, &w.编辑框22, &w.编辑框23, &w.编辑框24, &w.编辑框25};
}

}  // namespace

// A counterparty's data stored on the page 往来单位信息设置 of 上年初始化 (the page has no period:
// its data are the unit's, not a period's), for the first counterparty of the first two accounts
// that keep counterparties; then each shown again from its account's and its name's items, and
// after a 查询 by each field the lookup offers (the lists as the window opens, then chosen on the
// record), and saved with 保存 as shown: nothing of the folder changes.
TEST_F(RoundTripBooksTest, CounterpartyDataShownAndSavedAgainAreAsStored) {
  OpenShop();
  const auto open = [this] {
    auto w = std::make_unique<Openings>(Ui(SubApplication::kAccounting), globals->Accounting());
    EXPECT_TRUE(w->Create());
    w->会计设置选择夹.SetCurrentTab(2);
    return w;
  };
  struct Stored {
    std::string account, name;
  };
  std::vector<Stored> stored;
  {
    AnswerEveryBox boxes(*globals);
    const std::unique_ptr<Openings> w = open();
    for (int account = 0; account < w->组合框3.Count() && stored.size() < 2; ++account) {
      w->组合框3.SetListIndex(account);
      w->AddCounterpartyAccount();
      w->往来列表.SetListIndex(w->往来列表.Count() - 1);
      w->ListCounterparties();
      if (w->往来明细表框.Count() == 0) continue;
      w->往来明细表框.SetListIndex(0);
      w->ShowCounterparty();
      int n = 0;
      for (rt::EditBox* box : CounterpartyBoxes(*w)) box->SetText(std::to_string(8100 + 10 * account + ++n));
      w->SaveCounterpartyInfo();
      ASSERT_FALSE(boxes.texts.empty());
      ASSERT_EQ(boxes.texts.back(), "保存完成") << rt::GbkToUtf8(Joined(boxes.texts));
      stored.push_back({w->组合框3.ItemText(account), w->往来明细表框.ItemText(0)});
    }
  }
  ASSERT_EQ(stored.size(), 2u) << "the first run keeps counterparties under 应收账款 and 应付账款";
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  int saved_again = 0;
  const auto save = [&](Openings& w, const std::string& where, AnswerEveryBox& boxes) {
    NoteChanges(*records, where + ": showing", faults, round_trip::InProgramsOwnAreas);
    w.SaveCounterpartyInfo();
    if (!boxes.texts.empty() && boxes.texts.back() == "修改完成") ++saved_again;
    NoteChanges(*records, where + ", then 保存", faults, round_trip::InProgramsOwnAreas);
  };
  // The record's account and name chosen in the page's lists; whether both are listed.
  const auto choose = [](Openings& w, const Stored& record) {
    const int account = w.往来列表.FindItem(record.account);
    if (account < 0) return false;
    w.往来列表.SetListIndex(account);
    w.ListCounterparties();
    const int name = w.往来明细表框.FindItem(record.name);
    if (name < 0) return false;
    w.往来明细表框.SetListIndex(name);
    return true;
  };
  for (const Stored& record : stored) {
    const std::string what = record.account + " " + record.name;
    const std::optional<tarvin::CounterpartyInfo> info =
        tarvin::FindCounterpartyByName(globals->Accounting(), record.account, record.name);
    ASSERT_TRUE(info) << rt::GbkToUtf8(what);
    {
      AnswerEveryBox boxes(*globals);
      const std::unique_ptr<Openings> w = open();
      EXPECT_TRUE(choose(*w, record)) << rt::GbkToUtf8(what);
      w->ShowCounterparty();
      EXPECT_EQ(w->编辑框15.Text(), (*info)[1]) << rt::GbkToUtf8(what);
      save(*w, what + " from its lists", boxes);
    }
    for (int field = 0; field < static_cast<int>(tarvin::kCounterpartyLookupFields.size()); ++field)
      for (const bool chosen : {false, true}) {
        AnswerEveryBox boxes(*globals);
        const std::unique_ptr<Openings> w = open();
        const std::string field_name(tarvin::kCounterpartyLookupFields[static_cast<std::size_t>(field)]);
        const std::vector<rt::FieldDesc>& fields = tarvin::CounterpartyInfoFields();
        const auto at = std::find_if(fields.begin(), fields.end(),
                                     [&](const rt::FieldDesc& f) { return f.name == field_name; });
        ASSERT_NE(at, fields.end()) << rt::GbkToUtf8(field_name);
        if (chosen) EXPECT_TRUE(choose(*w, record));
        w->组合框1.SetListIndex(field);
        w->编辑框26.SetText((*info)[static_cast<std::size_t>(at - fields.begin())]);
        w->组合框2.SetText("");
        w->LookUpCounterpartyInfo();
        save(*w, what + " by 查询 " + field_name + (chosen ? " with its lists chosen" : ""), boxes);
      }
  }
  EXPECT_GE(saved_again, 2 * 7) << "each record from its lists and by each lookup with its lists chosen";
  EXPECT_EQ(Joined(faults), "");
}
