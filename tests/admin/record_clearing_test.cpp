// The cleanup window's record clearings: the five document tables of one year cleared by date, the
// voucher lines by date or all of them, each as one change that a failure leaves undone.
#include "admin/record_clearing.h"

#include <gtest/gtest.h>

#include <map>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/voucher_writers.h"
#include "admin_fixture.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_save.h"
#include "finance_docs/finance_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "support/stored_documents.h"

namespace {

using rt::DateTime;
using Dates = std::vector<std::string>;

constexpr const char* kYearTables[] = {"xsk\\bjbdspltt.edb", "xsk\\bjbdspltw.edb", "cgk\\bjbdspltt.edb",
                                       "cgk\\bjbdspltw.edb", "cwk\\bjbdcwltt.edb"};

class RecordClearingTest : public admin_test::AdminTest {
 protected:
  std::string Password() { return std::string(tarvin::TablePassword(context).View()); }
  // A sale on each of these days as posting stores it: its header and line in the year tables of
  // the sales area (or, `purchase`, a purchase in the purchase area's).
  void MakeDocuments(const std::vector<DateTime>& dates, bool purchase = false) {
    MakeTables();
    std::map<int, std::vector<tarvin::PostingDocument>> years;
    for (const DateTime& date : dates) {
      tarvin::PostingDocument d;
      d.type = purchase ? tarvin::doc_type::kPurchase : tarvin::doc_type::kRetail;
      d.mode = purchase ? tarvin::DocumentMode::kPurchase : tarvin::DocumentMode::kSales;
      d.boxes = tarvin::DateBoxesOf(date);
      d.date = date;
      d.number = (purchase ? "CG" : "LS") + std::to_string(++documents_made_);
      d.party = "默认";
      d.warehouse = "总仓";
      d.maker = "操作员";
      d.discount = "1";
      d.subtotal = "50";
      d.lines = {testing_support::PlainDocLine("A001", "衬衫", 1, 50)};
      years[date.Year()].push_back(std::move(d));
    }
    for (auto& [year, documents] : years)
      testing_support::StoreExecutedDocuments(folder.File(purchase ? "cgk" : "xsk"),
                                              tarvin::YearLetters(year), Password(), std::move(documents));
  }
  // A 其他收入 on each of these days as the finance window's save stores it (voucher making), in its
  // year's finance table.
  void MakeFinanceDocuments(const std::vector<DateTime>& dates) {
    MakeTables();
    for (const DateTime& date : dates) {
      tarvin::FinanceDocument d;
      d.type_index = tarvin::fin_type::k其他收入;
      d.type_text = tarvin::FinanceTypeItems()[static_cast<std::size_t>(d.type_index)];
      d.year = std::to_string(date.Year());
      d.month = std::to_string(date.Month());
      d.day = std::to_string(date.Day());
      d.date = date;
      d.number = "ST" + std::to_string(++documents_made_);
      d.name = "员工";
      d.amount = "10";
      d.maker = "操作员";
      const tarvin::FinanceSavePaths paths{folder.path(), folder.File("hsk"), folder.File("khk"),
                                           folder.File("gyk"),
                                           tarvin::FinanceYearTablePath(folder.File("cwk"), d.year)};
      ASSERT_TRUE(tarvin::CheckFinanceSave(d, paths, Password()).empty());
      ASSERT_TRUE(tarvin::SaveFinanceDocumentTables(d, tarvin::FinanceDocMode::kVoucherMaking, paths,
                                                    Password(), "操作员")
                      .ok);
    }
  }
  // The tables the first run makes for the documents and the books.
  void MakeTables() {
    for (const char* area : {"xsk", "cgk", "cwk", "hsk", "khk", "gyk", "lsk"})
      ASSERT_TRUE(rt::CreateFolder(folder.File(area)));
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterDocumentTables(registry);
    // The purchase area's drafts: the first run copies the sales area's table.
    registry.Register({"cgk\\lszdt", tarvin::DraftTableFields(), {}});
    tarvin::RegisterAccountingTables(registry);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
  }
  int documents_made_ = 0;
  Dates DatesOf(const std::string& path) {
    Dates dates;
    rt::TableFile table;
    EXPECT_TRUE(Open(table, path)) << path;
    for (bool more = table.First(); more; more = table.Next())
      dates.push_back(table.ReadDate("日期").ToIsoDate());
    return dates;
  }
  // A sale, a purchase and a finance document on each of the days: the five tables of their year.
  void MakeYear(const std::vector<DateTime>& dates) {
    MakeDocuments(dates);
    MakeDocuments(dates, true);
    MakeFinanceDocuments(dates);
  }
  tarvin::ClearingOutcome Clear(DateTime first, DateTime last, const tarvin::ClearingFault& fault = {}) {
    std::string error;
    return tarvin::ClearDocumentsInRange(folder.path(), Password(), first, last, &error, fault);
  }
  // A voucher on each of these days as the voucher window saves it: a 现金 line and the 实收资本
  // line that balances it, numbered 1, 2 … in its month.
  void MakeVouchers(const std::vector<DateTime>& days) {
    MakeTables();
    const tarvin::AccountingModule books(context);
    accounting_test::WindowVouchers vouchers(books, "实收资本", "假");
    std::map<std::pair<int, int>, int> numbers;
    for (const DateTime& day : days)
      vouchers.Line({day.Year(), day.Month(), ++numbers[{day.Year(), day.Month()}]}, day.Day(), "现金", "",
                    10, 0, "真", "收款");
  }
  Dates VoucherDays(const std::string& path) {
    Dates days;
    rt::TableFile table;
    EXPECT_TRUE(Open(table, path)) << path;
    for (bool more = table.First(); more; more = table.Next())
      days.push_back(DateTime::FromParts(static_cast<int>(table.ReadNumber("年")),
                                         static_cast<int>(table.ReadNumber("月")),
                                         static_cast<int>(table.ReadNumber("日")))
                         .ToIsoDate());
    return days;
  }
};

TEST_F(RecordClearingTest, ARangeWithinOneYearLeavesAllFiveTablesOfThatYearWithBothEndsIncluded) {
  // The windows store a document's day without a time: both ends of the range are such days.
  MakeYear({DateTime::FromParts(2024, 2, 29), DateTime::FromParts(2024, 3, 1),
            DateTime::FromParts(2024, 3, 15), DateTime::FromParts(2024, 3, 31),
            DateTime::FromParts(2024, 4, 1)});
  MakeDocuments({DateTime::FromParts(2025, 3, 10)});
  EXPECT_EQ(Clear(DateTime::FromParts(2024, 3, 1), DateTime::FromParts(2024, 3, 31)),
            tarvin::ClearingOutcome::kCleared);
  for (const char* path : kYearTables) EXPECT_EQ(DatesOf(path), (Dates{"2024-02-29", "2024-04-01"})) << path;
  EXPECT_EQ(DatesOf("xsk\\bjbespltt.edb"), Dates{"2025-03-10"}) << "another year's tables stay";

  // A range that ends before it starts (the one-year rule's result) matches nothing.
  EXPECT_EQ(Clear(DateTime::FromParts(2024, 11, 1), DateTime::FromParts(2024, 2, 10)),
            tarvin::ClearingOutcome::kCleared);
  EXPECT_EQ(DatesOf("cwk\\bjbdcwltt.edb"), (Dates{"2024-02-29", "2024-04-01"}));
}

TEST_F(RecordClearingTest, WithoutTheSalesHeaderTableNothingIsClearedAndAMissingLaterTableIsSkipped) {
  MakeYear({DateTime::FromParts(2024, 3, 5)});
  ASSERT_TRUE(rt::RemoveFile(folder.File("xsk\\bjbdspltt.edb")));
  EXPECT_EQ(Clear(DateTime::FromParts(2024, 1, 1), DateTime::FromParts(2024, 12, 31)),
            tarvin::ClearingOutcome::kNothingToClear);
  EXPECT_EQ(DatesOf("cgk\\bjbdspltt.edb"), Dates{"2024-03-05"});

  MakeDocuments({DateTime::FromParts(2024, 3, 5)});
  ASSERT_TRUE(rt::RemoveFile(folder.File("cwk\\bjbdcwltt.edb")));
  EXPECT_EQ(Clear(DateTime::FromParts(2024, 1, 1), DateTime::FromParts(2024, 12, 31)),
            tarvin::ClearingOutcome::kCleared);
  for (const char* path :
       {"xsk\\bjbdspltt.edb", "xsk\\bjbdspltw.edb", "cgk\\bjbdspltt.edb", "cgk\\bjbdspltw.edb"})
    EXPECT_TRUE(DatesOf(path).empty()) << path;
}

TEST_F(RecordClearingTest, AFailedDocumentClearingLeavesEveryTableAsItWas) {
  const std::vector<DateTime> dates = {DateTime::FromParts(2024, 3, 5), DateTime::FromParts(2024, 6, 5)};
  MakeYear(dates);
  EXPECT_EQ(Clear(DateTime::FromParts(2024, 3, 1), DateTime::FromParts(2024, 3, 31), [] { return false; }),
            tarvin::ClearingOutcome::kFailed);
  for (const char* path : kYearTables) EXPECT_EQ(DatesOf(path), (Dates{"2024-03-05", "2024-06-05"})) << path;

  // The last table of the five has no date, as a damaged one: the four before it are not cleared
  // either.
  ASSERT_TRUE(rt::RemoveFile(folder.File("cwk\\bjbdcwltt.edb")));
  ASSERT_TRUE(rt::CreateTable(folder.File("cwk\\bjbdcwltt.edb"), {{"单据号", rt::FieldType::Text, 20}}));
  std::string error;
  EXPECT_EQ(tarvin::ClearDocumentsInRange(folder.path(), Password(), DateTime::FromParts(2024, 3, 1),
                                          DateTime::FromParts(2024, 3, 31), &error),
            tarvin::ClearingOutcome::kFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(DatesOf("xsk\\bjbdspltt.edb"), (Dates{"2024-03-05", "2024-06-05"}));
}

TEST_F(RecordClearingTest, VoucherLinesGoByTheirDayOrAllAfterACopyIntoPzbf) {
  // Two lines a voucher, each on its voucher's day.
  MakeVouchers({DateTime::FromParts(2024, 4, 30), DateTime::FromParts(2024, 5, 1),
                DateTime::FromParts(2024, 5, 31), DateTime::FromParts(2024, 6, 1)});
  const Dates before = VoucherDays("hsk\\pz.edb");
  // The last day counts whether the range ends at its midnight or later that day.
  ASSERT_TRUE(tarvin::ClearVoucherLines(folder.path(), folder.File("hsk"), Password(), false,
                                        DateTime::FromParts(2024, 5, 1), DateTime::FromParts(2024, 5, 31)));
  EXPECT_EQ(VoucherDays("hsk\\pz.edb"), (Dates{"2024-04-30", "2024-04-30", "2024-06-01", "2024-06-01"}));
  EXPECT_EQ(VoucherDays("lsk\\pzbf.edb"), before);

  // A failure after the deletions leaves the table whole; the copy is still written.
  EXPECT_FALSE(tarvin::ClearVoucherLines(folder.path(), folder.File("hsk"), Password(), true, {}, {}, nullptr,
                                         [] { return false; }));
  EXPECT_EQ(VoucherDays("hsk\\pz.edb"), (Dates{"2024-04-30", "2024-04-30", "2024-06-01", "2024-06-01"}));
  EXPECT_EQ(VoucherDays("lsk\\pzbf.edb"), (Dates{"2024-04-30", "2024-04-30", "2024-06-01", "2024-06-01"}));

  ASSERT_TRUE(tarvin::ClearVoucherLines(folder.path(), folder.File("hsk"), Password(), false,
                                        DateTime::FromParts(2024, 6, 1),
                                        DateTime::FromParts(2024, 6, 1, 12, 0)));
  EXPECT_EQ(VoucherDays("hsk\\pz.edb"), (Dates{"2024-04-30", "2024-04-30"}));
  ASSERT_TRUE(tarvin::ClearVoucherLines(folder.path(), folder.File("hsk"), Password(), true, {}, {}));
  EXPECT_TRUE(VoucherDays("hsk\\pz.edb").empty());
  EXPECT_EQ(VoucherDays("lsk\\pzbf.edb"), (Dates{"2024-04-30", "2024-04-30"}));
}

TEST(RecordClearing, TheRangeEndMovesIntoTheStartsYear) {
  const struct {
    DateTime first, date;
    const char* moved;
  } cases[] = {
      {DateTime::FromParts(2024, 11, 1), DateTime::FromParts(2025, 2, 10), "2024-02-10"},
      {DateTime::FromParts(2023, 1, 1), DateTime::FromParts(2024, 2, 29), "2023-02-28"},
      {DateTime::FromParts(2024, 1, 1), DateTime::FromParts(2021, 12, 31), "2024-12-31"},
  };
  for (const auto& c : cases) EXPECT_EQ(tarvin::InYearOf(c.first, c.date).ToIsoDate(), c.moved);
}

}  // namespace
