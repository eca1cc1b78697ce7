// A walk over the document window in each of its modes and the windows it opens (its preferences,
// the settings window 综合设置, the staff picker, the history summary): every box a person types into
// declares the fields its text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "core/year_letters.h"
#include "doc_preferences_fixture.h"
#include "documents/doc_staff.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "documents/settings/document_settings.h"
#include "documents/window/doc_summary.h"
#include "documents/window/staff_picker.h"
#include "goods/goods_tables.h"
#include "line_entry_fixture.h"
#include "parties/party_tables.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"
#include "runtime/controls/testing/controls_testing.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"
#include "workflow_fixture.h"

namespace {

class DocumentEntriesTest : public documents_test::LineEntryFixture {
 protected:
  DocumentEntriesTest() {
    tarvin::RegisterGoodsTables(registry);
    tarvin::RegisterDocumentTables(registry);
    tarvin::RegisterYearDocumentTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
  }
  void WalkDocumentWindow();
  void WalkLineEntry();
  // The sales year of the fixture's date holds an executed document and a draft, so the walk's
  // number queries read both; a year without documents has no table.
  void StoreSalesYear() {
    StoreYear(rt::JoinPath(context.sales_folder, "bjbespltt.edb"),
              {documents_test::Executed(documents_test::March(1), "PF250301t1")});
    tarvin::DraftValues draft;
    draft.date = documents_test::March(1);
    ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF250301t2", draft));
  }
  // The line entry over a fresh document window in `mode`, as the walk hands it over: a goods line,
  // each way of finding goods used once. 0 when it did not open.
  rt::HWND OpenWalkedEntry(tarvin::DocumentMode mode);
  static std::string LineEntryName(tarvin::DocumentMode mode) {
    return mode == tarvin::DocumentMode::kSales ? "明细 (销售)" : "明细 (采购)";
  }

  tarvin::TableSchemaRegistry registry;
};

TEST_F(DocumentEntriesTest, EveryBoxOfTheDocumentWindowTakesNoMoreThanItsFieldHolds) { WalkDocumentWindow(); }

TEST_F(DocumentEntriesTest, EveryBoxOfTheLineEntryWindowTakesNoMoreThanItsFieldHolds) { WalkLineEntry(); }

TEST_F(DocumentEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  ASSERT_NO_FATAL_FAILURE(StoreSalesYear());
  damage_sweep::SweepDamagedFiles({folder.path(), "", &registry, {"xsk/bjbespltt.edb"}}, [this] {
    WalkDocumentWindow();
    WalkLineEntry();
  });
}

TEST_F(DocumentEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  ASSERT_NO_FATAL_FAILURE(StoreSalesYear());
  write_refusal::SweepRefusedWrites({folder.path(), "单据"}, [this] {
    WalkDocumentWindow();
    WalkLineEntry();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(DocumentEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  ASSERT_NO_FATAL_FAILURE(StoreSalesYear());
  said_stored::WalkOptions options{folder.path(), ""};
  // Line entry's 保存 hands its lines to the draft and closes: it is opened again for the next entry.
  for (const tarvin::DocumentMode mode : {tarvin::DocumentMode::kSales, tarvin::DocumentMode::kPurchase})
    options.reopen.emplace(LineEntryName(mode), [this, mode] {
      entry.reset();
      documents.reset();
      return OpenWalkedEntry(mode);
    });
  options.not_swept = {
      {"单据",
       "its header is stored by 结账, the posting and the draft's 保存, not by a save of its own; the "
       "cells that take text are 基本表's 单据编号, 经手人 (提成人) and 业务附加 and 窗底表's 备注 (its "
       "dates and figures take no text), and the marker sweeps carry a marker in each: number, staff, "
       "association and remark, through a posted purchase and sale (marker_sweep_fixture.h) and "
       "through pending drafts and orders of both areas (marker_walks_test.cpp)"}};
  const std::vector<std::string> swept = said_stored::SweepWalk(options, [this] {
    WalkDocumentWindow();
    WalkLineEntry();
  });
  // The line's 单位 takes text on every page, in both areas: each of its turns comes after a save
  // that closed the window before.
  for (const char* area : {"明细 (销售)", "明细 (采购)"})
    for (int page = 0; page < 3; ++page) {
      const std::string cell =
          std::string(area) + "/单据编辑表(1,6) on 高级选择夹1 page " + std::to_string(page);
      EXPECT_NE(std::find(swept.begin(), swept.end(), cell), swept.end()) << rt::GbkToUtf8(cell);
    }
}

void DocumentEntriesTest::WalkDocumentWindow() {
  const entry_walk::AtEnd closed([this] { documents.reset(); });
  for (const tarvin::DocumentMode mode :
       {tarvin::DocumentMode::kSales, tarvin::DocumentMode::kPurchase, tarvin::DocumentMode::kStock}) {
    SCOPED_TRACE(static_cast<int>(mode));
    tarvin::DocumentWindow& w = Open(mode);
    // The side panel's number queries: executed documents of the period, then pending ones.
    w.日期框1.SetValue(documents_test::March(1));
    w.日期框2.SetValue(documents_test::March(31));
    for (rt::TickListBox* types : {&w.草稿类别选择框, &w.查询条件框}) {
      types->SetListIndex(1);
      types->SetTicked(1, true);
    }
    entry_walk::ExpectEntriesDeclared(w.商品单据.Handle(), "单据", registry);
    documents.reset();
  }
}

void DocumentEntriesTest::WalkLineEntry() {
  const entry_walk::AtEnd closed([this] {
    entry.reset();
    documents.reset();
  });
  for (const tarvin::DocumentMode mode : {tarvin::DocumentMode::kSales, tarvin::DocumentMode::kPurchase}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // A document window that cannot open its lines (its warehouses unread) opens none.
    const rt::HWND form = OpenWalkedEntry(mode);
    ASSERT_NE(form, 0);
    entry_walk::ExpectEntriesDeclared(form, LineEntryName(mode), registry);
    entry.reset();
    documents.reset();
  }
}

rt::HWND DocumentEntriesTest::OpenWalkedEntry(tarvin::DocumentMode mode) {
  if (TryOpenEntry(mode) == nullptr) return 0;
  // The goods table read by each way of finding goods: a lookup, the quick-code listing and
  // the barcode table.
  LookupInBox(tarvin::quick_mode::kGoodsCode, "B001");
  entry->ShowQuickSearch(tarvin::quick_mode::kQuickCode);
  entry->综合框.SetText("");
  rt::test::Type(entry->综合框.Handle(), "x");
  entry->编辑框1.SetText("B001");
  entry->组合框1.SetText("商品编号");
  entry->ShowBarcodeTable();
  rt::test::ProcessPendingEvents();
  return entry->明细窗体.Handle();
}

// The windows of settings keep their texts in INI files; each box says so, or why it takes none.
class DocumentSettingsEntriesTest : public documents_test::PreferencesFixture {
 protected:
  // The history summary reads the year's headers of the documents ticked in 查询结果框: one is
  // posted into it, so a summary of its number alone over a damaged table is seen.
  DocumentSettingsEntriesTest() {
    StoreYear(rt::JoinPath(context.sales_folder, tarvin::YearLetters(2025) + "spltt.edb"),
              {documents_test::Executed(documents_test::March(1), kSummarised, "张三服饰", "主仓库")});
  }
  void WalkSettingsWindows();
  // The tables the walked windows read.
  static void DeclareReadTables(tarvin::TableSchemaRegistry& declared) {
    tarvin::RegisterDocumentTables(declared);
    tarvin::RegisterYearDocumentTables(declared);
    tarvin::RegisterGoodsTables(declared);
    tarvin::RegisterPartyTables(declared);
    tarvin::RegisterPersonnelTables(declared);
  }
  // The staff picker lists a roster and a handler filter with names in both, each written as its
  // window writes it, so a list that comes up empty over a damaged table is seen.
  void WriteStaffLists() {
    tarvin::TableSchemaRegistry roster;
    tarvin::RegisterPersonnelTables(roster);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(roster, folder.path(), "", &error)) << error;
    const std::string personnel = context.personnel_folder;
    tarvin::CardRecord card;
    card.values = {{"姓名", "甲"}, {"档案编号", "001"}};
    ASSERT_EQ(tarvin::SaveEmployeeAsNew(context, {rt::JoinPath(personnel, "hmc.edb")}, card, error),
              tarvin::RecordOutcome::kDone)
        << error;
    ASSERT_TRUE(tarvin::SaveHandlerNames(rt::JoinPath(personnel, "jsyg.edb"), "", {"甲"}));
  }

  static constexpr const char* kSummarised = "PF250301t1";

  tarvin::TableSchemaRegistry registry;
};

TEST_F(DocumentSettingsEntriesTest, EveryBoxOfTheSettingsAndPickerWindowsIsDeclared) {
  WalkSettingsWindows();
}

TEST_F(DocumentSettingsEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  tarvin::TableSchemaRegistry declared;
  DeclareReadTables(declared);
  ASSERT_NO_FATAL_FAILURE(WriteStaffLists());
  // A handler filter the picker never saved is no filter: its first save makes it.
  damage_sweep::SweepDamagedFiles({folder.path(), "", &declared, {"rsk/jsyg.edb"}},
                                  [this] { WalkSettingsWindows(); });
}

TEST_F(DocumentSettingsEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  ASSERT_NO_FATAL_FAILURE(WriteStaffLists());
  write_refusal::SweepRefusedWrites({folder.path(), "单据设置"}, [this] { WalkSettingsWindows(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(DocumentSettingsEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  ASSERT_NO_FATAL_FAILURE(WriteStaffLists());
  said_stored::WalkOptions options{folder.path(), ""};
  options.kept_by_no_save = {{"历史单据汇总表", "the summary's filters"}};
  said_stored::SweepWalk(options, [this] { WalkSettingsWindows(); });
}

void DocumentSettingsEntriesTest::WalkSettingsWindows() {
  const entry_walk::AtEnd closed([this] { documents.reset(); });
  tarvin::DocPreferences& preferences = OpenPreferences();
  entry_walk::ExpectEntriesDeclared(preferences.打印设置.Handle(), "打印设置", registry);

  tarvin::StaffPicker picker(*documents);
  ASSERT_TRUE(picker.Open(window->商品单据.Handle(), "经手人过滤"));
  entry_walk::ExpectEntriesDeclared(picker.经手人过滤.Handle(), "经手人过滤", registry);

  window->查询结果框.AddItem(kSummarised);
  window->查询结果框.SetTicked(window->查询结果框.Count() - 1, true);
  tarvin::HistorySummaryWindow summary(*documents);
  // Over a damaged year table it says so and stays closed; the walk goes on to the next window.
  const bool summary_open = summary.Open(*window);
  EXPECT_TRUE(summary_open);
  if (summary_open) entry_walk::ExpectEntriesDeclared(summary.汇总窗体.Handle(), "历史单据汇总表", registry);

  tarvin::DocumentSettingsWindow settings(*documents);
  ASSERT_TRUE(settings.Create());
  settings.综合设置.Show();
  rt::test::ProcessPendingEvents();
  entry_walk::ExpectEntriesDeclared(settings.综合设置.Handle(), "综合设置", registry);
}

// The input box a purchase's 申请退回 asks its reason in goes to the draft's 审核意见.
class DocumentReasonEntriesTest : public documents_test::WorkflowFixture {
 protected:
  DocumentReasonEntriesTest() { tarvin::RegisterDocumentTables(registry); }
  tarvin::TableSchemaRegistry registry;
};

TEST_F(DocumentReasonEntriesTest, TheReasonAskedOfAWorkflowStepIsSwept) {
  tarvin::DocumentWindow& w = OpenRecorded(tarvin::DocumentMode::kPurchase);
  EnterDocument(0);
  ExpectBox();
  Click(tarvin::doc_button::kWorkflow);
  w.综合选择夹.SetCurrentTab(tarvin::doc_page::kInspection);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.待验表格.Handle(), 1, 1));
  ASSERT_EQ(w.单据工具条.ButtonCaption(tarvin::doc_button::kWorkflow), "申请退回");
  entry_walk::ExpectWalkedInputBox(script, "申请退回", registry);
  ExpectBox();
  Click(tarvin::doc_button::kWorkflow);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
