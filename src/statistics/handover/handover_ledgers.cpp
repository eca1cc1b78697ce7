/*
 * Reads and writes the cashier ledgers: sums per cashier, the merged list behind them, period
 * extracts of the archives, and the handover itself. Two kinds of row share a ledger, and two
 * filters tell them apart: open takings have 收款 false, while handover rows have 收款 true and the
 * handover number. A handover sums the giver's records, moves them to the archives and books the
 * net as one handover row for the receiver, all inside one change over four tables that is rolled
 * back on failure. Outgoing amounts count as negative wherever the two ledgers are joined.
 */
#include "statistics/handover/handover_ledgers.h"

#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "core/typed_figure.h"
#include "runtime/table/table_change.h"
#include "runtime/table/table_group.h"

namespace tarvin {
namespace {

constexpr std::string_view kInjectedFailure = "写入表文件失败";
constexpr std::string_view kNotHandedOver = "不能交接";

// The order is a contract: the sums come back in it, and the code below picks them by index, so
// s[1] is 现收金额. A field moved here must move in every such place.
const std::vector<std::string>& AmountFields() {
  static const std::vector<std::string> fields = {"应收金额", "现收金额", "挂账金额",
                                                  "卡抵金额", "分抵金额", "赠送金额"};
  return fields;
}

// The records a cashier took and has not handed over, and the handover rows he received.
rt::TableFilter OpenTakings() {
  rt::TableFilter filter;
  filter.Equals("收款", false).NotEquals("单据编号", std::string(kHandoverNumber));
  return filter;
}

rt::TableFilter HandoversReceived() {
  rt::TableFilter filter;
  filter.Equals("收款", true).Equals("单据编号", std::string(kHandoverNumber));
  return filter;
}

// Per 收款人, the six amounts of the open takings and the 现收 of the handovers received.
std::optional<std::vector<CashierTakings>> TakingsPerCashier(const rt::TableFile& table,
                                                             const rt::Selection& selection) {
  rt::GroupSumSpec spec;
  spec.keys = {"收款人"};
  for (const std::string& field : AmountFields()) spec.sums.push_back({field, OpenTakings()});
  // This seventh sum, s[6], is the cash that came with handovers. Of a handover row only 现收金额 is
  // counted; its other amounts match no sum here.
  spec.sums.push_back({"现收金额", HandoversReceived()});
  auto rows = table.GroupSums(spec, selection);
  if (!rows) return std::nullopt;
  std::vector<CashierTakings> result;
  for (const rt::GroupSumRow& row : *rows) {
    // Each cashier's sums are their cents, so the handover row carries no binary noise.
    std::vector<double> s = row.sums;
    for (double& sum : s) sum = Cents(sum);
    // Cash is what he took plus what he received: 300.00 of takings and a handover of 200.00 give
    // cash 500.00, with the 200.00 also kept on its own in the last member.
    result.push_back({row.keys[0].ToText(), s[0], Cents(s[1] + s[6]), s[2], s[3], s[4], s[5], s[6]});
  }
  return result;
}

rt::Selection OfCashier(const std::string& name) {
  rt::TableFilter filter;
  filter.Equals("收款人", name);
  return filter;
}

// The writes of one handover: each asks the probe first, and the failed one's table and reason
// are kept.
class HandoverWrites {
 public:
  // Keeps a reference, so the probe must outlive this object.
  explicit HandoverWrites(const HandoverProbe& probe) : probe_(probe) {}

  bool Write(std::string_view path, const std::function<bool()>& write) {
    // An empty probe lets each write run. A probe that returns false stops the write before it
    // starts, and the failure then carries the fixed reason instead of the table's own.
    injected_ = probe_ && !probe_();
    if (!injected_ && write()) return true;
    failure_ = injected_ ? FileUnwritten(path, kInjectedFailure) : TableUnwritten(path);
    return false;
  }
  // A read or count of `path` that failed.
  bool Read(std::string_view path, bool read) {
    if (!read) failure_ = TableUnread(path).Reason();
    return read;
  }
  const std::string& Failure() const { return failure_; }

 private:
  const HandoverProbe& probe_;
  bool injected_ = false;
  std::string failure_;
};

// Moves the cashier's records of `live` to the end of `archive`; the archive must gain exactly
// what the ledger loses.
bool MoveRecords(rt::TableFile& live, rt::TableFile& archive, const HandoverRequest& request,
                 HandoverWrites& writes, bool& counts_differ) {
  const rt::Selection mine = OfCashier(request.giver);
  // Taken before any write, as the three figures the check at the end compares with. A negative
  // count means the count itself failed.
  const int moving = live.Count(mine);
  const int live_before = live.RecordCount();
  const int archive_before = archive.RecordCount();
  if (!writes.Read(live.Path(), moving >= 0)) return false;
  // Nothing to move is a success, so a cashier with records in only one ledger can still hand
  // over.
  if (moving == 0) return true;
  // The append comes first because it reads the records from the live ledger, which the next two
  // steps mark and then purge.
  if (!writes.Write(archive.Path(), [&] { return archive.AppendFrom(live.Path(), request.password, mine); }))
    return false;
  if (!writes.Write(live.Path(), [&] { return live.MarkDeleted(mine); })) return false;
  if (!writes.Write(live.Path(), [&] { return live.Purge(); })) return false;
  // With 12 live records and 5 of them the giver's, the archive must grow by 5, the ledger must
  // fall to 7 and none of his may remain. The flag is set only after all writes succeeded, so the
  // caller can tell a wrong count from a failed write.
  counts_differ = archive.RecordCount() - archive_before != moving ||
                  live_before - live.RecordCount() != moving || live.Count(mine) != 0;
  return !counts_differ;
}

struct CarriedSums {
  double amounts[6] = {};
};

// The sums the handover row carries: the cashier's incoming records positive, outgoing negated.
std::optional<CarriedSums> SumsToCarry(const rt::TableFile& incoming, const rt::TableFile& outgoing,
                                       const std::string& giver, HandoverWrites& writes) {
  CarriedSums carried;
  int sign = 1;
  for (const rt::TableFile* ledger : {&incoming, &outgoing}) {
    auto rows = TakingsPerCashier(*ledger, OfCashier(giver));
    if (!writes.Read(ledger->Path(), rows.has_value())) return std::nullopt;
    for (const CashierTakings& t : *rows) {
      const double amounts[6] = {t.应收, t.cash, t.挂账, t.卡抵, t.分抵, t.赠送};
      // Incoming cash of 500.00 and outgoing cash of 120.00 carry 380.00. Rounding to cents at
      // each step keeps binary remainders out of the booked row. A ledger without records of the
      // giver adds nothing.
      for (int i = 0; i < 6; ++i) carried.amounts[i] = Cents(carried.amounts[i] + sign * amounts[i]);
    }
    sign = -1;
  }
  return carried;
}

}  // namespace

// Merges both tables into target, with outgoing amounts negative so that plain sums give the net.
// An empty outgoing table needs no negating, so the target is then just the incoming rows, or an
// empty copy with the same fields if there are none.
bool HandoverListBuild(std::string_view incoming, std::string_view outgoing, std::string_view target,
                       std::string_view password) {
  rt::TableFile out;
  if (!out.Open(outgoing, password)) return false;
  if (out.RecordCount() == 0) {
    out.Close();
    rt::TableFile in;
    if (!in.Open(incoming, password)) return false;
    return in.RecordCount() == 0 ? in.CreateEmptyCopy(target, password) : in.CopyTo(target, {}, {}, password);
  }
  if (!out.CopyTo(target, {}, {}, password)) return false;
  out.Close();
  rt::TableFile list;
  // The negation must run before the append: at that point the list holds outgoing rows only, and
  // afterwards it would turn the incoming ones as well.
  return list.Open(target, password) && list.NegateFields(AmountFields()) &&
         list.AppendFrom(incoming, password);
}

std::optional<std::vector<CashierTakings>> CashierTakingsSums(const rt::TableFile& list) {
  auto rows = TakingsPerCashier(list, {});
  if (!rows) return std::nullopt;
  // Drops each cashier whose cash nets to zero, whatever his other sums are; the small bound
  // stands in for an exact comparison of doubles.
  std::erase_if(*rows, [](const CashierTakings& t) { return std::abs(t.cash) <= 1e-7; });
  return rows;
}

std::optional<CashierTakings> CashierTakingsOf(const rt::TableFile& list, const std::string& name) {
  auto rows = TakingsPerCashier(list, OfCashier(name));
  // No value covers both a failed read and a cashier without records, so a caller cannot tell them
  // apart here.
  if (!rows || rows->empty()) return std::nullopt;
  return rows->front();
}

std::optional<std::vector<CashierTakings>> ArchiveTakingsSums(const rt::TableFile& list, bool handover_rows) {
  rt::GroupSumSpec spec;
  spec.keys = {"收款人"};
  for (const std::string& field : AmountFields()) {
    // One filter serves all six sums, so a handover query adds up every amount of the handover
    // rows, unlike TakingsPerCashier, which takes only their cash.
    spec.sums.push_back({field, handover_rows ? HandoversReceived() : OpenTakings()});
  }
  auto rows = list.GroupSums(spec);
  if (!rows) return std::nullopt;
  std::vector<CashierTakings> result;
  for (const rt::GroupSumRow& row : *rows) {
    std::vector<double> s = row.sums;
    for (double& sum : s) sum = Cents(sum);
    if (std::abs(s[1]) > 1e-7)
      result.push_back({row.keys[0].ToText(), s[0], s[1], s[2], s[3], s[4], s[5], 0});
  }
  return result;
}

bool ArchivePeriodCopy(std::string_view archive, std::string_view scratch, std::string_view password,
                       rt::DateTime start, rt::DateTime end, std::string_view cashier, bool handover_rows) {
  rt::TableFile source;
  if (!source.Open(archive, password)) return false;
  // The dates are put in order without their time of day, so both end days count in full. A start
  // of 10 May with an end of 3 May copies the 3rd and the 10th and skips the days between.
  const rt::DateTime first = std::min(start.DatePart(), end.DatePart());
  const rt::DateTime last = std::max(start.DatePart(), end.DatePart());
  rt::TableFilter filter;
  filter.DateBetween("日期", first, last).Equals("收款", handover_rows);
  if (!cashier.empty()) filter.Equals("收款人", std::string(cashier));
  if (start.DatePart() <= end.DatePart()) return source.CopyTo(scratch, filter, {}, password);
  // A start after the end takes those two days only.
  return source.CopyTo(scratch,
                       rt::Selection(filter,
                                     [&](const rt::TableFile& t) {
                                       const rt::DateTime day = t.ReadDate("日期").DatePart();
                                       return day == first || day == last;
                                     }),
                       {}, password);
}

bool RunHandover(const HandoverRequest& request, std::string& error, const HandoverProbe& probe) {
  const std::string incoming_path = ReconciliationLedgerPath(request.program_folder, kIncomingLedger);
  const std::string outgoing_path = ReconciliationLedgerPath(request.program_folder, kOutgoingLedger);
  const std::string incoming_archive_path =
      ReconciliationLedgerPath(request.program_folder, kIncomingArchiveLedger);
  const std::string outgoing_archive_path =
      ReconciliationLedgerPath(request.program_folder, kOutgoingArchiveLedger);
  const std::vector<std::string> ledgers = {incoming_path, outgoing_path, incoming_archive_path,
                                            outgoing_archive_path};
  // All four tables are opened as one change, so a record cannot leave a ledger without reaching
  // its archive.
  rt::TableChange change;
  if (!change.Open({{incoming_path, request.password},
                    {outgoing_path, request.password},
                    {incoming_archive_path, request.password},
                    {outgoing_archive_path, request.password}})) {
    error = FailureText(TablesUnopened(ledgers, request.password), kNotHandedOver);
    return false;
  }
  rt::TableFile& incoming = change.Table(incoming_path);
  rt::TableFile& outgoing = change.Table(outgoing_path);
  HandoverWrites writes(probe);
  bool counts_differ = false;
  const auto fail = [&] {
    // A count that differs has its own message, because in that case no write failed and there is
    // no table reason to give.
    error = counts_differ ? "交班记录数不符" : FailureText(writes.Failure(), kNotHandedOver);
    change.Rollback();
    return false;
  };
  // The carried sums are those of exactly the records about to move, read inside the change.
  const std::optional<CarriedSums> carried = SumsToCarry(incoming, outgoing, request.giver, writes);
  if (!carried) return fail();
  // The incoming ledger moves first, and a failure there skips the outgoing one; either failure
  // undoes both.
  if (!MoveRecords(incoming, change.Table(incoming_archive_path), request, writes, counts_differ) ||
      !MoveRecords(outgoing, change.Table(outgoing_archive_path), request, writes, counts_differ)) {
    return fail();
  }
  // Booked after the move, so this row is not among the records moved. With 收款 true and the
  // handover number it matches HandoversReceived, which is how the receiver's next sums count its
  // cash. The giver is kept in 单位名称.
  ReconciliationRecord row;
  row.日期 = request.date;
  row.单据编号 = std::string(kHandoverNumber);
  row.单位名称 = request.giver;
  row.收款人 = request.receiver;
  row.应收金额 = carried->amounts[0];
  row.现收金额 = carried->amounts[1];
  row.挂账金额 = carried->amounts[2];
  row.卡抵金额 = carried->amounts[3];
  row.分抵金额 = carried->amounts[4];
  row.赠送金额 = carried->amounts[5];
  row.收款 = true;
  const int before = incoming.RecordCount();
  if (!writes.Write(incoming_path, [&] { return AppendReconciliationRecord(incoming, row); })) return fail();
  counts_differ = incoming.RecordCount() != before + 1;
  if (counts_differ) return fail();
  // The commit goes through the same check as the writes, so the probe can refuse it too.
  if (!writes.Write(incoming_path, [&] { return change.Commit(); })) {
    // The commit names no table: the one of the four that takes no write is the one to name.
    const std::string cause = writes.Failure();
    change.Rollback();
    const std::string refusing = TableRefusing(ledgers, request.password);
    error = FailureText(refusing.empty() ? cause : refusing, kNotHandedOver);
    return false;
  }
  return true;
}

bool BookOpeningAmount(const HandoverRequest& request, std::string_view amount_text, std::string& error,
                       const HandoverProbe& probe) {
  // The amount is read before any table is opened, so text that is not a number leaves the ledger
  // untouched.
  const TypedFigure amount = ReadTypedFigure(amount_text, FigureKind::kAmount);
  if (!amount) {
    error = std::string(kOpeningAmountNotNumber);
    return false;
  }
  const std::string incoming_path = ReconciliationLedgerPath(request.program_folder, kIncomingLedger);
  rt::TableFile incoming;
  if (!incoming.Open(incoming_path, request.password)) {
    error = UnreadText(TableUnread(incoming_path), kNotHandedOver);
    return false;
  }
  ReconciliationRecord row;
  // The same kind of row as a handover but without a giver, so an opening amount of 200.00 counts
  // as cash received in the cashier's sums.
  row.日期 = request.date;
  row.单据编号 = std::string(kHandoverNumber);
  row.收款人 = request.receiver;
  row.现收金额 = *amount;
  row.收款 = true;
  HandoverWrites writes(probe);
  // Only one table takes a single row here, so it is written directly and not through a
  // TableChange.
  const int before = incoming.RecordCount();
  if (!writes.Write(incoming_path, [&] { return AppendReconciliationRecord(incoming, row); })) {
    error = FailureText(writes.Failure(), kNotHandedOver);
    return false;
  }
  if (incoming.RecordCount() != before + 1) {
    error = "交班记录数不符";
    return false;
  }
  return true;
}

}  // namespace tarvin
