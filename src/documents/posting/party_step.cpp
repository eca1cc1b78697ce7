#include "documents/posting/party_step.h"

#include <cmath>

#include "core/money.h"
#include "core/reconciliation.h"
#include "documents/party_info.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_run.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

bool FindParty(PostingRun& run, rt::TableFile& table) {
  return table.First() && table.Find(rt::TableFilter().Equals("单位编号", rt::Value(run.doc.party_code)));
}

// Whether `date` lies in the document's points period (查询表 column 11).
bool InPointsPeriod(const PostingDocument& d, const rt::DateTime& date) {
  rt::DateTime first, last;
  if (!rt::ParseDateTime(d.points_first, first) || !rt::ParseDateTime(d.points_last, last)) return false;
  const double day = date.Days();
  return day >= first.DatePart().Days() && day < last.DatePart().Days() + 1;
}

// The cash the customer's points pay for by the document's points rule, as checkout valued them
// (PointsWorth: points ÷ 到分 × 到元, down to the cent); 0 for a customer who collects no points.
double PointsCash(const PostingDocument& d, double points) {
  if (d.points_flag != "可") return 0;
  return PointsWorth(points, rt::TextToNumber(d.points_rule[3]), rt::TextToNumber(d.points_rule[2]));
}

// Checkout settled the document on the party as it was when chosen; the record may have changed
// since (renamed in the customer editor, a card balance rewritten, a draft reopened days later).
// What the record no longer carries is refused, so that no card or points go below what they hold
// and no ledger row or voucher books under a name the party no longer has.
std::string RecordRefusal(const PostingDocument& d, const rt::TableFile& party) {
  const std::string name = party.ReadText("单位名称");
  if (name != d.party) return std::string(kPartyRenamed) + "“" + name + "”" + std::string(kChooseAgain);
  if (d.mode != DocumentMode::kSales) return {};
  const double card = Cents(party.ReadNumber("储值金额"));
  if (d.amounts.card - card > 1e-7)
    return std::string(kCardShort) + MoneyText(card) + "元" + std::string(kChooseAgain);
  // A return gives points back; only a sale spends them.
  const double points = PointsCash(d, party.ReadNumber("积分"));
  if (d.type != doc_type::kCustomerReturn && d.amounts.points - points > 1e-7)
    return std::string(kPointsShort) + MoneyText(points) + "元" + std::string(kChooseAgain);
  return {};
}

// Of a customer return's amount, the part whose sales are stored without the points they earned
// (posted before sales recorded them) and are dated inside today's points period: those are
// taken back by today's rule, as nothing else is known of them. Pieces beyond every recorded sale
// earned nothing and take nothing back.
double UnrecordedPointsShare(const PostingRun& run) {
  const PostingDocument& d = run.doc;
  double all = 0, earned = 0;
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const double amount = rt::TextToNumber(d.lines[i][line_col::kAmount]);
    all += amount;
    if (i >= run.returned_lines.size()) continue;
    for (const ReturnedPieces& p : run.returned_lines[i].matched)
      if (!p.points_recorded && InPointsPeriod(d, p.date)) earned += amount * p.share;
  }
  if (std::abs(all) <= 1e-7) return 0;
  return earned / all;
}

// The points a customer return takes back: what its sales recorded they earned on its pieces,
// whatever the rule, period and flag are now, and for sales stored before that record by today's.
// It gives back what its sales' points paid for its pieces (PayPointsBack), as they recorded it.
double PointsAfterReturn(const PostingRun& run, double points) {
  double recorded = 0;
  for (const ReturnedLine& line : run.returned_lines)
    for (const ReturnedPieces& p : line.matched) recorded += p.points;
  for (const PointsPaidBack& back : run.points_paid_back)
    if (back.as_points) recorded -= back.points;
  PostingDocument by_rule = run.doc;
  by_rule.amounts.points = 0;
  const double result = RoundQuantity(PointsAfter(by_rule, points, UnrecordedPointsShare(run)) - recorded);
  return result < -1e-7 ? 0 : result;
}

}  // namespace

double PointsOfCash(const PostingDocument& d, double cash) {
  const double rule_cash = rt::TextToNumber(d.points_rule[2]);   // 到元
  const double rule_taken = rt::TextToNumber(d.points_rule[3]);  // 到分
  return rule_cash > 1e-7 ? RoundQuantity(rule_taken * cash / rule_cash) : 0;
}

bool IsWalkInDocument(const PostingDocument& d) { return d.party_code.empty() || d.party_code == "默认"; }

bool NeedsChosenParty(const PostingDocument& d) {
  const CheckoutAmounts& a = d.amounts;
  const auto moves = [](double value) { return std::abs(value) > 1e-7; };
  return IsWalkInDocument(d) && (moves(a.credit) || moves(a.card) || moves(a.points));
}

double PointsEarned(const PostingDocument& d) {
  if (d.points_flag != "可" || IsWalkInDocument(d) || d.type == doc_type::kCustomerReturn ||
      !InPointsPeriod(d, d.date))
    return 0;
  const double spend = rt::TextToNumber(d.points_rule[0]);   // 元
  const double earned = rt::TextToNumber(d.points_rule[1]);  // 分
  return spend > 1e-7 ? RoundQuantity(earned * rt::TextToNumber(d.subtotal) / spend) : 0;
}

double PointsAfter(const PostingDocument& d, double points, double returned_share) {
  if (d.points_flag != "可") return points < -1e-7 ? 0 : points;
  const double spend = rt::TextToNumber(d.points_rule[0]);   // 元
  const double earned = rt::TextToNumber(d.points_rule[1]);  // 分
  const double used = PointsOfCash(d, d.amounts.points);
  const double earn = spend > 1e-7 ? RoundQuantity(earned * rt::TextToNumber(d.subtotal) / spend) : 0;
  double result = points - used;
  // A return gives back the points its sales were paid with, and takes back what they earned.
  if (d.type == doc_type::kCustomerReturn)
    result = points + used - RoundQuantity(earn * returned_share);
  else if (InPointsPeriod(d, d.date))
    result += earn;
  // Points are counted as quantities are, as what is used and earned is.
  result = RoundQuantity(result);
  return result < -1e-7 ? 0 : result;
}

std::string_view LedgerOfType(int type) {
  switch (type) {
    case doc_type::kRetail:
    case doc_type::kWholesale:
    case doc_type::kStockInReturn:
      return kIncomingLedger;
    case doc_type::kCustomerReturn:
    case doc_type::kPurchase:
    case doc_type::kPurchaseOrder:
    case doc_type::kStockIn:
      return kOutgoingLedger;
    default:
      return {};
  }
}

bool UpdateUnitBalances(PostingRun& run) {
  const PostingDocument& d = run.doc;
  // A walk-in sale or purchase settles in cash and has no record to move.
  if (IsWalkInDocument(d)) return !NeedsChosenParty(d);
  rt::TableFile& parties = run.Table(run.paths.party_table);
  if (!FindParty(run, parties)) return false;
  if (const std::string refusal = RecordRefusal(d, parties); !refusal.empty()) return run.Refuse(refusal);
  const CheckoutAmounts& a = d.amounts;
  if (d.mode == DocumentMode::kSales) {
    // Balances are kept as their cent: a card used up by three sales is 0, not 4e-14.
    const double credit = parties.ReadNumber("挂账金额");
    const std::vector<rt::FieldValue> values = {
        {"挂账金额", Cents(d.type == doc_type::kCustomerReturn ? credit - a.credit : credit + a.credit)},
        {"储值金额", Cents(parties.ReadNumber("储值金额") - a.card)},
        {"积分", d.type == doc_type::kCustomerReturn ? PointsAfterReturn(run, parties.ReadNumber("积分"))
                                                     : PointsAfter(d, parties.ReadNumber("积分"))},
        {"上次单据号", d.number}};
    return run.party_written = run.Write([&] { return parties.Write(values); });
  }
  // A supplier's 挂账金额 is kept as the text of a number.
  const double owed = rt::TextToNumber(parties.ReadText("挂账金额"));
  const double now = Cents(d.type == doc_type::kStockInReturn ? owed - a.credit : owed + a.credit);
  const std::vector<rt::FieldValue> values = {{"挂账金额", rt::NumberToText(now)}, {"上次单据号", d.number}};
  return run.party_written = run.Write([&] { return parties.Write(values); });
}

bool AddReconciliationEntry(PostingRun& run) {
  if (run.paths.ledger.empty()) return true;
  const PostingDocument& d = run.doc;
  const CheckoutAmounts& a = d.amounts;
  ReconciliationRecord row;
  row.日期 = d.date.DatePart();
  row.单据编号 = d.number;
  row.单位名称 = IsWalkInDocument(d) ? std::string("默认") : d.party;
  // The money is the cashier's who settles the document now, not the maker's of a draft reopened
  // days later: the shift handover totals each cashier's takings by 收款人.
  row.收款人 = run.operator_name;
  row.应收金额 = a.due_with_deposit;
  row.现收金额 = a.cash;
  row.挂账金额 = a.credit;
  row.卡抵金额 = a.card;
  row.分抵金额 = a.points;
  row.赠送金额 = a.gift;
  rt::TableFile& ledger = run.Table(run.paths.ledger);
  if (run.Write([&] { return AppendReconciliationRecord(ledger, row); })) return true;
  run.Say(run.LastError());
  return false;
}

}  // namespace tarvin
