// The cleanup window's record clearings: the five document tables of one year cleared by date, the
// voucher lines by date or all of them, each as one change that a failure leaves undone.
#include "admin/record_clearing.h"

#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "admin_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace {

using rt::DateTime;
using Dates = std::vector<std::string>;

constexpr const char* kYearTables[] = {"xsk\\bjbdspltt.edb", "xsk\\bjbdspltw.edb", "cgk\\bjbdspltt.edb",
                                       "cgk\\bjbdspltw.edb", "cwk\\bjbdcwltt.edb"};

class RecordClearingTest : public admin_test::AdminTest {
 protected:
  std::string Password() { return std::string(tarvin::TablePassword(context).View()); }
  // A document table of 日期 and 单据号, keyed for this installation, with documents on these days.
  void MakeDocuments(const std::string& path, const std::vector<DateTime>& dates) {
    ASSERT_TRUE(rt::CreateFolder(rt::FolderPart(folder.File(path))));
    ASSERT_TRUE(rt::CreateTable(folder.File(path),
                                {{"日期", rt::FieldType::DateTime, 8}, {"单据号", rt::FieldType::Text, 20}}));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(folder.File(path), ""));
    for (const DateTime& date : dates) ASSERT_TRUE(table.Append({date, "D"}));
    ASSERT_TRUE(table.ChangePassword(Password()));
  }
  Dates DatesOf(const std::string& path) {
    Dates dates;
    rt::TableFile table;
    EXPECT_TRUE(Open(table, path)) << path;
    for (bool more = table.First(); more; more = table.Next())
      dates.push_back(table.ReadDate("日期").ToIsoDate());
    return dates;
  }
  void MakeYear(const std::vector<DateTime>& dates) {
    for (const char* path : kYearTables) MakeDocuments(path, dates);
  }
  tarvin::ClearingOutcome Clear(DateTime first, DateTime last, const tarvin::ClearingFault& fault = {}) {
    std::string error;
    return tarvin::ClearDocumentsInRange(folder.path(), Password(), first, last, &error, fault);
  }
  // hsk\pz.edb with one line on each of these days.
  void MakeVouchers(const std::vector<DateTime>& days) {
    ASSERT_TRUE(rt::CreateFolder(folder.File("hsk")));
    ASSERT_TRUE(rt::CreateFolder(folder.File("lsk")));
    ASSERT_TRUE(rt::CreateTable(folder.File("hsk\\pz.edb"), tarvin::VoucherLineFields()));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(folder.File("hsk\\pz.edb"), ""));
    for (const DateTime& day : days)
      ASSERT_TRUE(table.Append({static_cast<double>(day.Year()), static_cast<double>(day.Month()),
                                static_cast<double>(day.Day()), 1, 1}));
    ASSERT_TRUE(table.ChangePassword(Password()));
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
  MakeYear({DateTime::FromParts(2024, 2, 29), DateTime::FromParts(2024, 3, 1, 23, 59),
            DateTime::FromParts(2024, 3, 15), DateTime::FromParts(2024, 3, 31, 18, 0),
            DateTime::FromParts(2024, 4, 1)});
  MakeDocuments("xsk\\bjbespltt.edb", {DateTime::FromParts(2025, 3, 10)});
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

  MakeDocuments("xsk\\bjbdspltt.edb", {DateTime::FromParts(2024, 3, 5)});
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

  // The last table of the five has no date: the four before it are not cleared either.
  ASSERT_TRUE(rt::CreateTable(folder.File("cwk\\bjbdcwltt.edb"), {{"单据号", rt::FieldType::Text, 20}}));
  std::string error;
  EXPECT_EQ(tarvin::ClearDocumentsInRange(folder.path(), Password(), DateTime::FromParts(2024, 3, 1),
                                          DateTime::FromParts(2024, 3, 31), &error),
            tarvin::ClearingOutcome::kFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(DatesOf("xsk\\bjbdspltt.edb"), (Dates{"2024-03-05", "2024-06-05"}));
}

TEST_F(RecordClearingTest, VoucherLinesGoByTheirDayOrAllAfterACopyIntoPzbf) {
  MakeVouchers({DateTime::FromParts(2024, 4, 30), DateTime::FromParts(2024, 5, 1),
                DateTime::FromParts(2024, 5, 31), DateTime::FromParts(2024, 6, 1)});
  const Dates before = VoucherDays("hsk\\pz.edb");
  // The last day counts whether the range ends at its midnight or later that day.
  ASSERT_TRUE(tarvin::ClearVoucherLines(folder.path(), Password(), false, DateTime::FromParts(2024, 5, 1),
                                        DateTime::FromParts(2024, 5, 31)));
  EXPECT_EQ(VoucherDays("hsk\\pz.edb"), (Dates{"2024-04-30", "2024-06-01"}));
  EXPECT_EQ(VoucherDays("lsk\\pzbf.edb"), before);

  // A failure after the deletions leaves the table whole; the copy is still written.
  EXPECT_FALSE(
      tarvin::ClearVoucherLines(folder.path(), Password(), true, {}, {}, nullptr, [] { return false; }));
  EXPECT_EQ(VoucherDays("hsk\\pz.edb"), (Dates{"2024-04-30", "2024-06-01"}));
  EXPECT_EQ(VoucherDays("lsk\\pzbf.edb"), (Dates{"2024-04-30", "2024-06-01"}));

  ASSERT_TRUE(tarvin::ClearVoucherLines(folder.path(), Password(), false, DateTime::FromParts(2024, 6, 1),
                                        DateTime::FromParts(2024, 6, 1, 12, 0)));
  EXPECT_EQ(VoucherDays("hsk\\pz.edb"), Dates{"2024-04-30"});
  ASSERT_TRUE(tarvin::ClearVoucherLines(folder.path(), Password(), true, {}, {}));
  EXPECT_TRUE(VoucherDays("hsk\\pz.edb").empty());
  EXPECT_EQ(VoucherDays("lsk\\pzbf.edb"), Dates{"2024-04-30"});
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
