/*
 * Exercises the draft functions against real table files: each test adds drafts, calls one writer
 * or lookup, then reads whole columns back in record order. Comparing whole columns shows the
 * neighbouring records as well, so a write that lands on the wrong draft fails the test too.
 * Content and approval state are planted by SetDraft or by direct table writes, because a newly
 * added draft starts with empty content and approval 0. The functions take the table's path and
 * password on each call, the password being empty throughout.
 */
#include "documents/drafts.h"

#include <gtest/gtest.h>

#include "documents_fixture.h"

namespace {

using documents_test::Draft;
using tarvin::DocumentMode;
using tarvin::DraftValues;
using tarvin::DraftWrite;

// Day 1 matches the 250301 inside the numbers used below; other days make a draft's date differ
// from its number.
rt::DateTime DraftDay(int day) { return rt::DateTime::FromParts(2025, 3, day); }

class DraftsTest : public documents_test::DocumentsFixture {
 protected:
  // Sets the 内容 and 审核 of a draft as line entry and the workflow would.
  void SetDraft(const std::string& number, const std::string& content, int approval) {
    // A failed ASSERT here returns from this helper only; the calling test carries on and fails at
    // its own checks.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(SalesDrafts(), ""));
    // Find moves the table to the matching record, and the Write after it changes that record, so
    // the order matters.
    ASSERT_TRUE(table.Find(rt::TableFilter().Equals("单据号", rt::Value(number))));
    ASSERT_TRUE(table.Write({{"内容", rt::Value(content)}, {"审核", rt::Value(approval)}}));
  }
};

TEST_F(DraftsTest, AnOrdersDraftKeepsItsExpiryAndDeposit) {
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "XD250301t1",
                                     {DraftDay(1), "头", "客户甲", true, DraftDay(20), 150.25}));
  // Same expiry and deposit as the order above, but with the order flag false: they read back as
  // an empty date and 0, so only an order keeps them.
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250301t1",
                                     {DraftDay(1), "头", "默认", false, DraftDay(20), 150.25}));
  const std::optional<tarvin::StoredDraft> order = tarvin::ReadDraft(SalesDrafts(), "", "XD250301t1");
  ASSERT_TRUE(order.has_value());
  EXPECT_EQ(order->expiry, DraftDay(20));
  EXPECT_EQ(order->deposit, 150.25);
  EXPECT_EQ(order->content, "");
  EXPECT_EQ(order->approval, 0);
  const std::optional<tarvin::StoredDraft> retail = tarvin::ReadDraft(SalesDrafts(), "", "LS250301t1");
  ASSERT_TRUE(retail.has_value());
  EXPECT_TRUE(retail->expiry.IsEmpty());
  EXPECT_EQ(retail->deposit, 0);
  EXPECT_EQ(Column(SalesDrafts(), "单位名"), (std::vector<std::string>{"客户甲", "默认"}));
  EXPECT_TRUE(tarvin::FindDraft(SalesDrafts(), "", "LS250301t1"));
  // The lookup compares the whole number: LS250301 is a prefix of a stored number and still finds
  // nothing.
  EXPECT_FALSE(tarvin::FindDraft(SalesDrafts(), "", "LS250301"));
  EXPECT_FALSE(tarvin::ReadDraft(SalesDrafts(), "", "LS").has_value());
}

TEST_F(DraftsTest, RenamingADraftKeepsItsLinesAndTouchesNoOtherDraft) {
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF1", Draft(DraftDay(1), "甲")));
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF2", Draft(DraftDay(1), "乙")));
  // Gives PF1 content and a state that a rename could lose; PF2 keeps the defaults, so a write to
  // the wrong record would show.
  SetDraft("PF1", "行一$行二", 1);
  std::string content;
  // The old number selects the record and the new one replaces it, while the stored content comes
  // back through the last argument.
  EXPECT_EQ(tarvin::WriteDraftRecord(SalesDrafts(), "", "PF1", "PF123",
                                     Draft(DraftDay(2), "丙", false, "新头"), &content),
            DraftWrite::kWritten);
  EXPECT_EQ(content, "行一$行二");
  EXPECT_EQ(Column(SalesDrafts(), "单据号"), (std::vector<std::string>{"PF123", "PF2"}));
  EXPECT_EQ(Column(SalesDrafts(), "内容"), (std::vector<std::string>{"行一$行二", ""}));
  EXPECT_EQ(Column(SalesDrafts(), "审核"), (std::vector<std::string>{"1", "0"}))
      << "a rename keeps the draft's state, as 修改 does";
  EXPECT_EQ(Column(SalesDrafts(), "单位名"), (std::vector<std::string>{"丙", "乙"}));
  // PF1 stopped existing with the rename to PF123, so the old number now finds no record and
  // nothing is created for it.
  EXPECT_EQ(tarvin::WriteDraftRecord(SalesDrafts(), "", "PF1", "PF9", DraftValues(), &content),
            DraftWrite::kMissing);
}

TEST_F(DraftsTest, SavingUnderAnotherDraftsNumberIsRefusedAsAWhole) {
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "XD1", Draft(DraftDay(1), "甲", true)));
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "XD2", Draft(DraftDay(1), "乙")));
  SetDraft("XD1", "", 1);
  // Reads the table afresh on each call, so the snapshot taken before the refused saves can be
  // compared with the state after them.
  const auto texts = [&] {
    return std::vector<std::vector<std::string>>{
        Column(SalesDrafts(), "单据号"), Column(SalesDrafts(), "基本"), Column(SalesDrafts(), "内容")};
  };
  const auto before = texts();
  const DraftValues values{DraftDay(5), "新头", "丙", true, DraftDay(9), 30};
  // XD1 exists but XD2 belongs to another record, whereas XD7 in the next call has no record at
  // all; the two refusals are told apart by their result.
  EXPECT_EQ(tarvin::SaveDraft(SalesDrafts(), "", "XD1", "XD2", values, "行"), DraftWrite::kDuplicate);
  EXPECT_EQ(tarvin::SaveDraft(SalesDrafts(), "", "XD7", "XD8", values, "行"), DraftWrite::kMissing);
  EXPECT_EQ(texts(), before);

  EXPECT_EQ(tarvin::SaveDraft(SalesDrafts(), "", "XD1", "XD9", values, "行"), DraftWrite::kWritten);
  EXPECT_EQ(Column(SalesDrafts(), "单据号"), (std::vector<std::string>{"XD9", "XD2"}));
  EXPECT_EQ(Column(SalesDrafts(), "内容"), (std::vector<std::string>{"行", ""}));
  EXPECT_EQ(Column(SalesDrafts(), "单位名"), (std::vector<std::string>{"丙", "乙"}));
  EXPECT_EQ(Column(SalesDrafts(), "定金"), (std::vector<std::string>{"30", "0"}));
  EXPECT_EQ(Column(SalesDrafts(), "审核"), (std::vector<std::string>{"1", "0"}))
      << "the workflow state stays";
  // Saving under the draft's own number is the ordinary case and must not count as a duplicate of
  // itself.
  EXPECT_EQ(tarvin::SaveDraft(SalesDrafts(), "", "XD9", "XD9", values, "行2"), DraftWrite::kWritten);
}

// 单据号 keys a draft: no writer stores a second record under a number, and each writes the one
// record its number names.
TEST_F(DraftsTest, EveryWriterAddressesOneDraftAndRefusesADuplicateNumber) {
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250301t1", Draft(DraftDay(2), "甲")));
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250301t2", Draft(DraftDay(1), "乙")));
  const auto numbers = [&] { return Column(SalesDrafts(), "单据号"); };
  const std::vector<std::string> both{"LS250301t1", "LS250301t2"};
  EXPECT_FALSE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250301t1", Draft(DraftDay(1), "丙")));
  EXPECT_EQ(numbers(), both);
  // Both numbers exist, so this is a rename onto a taken number; the caller passes null when it
  // does not want the content back.
  EXPECT_EQ(
      tarvin::WriteDraftRecord(SalesDrafts(), "", "LS250301t2", "LS250301t1", Draft(DraftDay(1)), nullptr),
      DraftWrite::kDuplicate);
  EXPECT_EQ(tarvin::WriteDraftTexts(SalesDrafts(), "", "LS250301t9", "头", "行"), DraftWrite::kMissing);
  EXPECT_EQ(tarvin::WriteDraftTexts(SalesDrafts(), "", "LS250301t2", "头", "行"), DraftWrite::kWritten);
  EXPECT_EQ(Column(SalesDrafts(), "内容"), (std::vector<std::string>{"", "行"}));
  // WriteDraftTexts changes the header and content only; the party 乙 given when the draft was
  // added stays.
  EXPECT_EQ(Column(SalesDrafts(), "单位名"), (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(numbers(), both);
}

// A new draft's number is free among the drafts and the year's executed documents, even when a
// draft dated elsewhere keeps a number of the day.
TEST_F(DraftsTest, ANewDraftNumberIsTheNextFreeOneOfTheDay) {
  const std::string scratch = rt::JoinPath(folder.path(), "lsk\\lsbh.edb");
  const std::string year = rt::JoinPath(folder.path(), "xsk\\aaspltt.edb");
  // Two places are searched for taken numbers, the draft table and the year's executed headers,
  // both using the same scratch table path. The remaining values are the type code that starts the
  // number and the day it is made for.
  const tarvin::DraftNumbering numbering{{SalesDrafts(), scratch, "", false},
                                         {year, scratch, "", true},
                                         "LS",
                                         tarvin::DateBoxesOf(DraftDay(1)),
                                         DraftDay(1)};
  EXPECT_EQ(tarvin::NextDraftNumber(numbering), "LS250301t1");
  // The draft first dated 1 March, then moved to the 2nd, keeps LS250301t1.
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250301t1", Draft(DraftDay(2))));
  // The draft is dated the 2nd, yet its number carries 250301, so t1 is taken for the 1st: the
  // number's text counts, not the date field.
  EXPECT_EQ(tarvin::NextDraftNumber(numbering), "LS250301t2");
  StoreYear(year, {documents_test::Executed(DraftDay(1), "PF250301t6", "客户", "主仓库")});
  // The serial is shared across type codes: PF250301t6 pushes LS to t7. It follows the highest
  // serial in use, 6 + 1, and does not fill the gap from 2 to 5.
  EXPECT_EQ(tarvin::NextDraftNumber(numbering), "LS250301t7") << "executed documents count too";
  // A serial past an int's range, typed by hand, is followed by the next one.
  StoreYear(year, {documents_test::Executed(DraftDay(1), "PF250301t3000000000", "客户", "主仓库")});
  // StoreYear replaced the year's documents, so t6 is gone and 3000000000 + 1 is expected; an int
  // ends at 2147483647.
  EXPECT_EQ(tarvin::NextDraftNumber(numbering), "LS250301t3000000001");
  // A draft holding the day's last serial leaves none: no number rather than one taken.
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250301t3000000001", Draft(DraftDay(1))));
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250301t999999999999999", Draft(DraftDay(1))));
  EXPECT_EQ(tarvin::NextDraftNumber(numbering), std::nullopt);
}

TEST_F(DraftsTest, TheNewestPlainDraftOfTheArea) {
  EXPECT_FALSE(tarvin::LatestPlainDraft(PurchaseDrafts(), "", DocumentMode::kPurchase).has_value());
  // All six share one date, so record order alone decides which is newest: CG1 is record 1 and BY1
  // record 6, which the Goto calls below rely on.
  for (const char* number : {"CG1", "RK1", "CD1", "DB1", "CG2", "BY1"})
    ASSERT_TRUE(tarvin::AddDraftRecord(PurchaseDrafts(), "", number, Draft(DraftDay(1))));
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(PurchaseDrafts(), ""));
    ASSERT_TRUE(table.Goto(5));
    ASSERT_TRUE(table.Write("审核", rt::Value(2)));  // CG2 awaits inspection
    ASSERT_TRUE(table.Goto(6));
    ASSERT_TRUE(table.Write("审核", rt::Value(1)));  // BY1 is in the workflow
  }
  // From the end, BY1 and CG2 drop out for their approval state and DB1 belongs to stock, which
  // leaves CD1 for purchase.
  EXPECT_EQ(tarvin::LatestPlainDraft(PurchaseDrafts(), "", DocumentMode::kPurchase), "CD1");
  EXPECT_EQ(tarvin::LatestPlainDraft(PurchaseDrafts(), "", DocumentMode::kStock), "DB1");
  // Asked for sales, the same table gives DB1, the last record whose approval is still 0.
  EXPECT_EQ(tarvin::LatestPlainDraft(PurchaseDrafts(), "", DocumentMode::kSales), "DB1");
}

}  // namespace
