// The handover list, the per-cashier takings read from it, and the handover itself: one change
// over the four ledgers that carries the sums of exactly the records it moves.
#include "statistics/handover/handover_ledgers.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/reconciliation.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using tarvin::CashierTakings;
using tarvin::ReconciliationRecord;

// The password each Shop table is given; the handover list is built and opened under it too.
constexpr std::string_view kLedgerPassword = "ledger-key";

// Days fall in May 2024 and carry no time of day; On sets one where a test needs it.
rt::DateTime Day(int d) { return rt::DateTime::FromParts(2024, 5, d); }

// An ordinary ledger record: always dated the 1st with the same party, and 收款 is left at the
// record's own default. Tests that leave out due and credit get cash with nothing owed, which
// still counts as takings.
ReconciliationRecord R(std::string cashier, double cash, std::string number = "LS0001", double due = 0,
                       double credit = 0) {
  ReconciliationRecord r;
  r.日期 = Day(1);
  r.单据编号 = std::move(number);
  r.单位名称 = "散客";
  r.收款人 = std::move(cashier);
  r.应收金额 = due;
  r.现收金额 = cash;
  r.挂账金额 = credit;
  return r;
}

// A handover row received by `cashier` from `giver`.
ReconciliationRecord Received(std::string cashier, double cash, std::string giver = "", double due = 0) {
  // `due` fills 应收 and 挂账 alike, so Received("B", 50, "A", 900) has 900 in both and 50 in cash.
  // Where the two must differ, a test has to read 挂账金额 from the table itself.
  ReconciliationRecord r = R(std::move(cashier), cash, std::string(tarvin::kHandoverNumber), due, due);
  r.单位名称 = std::move(giver);
  r.收款 = true;
  return r;
}

// What a test compares of a ledger record.
using LedgerRow = std::tuple<std::string, std::string, std::string, double, double,
                             bool>;  // 单据编号, party, 收款人, 应收, 现收, 收款

// The date and 挂账 are left out, so two records that differ only there compare equal. Tests that
// care about either read it separately.
LedgerRow Of(const ReconciliationRecord& r) {
  return {r.单据编号, r.单位名称, r.收款人, r.应收金额, r.现收金额, r.收款};
}

// A program folder with the four ledgers, empty.
class Shop {
 public:
  // The folders have to exist before a table can be created in them. A new table opens with an
  // empty password, so it is opened that way once and then given the shared one; without that step
  // the later opens with kLedgerPassword would not match.
  Shop() {
    rt::CreateFolder(folder.File("dzk"));
    rt::CreateFolder(folder.File("lsk"));
    for (std::string_view ledger : {tarvin::kIncomingLedger, tarvin::kOutgoingLedger,
                                    tarvin::kIncomingArchiveLedger, tarvin::kOutgoingArchiveLedger}) {
      const std::string path = Ledger(ledger);
      EXPECT_TRUE(rt::CreateTable(path, tarvin::ReconciliationFields()));
      rt::TableFile table;
      EXPECT_TRUE(table.Open(path, "") && table.ChangePassword(kLedgerPassword));
    }
  }

  std::string Ledger(std::string_view name) const {
    return tarvin::ReconciliationLedgerPath(folder.path(), name);
  }
  std::string List() const { return folder.File("lsk\\lsjbb.edb"); }

  // Appends in the order given, which matters because the tests compare rows by position. The
  // table is local, so each call opens the ledger afresh and may follow a handover.
  void Add(std::string_view ledger, const std::vector<ReconciliationRecord>& records) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Ledger(ledger), kLedgerPassword));
    for (const ReconciliationRecord& r : records) ASSERT_TRUE(tarvin::AppendReconciliationRecord(table, r));
  }

  // Reads a table in stored order. First is false on an empty table, so the loop body is skipped
  // and the result is an empty vector. The party is read by its position, 3, and lines up with the
  // 单位名称 that Of takes.
  static std::vector<LedgerRow> RowsAt(std::string_view path) {
    std::vector<LedgerRow> rows;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, kLedgerPassword)) << rt::TableLastError();
    for (bool more = table.First(); more; more = table.Next()) {
      rows.emplace_back(table.ReadText("单据编号"), table.ReadText(3), table.ReadText("收款人"),
                        table.ReadNumber("应收金额"), table.ReadNumber("现收金额"),
                        table.ReadLogical("收款"));
    }
    return rows;
  }
  std::vector<LedgerRow> Rows(std::string_view ledger) const { return RowsAt(Ledger(ledger)); }

  // The four ledgers, record for record.
  std::vector<std::vector<LedgerRow>> All() const {
    // The order is incoming, outgoing, incoming archive, outgoing archive. Two snapshots compare
    // equal only if no ledger gained, lost or reordered a row.
    return {Rows(tarvin::kIncomingLedger), Rows(tarvin::kOutgoingLedger),
            Rows(tarvin::kIncomingArchiveLedger), Rows(tarvin::kOutgoingArchiveLedger)};
  }

  // Rebuilds the list from the two current ledgers before summing, so a call after a new posting
  // or a handover sees the change. The list file is overwritten by each call. An absent sum is
  // returned as no rows.
  std::vector<CashierTakings> Takings() {
    EXPECT_TRUE(tarvin::HandoverListBuild(Ledger(tarvin::kIncomingLedger), Ledger(tarvin::kOutgoingLedger),
                                          List(), kLedgerPassword));
    rt::TableFile list;
    EXPECT_TRUE(list.Open(List(), kLedgerPassword));
    return tarvin::CashierTakingsSums(list).value_or(std::vector<CashierTakings>{});
  }

  // The fixed date, the 9th, differs from the 1st that R writes, so a row booked by the handover
  // can be told from the records it moves. The giver is empty for an opening amount.
  tarvin::HandoverRequest Request(std::string giver, std::string receiver) const {
    return {folder.path(), std::string(kLedgerPassword), std::move(giver), std::move(receiver), Day(9)};
  }

  testing_support::TempFolder folder;
};

// Deriving from Shop gives each test its own folder and lets it call Add, Rows and Takings
// directly.
class HandoverLedgersTest : public ::testing::Test, public Shop {};

// The list is what the takings are summed from, so the sign is settled here: an outgoing 30 is
// stored as -30 in both 应收 and 现收, and plain addition then gives the net amount.
TEST_F(HandoverLedgersTest, TheListHoldsTheOutgoingRecordsNegatedThenTheIncomingOnes) {
  struct Case {
    const char* name;
    std::vector<ReconciliationRecord> incoming, outgoing;
    std::vector<LedgerRow> list;
  };
  const Case cases[] = {
      {"both ledgers empty", {}, {}, {}},
      {"outgoing empty", {R("A", 100), R("B", 5)}, {}, {Of(R("A", 100)), Of(R("B", 5))}},
      {"a return of 30 before a sale of 100",
       {R("A", 100, "LS0002", 100)},
       {R("A", 30, "XT0001", 30)},
       {Of(R("A", -30, "XT0001", -30)), Of(R("A", 100, "LS0002", 100))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder; in a shared one the records of earlier cases would stay in
    // the ledgers and enter the next list.
    Shop fresh;
    fresh.Add(tarvin::kIncomingLedger, c.incoming);
    fresh.Add(tarvin::kOutgoingLedger, c.outgoing);
    ASSERT_TRUE(tarvin::HandoverListBuild(fresh.Ledger(tarvin::kIncomingLedger),
                                          fresh.Ledger(tarvin::kOutgoingLedger), fresh.List(),
                                          kLedgerPassword));
    EXPECT_EQ(RowsAt(fresh.List()), c.list);
    rt::TableFile list;
    ASSERT_TRUE(list.Open(fresh.List(), kLedgerPassword));
    // LedgerRow covers six values only, so the field count is checked to show that the list keeps
    // as many columns as a ledger.
    EXPECT_EQ(list.Fields().size(), tarvin::ReconciliationFields().size());
  }
}

// A row needs net cash other than zero. A cashier with only amounts due, or whose cash cancels
// out, gets none, and cash received at a handover is counted in `cash` and shown again in
// `received`.
TEST_F(HandoverLedgersTest, TakingsArePerCashierInFirstAppearanceWithCashReceivedAtHandover) {
  struct Case {
    const char* name;
    std::vector<ReconciliationRecord> incoming, outgoing;
    std::vector<std::tuple<std::string, double, double, double, double>>
        rows;  // name, 应收, cash, 挂账, received
  };
  // In the case with 900 due, B sells for 10 and receives 50 from A: cash is 10 + 50 = 60 and
  // received is 50, but 应收 stays 10 because the 900 belongs to A's sales. In the last case B
  // stands before A, as the list begins with the outgoing record, and his cash is 7 - 1 = 6.
  const Case cases[] = {
      {"nothing taken", {}, {}, {}},
      {"a return before a sale nets to 70",
       {R("A", 100, "LS1", 100)},
       {R("A", 30, "XT1", 30)},
       {{"A", 70, 70, 0, 0}}},
      {"an opening amount alone", {Received("B", 200)}, {}, {{"B", 0, 200, 0, 200}}},
      {"no cash but amounts due: no row", {R("A", 0, "PF1", 80, 80)}, {}, {}},
      {"cash that cancels: no row", {R("A", 40)}, {R("A", 40, "XT1")}, {}},
      {"a handover row's other amounts are not the receiver's",
       {R("B", 10, "LS1", 10), Received("B", 50, "A", 900)},
       {},
       {{"B", 10, 60, 0, 50}}},
      {"outgoing cashiers come first",
       {R("A", 5), R("B", 7)},
       {R("B", 1, "XT1")},
       {{"B", 0, 6, 0, 0}, {"A", 0, 5, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop fresh;
    fresh.Add(tarvin::kIncomingLedger, c.incoming);
    fresh.Add(tarvin::kOutgoingLedger, c.outgoing);
    std::vector<std::tuple<std::string, double, double, double, double>> got;
    for (const CashierTakings& t : fresh.Takings())
      got.emplace_back(t.name, t.应收, t.cash, t.挂账, t.received);
    EXPECT_EQ(got, c.rows);
  }
}

// A's moved records give cash 100 + 20 + 50 - 30 = 140, 应收 100 + 50 + 50 - 30 = 170 and 挂账 30.
// These sums must come from the records moved at the time of the handover, not from takings read
// earlier.
TEST_F(HandoverLedgersTest, AHandoverMovesTheGiversRecordsAndCarriesWhatMoved) {
  Add(tarvin::kIncomingLedger, {R("A", 100, "LS1", 100), R("B", 7, "LS2"), R("A", 20, "PF1", 50, 30)});
  Add(tarvin::kOutgoingLedger, {R("A", 30, "XT1", 30), R("B", 2, "XT2")});
  Add(tarvin::kIncomingArchiveLedger, {R("Z", 1, "LS0")});
  // Taken before the late sale on purpose: A's cash is 100 + 20 - 30 = 90 here, while the handover
  // has to carry 140.
  const std::vector<CashierTakings> at_opening = Takings();
  // Posted after the window opened: carried all the same.
  Add(tarvin::kIncomingLedger, {R("A", 50, "LS3", 50)});

  std::string error;
  ASSERT_TRUE(tarvin::RunHandover(Request("A", "B"), error)) << error;

  // B's own sale keeps its place and the handover row is appended behind it, with B as cashier and
  // A as party.
  EXPECT_EQ(Rows(tarvin::kIncomingLedger),
            (std::vector<LedgerRow>{Of(R("B", 7, "LS2")), Of(Received("B", 140, "A", 170))}));
  EXPECT_EQ(Rows(tarvin::kOutgoingLedger), std::vector<LedgerRow>{Of(R("B", 2, "XT2"))});
  // Moved records go behind what the archive already held and keep their ledger order, the late
  // sale included.
  EXPECT_EQ(Rows(tarvin::kIncomingArchiveLedger),
            (std::vector<LedgerRow>{Of(R("Z", 1, "LS0")), Of(R("A", 100, "LS1", 100)),
                                    Of(R("A", 20, "PF1", 50, 30)), Of(R("A", 50, "LS3", 50))}));
  EXPECT_EQ(Rows(tarvin::kOutgoingArchiveLedger), std::vector<LedgerRow>{Of(R("A", 30, "XT1", 30))});
  // A comes first because the first outgoing record is his; B is second.
  ASSERT_EQ(at_opening.size(), 2u);
  EXPECT_EQ(at_opening[0].cash, 90);  // A before the late sale
  rt::TableFile incoming;
  // Row numbers start at 1, so 2 is the handover row behind B's sale. Its 挂账 and date are read
  // here because LedgerRow does not hold them.
  ASSERT_TRUE(incoming.Open(Ledger(tarvin::kIncomingLedger), kLedgerPassword) && incoming.Goto(2));
  EXPECT_EQ(incoming.ReadNumber("挂账金额"), 30);
  EXPECT_EQ(incoming.ReadDate("日期"), Day(9));

  // B's takings now: his own 7 − 2 and the 140 he received.
  const std::vector<CashierTakings> after = Takings();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(std::tie(after[0].name, after[0].cash, after[0].received),
            std::make_tuple(std::string("B"), 145.0, 140.0));
}

// The same handover twice: the second finds nothing of the giver left, moves nothing and carries
// zero (a handover without takings is still booked), so every figure stays as the first left it.
TEST_F(HandoverLedgersTest, ASecondHandoverOfTheSameShiftLeavesTheFiguresAsOnce) {
  Add(tarvin::kIncomingLedger, {R("A", 100, "LS1", 100)});
  Add(tarvin::kOutgoingLedger, {R("A", 30, "XT1", 30)});
  std::string error;
  ASSERT_TRUE(tarvin::RunHandover(Request("A", "B"), error)) << error;
  // Reads both archive files anew at each call, so the value kept in `archived` is a snapshot to
  // compare with a later read.
  const auto archives = [&] {
    return std::make_pair(Rows(tarvin::kIncomingArchiveLedger), Rows(tarvin::kOutgoingArchiveLedger));
  };
  const auto archived = archives();
  const std::vector<LedgerRow> incoming = Rows(tarvin::kIncomingLedger);
  const std::vector<LedgerRow> outgoing = Rows(tarvin::kOutgoingLedger);

  ASSERT_TRUE(tarvin::RunHandover(Request("A", "B"), error)) << error;
  EXPECT_EQ(archives(), archived);
  EXPECT_EQ(Rows(tarvin::kOutgoingLedger), outgoing);
  std::vector<LedgerRow> expected = incoming;
  expected.push_back(Of(Received("B", 0, "A")));
  EXPECT_EQ(Rows(tarvin::kIncomingLedger), expected) << "a handover row carrying nothing";
  // One cashier remains: the zero row adds nothing to B's 100 - 30 = 70, and A has no record left
  // in the two ledgers.
  ASSERT_EQ(Takings().size(), 1u);
  EXPECT_EQ(Takings()[0].cash, 70) << "B holds what A handed over, once";
}

// Takings whose sums and differences carry binary noise in doubles: the handover row carries the
// cent, and the cashiers' takings read as cents.
TEST_F(HandoverLedgersTest, NoisyTakingsAreCarriedAndSummedAsTheirCents) {
  Add(tarvin::kIncomingLedger,
      {R("A", 87.67, "LS1", 87.67), R("A", 20.64, "LS2", 20.64), R("A", 19.94, "LS3", 19.94)});
  Add(tarvin::kOutgoingLedger, {R("A", 124.93, "XT1", 124.93)});
  const std::vector<CashierTakings> before = Takings();
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(std::tie(before[0].应收, before[0].cash), std::make_tuple(3.32, 3.32));
  std::string error;
  ASSERT_TRUE(tarvin::RunHandover(Request("A", "B"), error)) << error;
  rt::TableFile incoming;
  ASSERT_TRUE(incoming.Open(Ledger(tarvin::kIncomingLedger), kLedgerPassword) && incoming.Goto(1));
  // Read as text to check the stored figure itself: any extra digits would show in the string.
  EXPECT_EQ(incoming.ReadText("应收金额"), "3.32");
  EXPECT_EQ(incoming.ReadText("现收金额"), "3.32");
}

// B's handover includes what he received: his own 10 and the 100 from A make the 110 booked to C.
// The row that brought him the 100 is then archived like his sale, so it is not carried a second
// time.
TEST_F(HandoverLedgersTest, AChainCarriesWhatEachCashierReceived) {
  Add(tarvin::kIncomingLedger, {R("A", 100), R("B", 10)});
  std::string error;
  ASSERT_TRUE(tarvin::RunHandover(Request("A", "B"), error)) << error;
  ASSERT_TRUE(tarvin::RunHandover(Request("B", "C"), error)) << error;
  EXPECT_EQ(Rows(tarvin::kIncomingLedger), std::vector<LedgerRow>{Of(Received("C", 110, "B"))});
  EXPECT_EQ(Rows(tarvin::kIncomingArchiveLedger),
            (std::vector<LedgerRow>{Of(R("A", 100)), Of(R("B", 10)), Of(Received("B", 100, "A"))}));
  // A cashier without records hands over nothing, but the handover is still booked.
  ASSERT_TRUE(tarvin::RunHandover(Request("D", "C"), error)) << error;
  EXPECT_EQ(Rows(tarvin::kIncomingLedger).back(), Of(Received("C", 0, "D")));
}

// Fails each write of the handover in turn and expects no trace of the earlier ones. The same shop
// serves all attempts, which works only because a failed one leaves the ledgers as they were.
TEST_F(HandoverLedgersTest, AFailedWriteAnywhereInAHandoverLeavesTheFourLedgersAsTheyWere) {
  Add(tarvin::kIncomingLedger, {R("A", 100), R("B", 10), R("A", 5)});
  Add(tarvin::kOutgoingLedger, {R("A", 30, "XT1"), R("B", 1, "XT2")});
  const std::vector<std::vector<LedgerRow>> before = All();
  // The ledger each write goes to, in turn: the failure names it.
  const char* const written[] = {"cjdzd", "spdzd", "spdzd", "cxdzd", "gjdzd", "gjdzd", "spdzd", "spdzd"};
  int writes = 0;
  for (int fail_at = 1;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    int seen = 0;
    std::string error;
    // The callback is asked before each write and answers false only on call number fail_at.
    // `seen` starts from zero for every attempt.
    const bool done = tarvin::RunHandover(Request("A", "B"), error, [&] { return ++seen != fail_at; });
    // The handover succeeds once fail_at lies beyond its last write. With eight writes the ninth
    // attempt is the first to finish, and 9 - 1 = 8 is recorded.
    if (done) {
      writes = fail_at - 1;
      break;
    }
    // Guards the index below, as `written` has eight entries; a handover with more writes stops
    // here rather than reading past the end.
    ASSERT_LE(fail_at, 8);
    EXPECT_EQ(error,
              std::string("无法写入 dzk\\") + written[fail_at - 1] + ".edb（写入表文件失败），不能交接");
    EXPECT_EQ(All(), before);
    ASSERT_LT(fail_at, 20);
  }
  // Three writes per ledger, the handover row and the commit.
  EXPECT_EQ(writes, 8);
  // The attempt that finished must have changed something, or the unchanged ledgers above would
  // prove nothing.
  EXPECT_NE(All(), before);
}

// Blanks around the number are accepted and so is a negative amount. An empty text, letters in
// place of digits or a trailing unit are refused whole, with no part of the number used.
TEST_F(HandoverLedgersTest, AnOpeningAmountMustBeANumber) {
  struct Case {
    const char* text;
    bool booked;
    double cash;
  };
  const Case cases[] = {{"200", true, 200}, {" 12.5 ", true, 12.5}, {"-3", true, -3},
                        {"2OO", false, 0},  {"", false, 0},         {"12元", false, 0}};
  // Grows with each booked case because all cases write to one ledger; a refused text must leave
  // it exactly as it was.
  std::vector<LedgerRow> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(tarvin::BookOpeningAmount(Request("", "B"), c.text, error), c.booked);
    if (c.booked) {
      expected.push_back(Of(Received("B", c.cash)));
    } else {
      EXPECT_EQ(error, tarvin::kOpeningAmountNotNumber);
    }
    EXPECT_EQ(Rows(tarvin::kIncomingLedger), expected);
  }
  std::string error;
  // A valid amount whose write is refused: the error names the incoming ledger's file and no row
  // appears.
  EXPECT_FALSE(tarvin::BookOpeningAmount(Request("", "B"), "1", error, [] { return false; }));
  EXPECT_EQ(error, "无法写入 dzk\\spdzd.edb（写入表文件失败），不能交接");
  EXPECT_EQ(Rows(tarvin::kIncomingLedger), expected);
}

// Puts the record at 17:30, while the query's bounds are plain days. A record on the last day must
// still be found, so the comparison has to go by day and not by moment.
ReconciliationRecord On(int day, ReconciliationRecord r) {
  r.日期 = rt::DateTime::FromParts(2024, 5, day, 17, 30);
  return r;
}

// An empty cashier matches everyone. The flag chooses between ordinary records and handover rows,
// so B's received row on the 3rd is absent from the one-day case although its date fits.
TEST_F(HandoverLedgersTest, AHistoryQueryCopiesTheArchivedRecordsOfItsDaysCashierAndKind) {
  Add(tarvin::kIncomingArchiveLedger,
      {On(1, R("A", 1, "LS1")), On(2, R("B", 2, "LS2")), On(3, R("A", 3, "LS3")), On(5, R("A", 5, "LS5")),
       On(3, Received("B", 9, "A")), On(6, R("A", 6, "LS6"))});
  struct Case {
    const char* name;
    int start, end;
    std::string cashier;
    bool handover_rows;
    std::vector<std::string> numbers;
  };
  // With the start on the 5th and the end on the 2nd, only records of exactly those two days are
  // taken: LS3 lies between them and is left out, as are LS1 and LS6 outside.
  const Case cases[] = {
      {"one day", 3, 3, "", false, {"LS3"}},
      {"a period holds both ends", 2, 5, "", false, {"LS2", "LS3", "LS5"}},
      {"a start after the end takes those two days", 5, 2, "", false, {"LS2", "LS5"}},
      {"one cashier", 1, 6, "A", false, {"LS1", "LS3", "LS5", "LS6"}},
      {"handovers only", 1, 6, "", true, {"交班移交"}},
      {"nothing matches", 7, 9, "", false, {}},
  };
  // One scratch file serves all cases, so each copy must replace what the last one left; the final
  // case expects it empty.
  const std::string scratch = folder.File("lsk\\lsskd.edb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tarvin::ArchivePeriodCopy(Ledger(tarvin::kIncomingArchiveLedger), scratch, kLedgerPassword,
                                          Day(c.start), Day(c.end), c.cashier, c.handover_rows))
        << rt::TableLastError();
    std::vector<std::string> numbers;
    for (const LedgerRow& row : RowsAt(scratch)) numbers.push_back(std::get<0>(row));
    EXPECT_EQ(numbers, c.numbers);
  }
}

// Without handover rows, A has 应收 120 - 10 = 110, cash 100 - 10 = 90 and 挂账 20. With them, only
// C's received row counts, and there its 应收 and 挂账 are summed too, unlike in the cashier takings.
TEST_F(HandoverLedgersTest, HistorySumsCountTakingsOrHandoversNeverBoth) {
  Add(tarvin::kIncomingLedger, {R("A", 100, "LS1", 120, 20), R("B", 0, "PF1", 50, 50), R("C", 40),
                                Received("C", 70, "A", 300), R("D", 5)});
  Add(tarvin::kOutgoingLedger, {R("C", 40, "XT1"), R("A", 10, "XT2", 10)});
  ASSERT_TRUE(tarvin::HandoverListBuild(Ledger(tarvin::kIncomingLedger), Ledger(tarvin::kOutgoingLedger),
                                        List(), kLedgerPassword));
  rt::TableFile list;
  ASSERT_TRUE(list.Open(List(), kLedgerPassword));
  using Sums = std::tuple<std::string, double, double, double>;  // name, 应收, 现收, 挂账
  const auto sums = [&](bool handover_rows) {
    std::vector<Sums> rows;
    const auto takings = tarvin::ArchiveTakingsSums(list, handover_rows);
    EXPECT_TRUE(takings.has_value());
    for (const CashierTakings& t : takings.value_or(std::vector<CashierTakings>{})) {
      rows.emplace_back(t.name, t.应收, t.cash, t.挂账);
      // The archive sums leave `received` at zero in both modes; a handover's cash is reported in
      // `cash`.
      EXPECT_EQ(t.received, 0);
    }
    return rows;
  };
  // C nets to 0 and B took no cash; the 70 C received is no takings of his.
  EXPECT_EQ(sums(false), (std::vector<Sums>{{"A", 110, 90, 20}, {"D", 0, 5, 0}}));
  EXPECT_EQ(sums(true), (std::vector<Sums>{{"C", 300, 70, 300}}));
}

}  // namespace
