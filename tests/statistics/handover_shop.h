/*
 * Builds a small working shop on disk and offers the helpers that window tests derive from. The
 * constructor prepares the context first, because the table password and the paths used for every
 * later table come from it. Tests then add records, customers or suppliers, run a window on
 * `module`, and compare ledger files or grid texts. Message boxes go through `script`: an answer
 * must be queued before the action that opens the box, and the box is kept in `boxes` for
 * checking.
 */
#pragma once
// A program folder for the handover and query windows: the four ledgers, the operator table with
// 甲, 乙 and 丙 (passwords pw-甲, pw-乙, pw-丙), lsk, and a statistics module whose operator is 甲.
// Boxes are answered by the script; the clock is set to 2024-05-20.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/operator_table.h"
#include "core/reconciliation.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/statistics_entry.h"
#include "stored_parties.h"
#include "support/operator_records.h"
#include "support/temp_folder.h"

namespace handover_test {

using GridTexts = std::vector<std::vector<std::string>>;
// What a test compares of a ledger record: 日期, 单据编号, party, 收款人, 应收, 现收, 收款.
using BookRow = std::tuple<std::string, std::string, std::string, std::string, double, double, bool>;

inline rt::DateTime DayOf(int d, int month = 5, int year = 2024) {
  return rt::DateTime::FromParts(year, month, d);
}

// Unlike the day, number and amount due, the party is fixed; 挂账 and 收款 stay at the record's
// defaults.
inline tarvin::ReconciliationRecord Record(std::string cashier, double cash, int day = 1,
                                           std::string number = "LS0001", double due = 0) {
  tarvin::ReconciliationRecord r;
  r.日期 = DayOf(day);
  r.单据编号 = std::move(number);
  r.单位名称 = "散客";
  r.收款人 = std::move(cashier);
  r.应收金额 = due;
  r.现收金额 = cash;
  return r;
}

// A handover row booked to `receiver`, as the handover writes them.
inline tarvin::ReconciliationRecord HandoverRow(std::string giver, std::string receiver, double cash,
                                                int day = 1) {
  // The receiver becomes the cashier and the giver replaces the party, so takings summed by 收款人
  // fall to the receiver.
  tarvin::ReconciliationRecord r = Record(std::move(receiver), cash, day, "交班移交");
  r.单位名称 = std::move(giver);
  r.收款 = true;
  return r;
}

class HandoverShop : public ::testing::Test {
 protected:
  // Order matters: the key text is set before the table password is enciphered with it, and both
  // before the first MakeTable, which reads the password back through Password(). SetFolderValues
  // supplies the paths, the operator table's among them.
  HandoverShop() {
    rt::SetClockForTest(rt::DateTime::FromParts(2024, 5, 20, 9, 0, 0));
    context.key_text = "test-key";
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData("表密码", context.key_text);
    tarvin::SetFolderValues(context, folder.path());
    context.operator_name = "甲";
    for (const char* area : {"dzk", "lsk", "tzrb", "spk", "khk", "gyk", "cwk", "xsk"})
      rt::CreateFolder(folder.File(area));
    for (std::string_view ledger : {tarvin::kIncomingLedger, tarvin::kOutgoingLedger,
                                    tarvin::kIncomingArchiveLedger, tarvin::kOutgoingArchiveLedger}) {
      MakeTable(Ledger(ledger), tarvin::ReconciliationFields());
    }
    MakeTable(context.operator_table_path, tarvin::OperatorTableFields());
    rt::TableFile operators;
    EXPECT_TRUE(operators.Open(context.operator_table_path, Password()));
    EXPECT_TRUE(tarvin::AppendOperatorGroupRecord(
        operators,
        testing_support::OperatorGroupAsSaved("收银", {{"甲", "pw-甲"}, {"乙", "pw-乙"}, {"丙", "pw-丙"}})));
  }
  // The test clock outlives the fixture, so it is released here; otherwise later tests in the same
  // run would stay on 2024-05-20.
  ~HandoverShop() override { rt::SetClockForTest(std::nullopt); }

  std::string Password() const { return std::string(tarvin::TablePassword(context).View()); }
  // A new table opens with an empty password and gets the shop's own at once, as the other helpers
  // open with Password().
  void MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields) const {
    EXPECT_TRUE(rt::CreateTable(path, fields)) << path;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, "") && table.ChangePassword(Password()));
  }
  std::string Ledger(std::string_view name) const {
    return tarvin::ReconciliationLedgerPath(folder.path(), name);
  }

  // Customers and suppliers as their windows add them (stored_parties.h), numbered 800001… and
  // 900001… in the order given.
  void AddCustomers(const std::vector<std::string>& names) {
    // Numbering continues over calls: after three customers the next call starts at 800004, so
    // codes do not repeat.
    stats_parties::AddCustomers(context, Password(), names, 800001 + customers_added_);
    customers_added_ += static_cast<int>(names.size());
  }
  void AddSuppliers(const std::vector<std::string>& names) {
    stats_parties::AddSuppliers(context, Password(), names, 900001 + suppliers_added_);
    suppliers_added_ += static_cast<int>(names.size());
  }
  // The 单位编号 AddCustomers or AddSuppliers gave the party of that name.
  std::string PartyCode(const std::string& table, const std::string& name) const {
    rt::TableFile parties;
    EXPECT_TRUE(parties.Open(folder.File(table), Password()));
    // A missing name fails the test with that name in the message.
    EXPECT_TRUE(parties.First() && parties.Find(rt::TableFilter().Equals("单位名称", rt::Value(name))))
        << name;
    return parties.ReadText("单位编号");
  }

  void Add(std::string_view ledger, const std::vector<tarvin::ReconciliationRecord>& records) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Ledger(ledger), Password()));
    for (const auto& r : records) ASSERT_TRUE(tarvin::AppendReconciliationRecord(table, r));
  }

  // Reads in stored order; the date is compared as ISO text without a time, and the party comes
  // from column 3.
  std::vector<BookRow> RowsAt(const std::string& path) const {
    std::vector<BookRow> rows;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, Password())) << rt::TableLastError();
    for (bool more = table.First(); more; more = table.Next()) {
      rows.emplace_back(table.ReadDate("日期").ToIsoDate(), table.ReadText("单据编号"), table.ReadText(3),
                        table.ReadText("收款人"), table.ReadNumber("应收金额"), table.ReadNumber("现收金额"),
                        table.ReadLogical("收款"));
    }
    return rows;
  }
  std::vector<BookRow> LedgerRows(std::string_view ledger) const { return RowsAt(Ledger(ledger)); }
  std::vector<std::vector<BookRow>> AllLedgers() const {
    return {LedgerRows(tarvin::kIncomingLedger), LedgerRows(tarvin::kOutgoingLedger),
            LedgerRows(tarvin::kIncomingArchiveLedger), LedgerRows(tarvin::kOutgoingArchiveLedger)};
  }

  // Returns every grid row, captions and titles included, so callers that want data only have to
  // skip those themselves.
  static GridTexts GridRows(rt::GridHandle grid) {
    GridTexts rows;
    for (int r = 0; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c = 0; c < rt::GridColumnCount(grid); ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    return rows;
  }

  // Answers the next message box with OK and keeps it.
  void ExpectBox() {
    script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& l) -> std::optional<int> {
      boxes.push_back(l);
      return rt::kAnswerOk;
    });
  }
  // Runs `action` expecting exactly one box; its text and icon.
  template <typename Action>
  std::pair<std::string, int> Box(Action action) {
    boxes.clear();
    ExpectBox();
    action();
    EXPECT_EQ(script.Pending(), 0);
    return boxes.empty() ? std::pair{std::string(), -1} : std::pair{boxes[0].text, boxes[0].icon};
  }

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  // Declared after `context`, which it is built on. It is constructed before the constructor's
  // body fills the context in.
  tarvin::StatisticsModule module{context};

 private:
  int customers_added_ = 0;
  int suppliers_added_ = 0;

 protected:
  // Whatever the script reports becomes a test failure rather than stopping the run.
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};
  std::vector<rt::ModalLoop> boxes;
};

}  // namespace handover_test
