#pragma once
// What a customer return takes back. A return is of sale lines and remembers which: posting
// matches each of its lines to the party's stored sale lines of its goods (types 1 and 2 with the
// same 单位名; a walk-in return, walk-in sales: 单位名 "默认" or none), loose lines first and the parts
// of kit lines only for pieces no loose line is left for (a part brought back alone, at its share of
// the kit as its sale stored it), of the same cell for colour ×
// size goods with amounts per cell, dated on or before the return, in the return's warehouse
// first and then in any, this year's lines first and then each earlier year's, latest first. Each
// sale line gives at most what is left of it after the returns before: those the record of returns
// (<letters>splth.edb, one per year beside the year's documents) holds, and those stored before
// the record existed, matched by the same rule in date order. The pieces come back with what their
// own sale line booked: its share of the line's cost and commission, to the cent, the last pieces of
// a line what is left of them; and the points the sale recorded it earned on them, the last return of
// a sale what is left of them (a sale stored before sales recorded them: by today's rule, inside
// today's period). Pieces beyond every recorded sale come back at the stock's average cost (an empty
// stock: the item's last purchase cost, else its latest sale's), taking back no commission or points. The
// share of a sale paid with points (its header's 结算) comes back as points, not cash (PayPointsBack): the
// points that sale recorded it spent, the last return of the sale what is left of them.
//
// A kit brought back is matched to the party's sale lines of the kit itself (kit lines of stored
// sale documents, read from the document's lines in its header), and brings back the components
// and pieces that sale took out, as its stored lines hold them, whatever the kit holds now; kits
// beyond every such sale bring back the kit's components as the line holds them.
//
// Beside the rows core/document_tables.h names, the record of returns keeps, in rows of 行号 0 and
// 销售行 -1, what a sale was paid with in points: the sale's own (单据号 its number) 数量 the cash
// they paid (its 分抵) and 积分 the points spent; a return's, of each sale it is of, the part of those
// it settled (given back as points, or in cash to a customer no longer collecting them).
//
// A year whose tables the match reaches and cannot read refuses the return, naming the table: a
// return is never priced from another year's sale because one year's tables are damaged.
#include <compare>
#include <optional>
#include <string>
#include <vector>

#include "core/key_holders.h"
#include "runtime/table/table.h"
#include "runtime/text/date_time.h"

namespace tarvin {

struct PostingDocument;
struct PostingRun;

// A stored sale line: the year whose tables hold it, its document and its place among that
// document's stored lines (from 1).
struct SaleLineRef {
  int year = 0;
  std::string number;
  int place = 0;
  friend auto operator<=>(const SaleLineRef&, const SaleLineRef&) = default;
};

// Pieces of a return line (of a kit line: of one component) taken back from one stored sale line,
// with what that line booked for them.
struct ReturnedPieces {
  SaleLineRef sale;
  std::string code;  // the sale line's goods and cell
  CellTitles titles;
  // The sale line's texts and figures a kit return's stored line of these pieces repeats.
  std::string actual_code, name, unit, article_code;
  // Who earned the sale line's commission (its 提成人) and with whom (its 关联人): the pieces, their
  // amount and their commission come back from them, whoever takes the return.
  std::string staff, association;
  double price = 0;  // its 金额 ÷ 数量
  double rate = 0;   // its 提成比例
  double pieces = 0;
  double cost = 0;        // of the sale line's cost (金额 − 利润), what these pieces take back
  double commission = 0;  // of the sale line's 提成金额, what these pieces take back
  double amount = 0;      // of the sale's amount, what these pieces stand for
  rt::DateTime date;      // the sale's day
  double share = 0;       // of the return line's quantity (its kits for a kit line) these stand for
  // The points the sale recorded it earned on these pieces (its points shared over its lines by
  // their amounts); a sale stored before sales recorded their points has none recorded.
  double points = 0;
  bool points_recorded = false;
};

// What one sale's points paid for the pieces a return brings back of it: their amount's share of
// what the sale took in points (its stored 结算), given back as points, not cash; and the points
// that share stands for, of those the sale recorded it spent (none recorded: by today's rule).
struct PointsPaidBack {
  int year = 0;
  std::string number;
  double cash = 0;
  double points = 0;
  bool recorded = false;
  bool as_points = true;  // given back as points; false: paid in cash
};

// What one line of a return takes back.
struct ReturnedLine {
  std::vector<ReturnedPieces> matched;
  double beyond = 0;  // pieces (kits of a kit line) beyond every recorded sale
};

// Matches every line of the run's customer return (run.returned_lines, by line, and what each sale's
// points paid, run.points_paid_back). False, the return refused naming the table and a way
// forward, when a table the match reaches cannot be read.
bool MatchReturnedLines(PostingRun& run);

// Of a customer return's money, the part its matched sales took in points is given back as points,
// out of its cash first and then out of what it takes off the account: the till pays back only what
// was paid in cash, and the customer gets the points back whatever she owes. A customer who no longer
// collects points, or a rule that values none, is paid in cash. The points box as checkout handed it
// is taken as part of the return's money, so a return settled as checkout showed it
// (ReturnPointsCash) leaves its amounts as they are. `back` is left with what the return settles of
// each sale's points payment, as points or (as_points false) in cash.
void PayPointsBack(PostingDocument& d, std::vector<PointsPaidBack>& back);

// What a customer return gives back as points, in money: what its matched sales took in points
// (`back`, MatchReturnedLines), 0 when it is paid in cash. Checkout shows it in the points box.
double ReturnPointsCash(const PostingDocument& d, const std::vector<PointsPaidBack>& back);

// Appends to the year's record of returns, through the run's change: of a sale to a customer, the
// points it earned (PointsEarned) and those it was paid with; of a customer return, its match, one
// row per matched part with the points it takes back, one per part beyond every sale, and one per
// sale whose points are given back. False with the engine's error said.
bool StoreReturnRecord(PostingRun& run);

// The cost per piece of the latest stored purchase (types 5 and 8, quantity above 0) of goods
// `code` (of the cell `cell` names, when given) among `lines`, each year's purchase lines, latest
// year first; none when none is kept.
std::optional<double> LastPurchaseCost(const std::vector<rt::TableFile*>& lines, const std::string& code,
                                       const std::optional<CellTitles>& cell);
// The cost per piece (金额 less 利润) of the latest stored sale (types 1 and 2, quantity above 0, any
// party) of goods `code` (of the cell `cell` names, when given) among `lines`, each year's sales
// lines, latest year first: what pieces of a stock entered in 库存录入 and sold out left at. None
// when none is kept.
std::optional<double> LastSaleCost(const std::vector<rt::TableFile*>& lines, const std::string& code,
                                   const std::optional<CellTitles>& cell);

}  // namespace tarvin
