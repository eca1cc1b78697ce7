#pragma once
// What a customer return takes back. A return is of sale lines and remembers which: posting
// matches each of its lines to the party's stored sale lines of its goods (types 1 and 2 with the
// same 单位名; a walk-in return, walk-in sales: 单位名 "默认" or none), of the same cell for colour ×
// size goods with amounts per cell, dated on or before the return, in the return's warehouse
// first and then in any, this year's lines first and then each earlier year's, latest first. Each
// sale line gives at most what is left of it after the returns before: those the record of returns
// (<letters>splth.edb, one per year beside the year's documents) holds, and those stored before
// the record existed, matched by the same rule in date order. The pieces come back with what their
// own sale line booked: its cost per piece and its commission, and the points the sale recorded it
// earned on them (a sale stored before sales recorded them: by today's rule, inside today's period). Pieces
// beyond every recorded sale come back at the stock's average cost (an empty stock: the item's last purchase
// cost), taking back no commission or points. The share of a sale paid with points (its header's
// 结算) comes back as points, not cash (PayPointsBack).
//
// A kit brought back is matched to the party's sale lines of the kit itself (kit lines of stored
// sale documents, read from the document's lines in its header), and brings back the components
// and pieces that sale took out, as its stored lines hold them, whatever the kit holds now; kits
// beyond every such sale bring back the kit's components as the line holds them.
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
  double pieces = 0;
  double unit_cost = 0;   // (金额 − 利润) ÷ 数量 of the sale line
  double commission = 0;  // the sale line's 提成金额 for these pieces
  rt::DateTime date;      // the sale's day
  double share = 0;       // of the return line's quantity (its kits for a kit line) these stand for
  // The points the sale recorded it earned on these pieces (its points shared over its lines by
  // their amounts); a sale stored before sales recorded their points has none recorded.
  double points = 0;
  bool points_recorded = false;
  // The cash the sale's points paid for these pieces: their amount's share of what the sale took
  // in points (its stored 结算), given back as points, not cash.
  double points_paid = 0;
};

// What one line of a return takes back.
struct ReturnedLine {
  std::vector<ReturnedPieces> matched;
  double beyond = 0;  // pieces (kits of a kit line) beyond every recorded sale
};

// Matches every line of the run's customer return (run.returned_lines, by line). False, the return
// refused naming the table and a way forward, when a table the match reaches cannot be read.
bool MatchReturnedLines(PostingRun& run);

// Of a customer return's money, the part its matched sales took in points moves to its points, out
// of its cash first and then out of what it takes off the account: the till pays back only what
// was paid in cash, and the customer gets the points back whatever she owes. A customer who no longer
// collects points, or a rule that values none, is paid in cash.
void PayPointsBack(PostingDocument& d, const std::vector<ReturnedLine>& lines);

// Appends to the year's record of returns, through the run's change: of a sale to a customer, the
// points it earned (PointsEarned); of a customer return, its match, one row per matched part with
// the points it takes back and one per part beyond every sale. False with the engine's error said.
bool StoreReturnRecord(PostingRun& run);

// The cost per piece of the latest stored purchase (types 5 and 8, quantity above 0) of goods
// `code` (of the cell `cell` names, when given) among `lines`, each year's purchase lines, latest
// year first; none when none is kept.
std::optional<double> LastPurchaseCost(const std::vector<rt::TableFile*>& lines, const std::string& code,
                                       const std::optional<CellTitles>& cell);

}  // namespace tarvin
