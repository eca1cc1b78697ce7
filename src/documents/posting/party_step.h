#pragma once
// The two posting steps that touch the parties' money: UpdateUnitBalances moves the document's
// credit, stored value, points and number into the party's record (khsz.edb in sales, gysz.edb in
// the purchase and stock areas), AddReconciliationEntry appends the document's row to the
// incoming or outgoing reconciliation ledger.
//
// The party is found by its 单位编号, 查询表 (0,1), which both the party list and the quick search
// set. A walk-in document (party "默认", no number) changes no party record and passes the step
// when it puts nothing on account, card or points; a party that is gone fails the step.
#include <string_view>

namespace tarvin {

struct PostingRun;
struct PostingDocument;

// The customer's 积分 after the document: points used (U) come off whenever the customer collects
// points; points earned (E) are added for a document inside the points period; a customer return
// takes back by this rule E × `returned_share`, the part of its amount whose sale (returned_sale.h)
// was dated inside the period and recorded no points of its own (the posting step works it out and
// takes back the points its recorded sales earned besides); the posting step gives back the points
// its sales were paid with, as they recorded them (PayPointsBack). Below −1e-7 the result is 0.
double PointsAfter(const PostingDocument& doc, double points, double returned_share = 1);

// The points a sale earns its customer: by the document's rule when the customer collects points
// (可) and the sale is dated inside the points period; 0 otherwise, for a walk-in and for a return.
// Posting records them with the sale (the record of returns), so a return takes back what was
// earned, whatever the rule is then.
double PointsEarned(const PostingDocument& doc);

// The points `cash` stands for by the document's rule (到分 ÷ 到元), to a quantity's decimals: what
// a sale paying `cash` with points spends. 0 when the rule values points at nothing.
double PointsOfCash(const PostingDocument& doc, double cash);

// True when the document names no party: 查询表 (0,1) empty or "默认".
bool IsWalkInDocument(const PostingDocument& doc);
// True when a walk-in document would still move money on an account, a card or points.
bool NeedsChosenParty(const PostingDocument& doc);

// The ledger of a type ("spdzd" for 1, 2, 9; "gjdzd" for 4, 5, 8), empty for the others.
std::string_view LedgerOfType(int type);

bool UpdateUnitBalances(PostingRun& run);
bool AddReconciliationEntry(PostingRun& run);

}  // namespace tarvin
