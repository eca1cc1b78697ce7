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
// takes back what its sales earned on its goods: E × `returned_share`, the part of its amount whose
// sale (returned_sale.h) was dated inside the period (the posting step works it out; 0 when none
// was). Below −1e-7 the result is 0.
double PointsAfter(const PostingDocument& doc, double points, double returned_share = 1);

// True when the document names no party: 查询表 (0,1) empty or "默认".
bool IsWalkInDocument(const PostingDocument& doc);
// True when a walk-in document would still move money on an account, a card or points.
bool NeedsChosenParty(const PostingDocument& doc);

// The ledger of a type ("spdzd" for 1, 2, 9; "gjdzd" for 4, 5, 8), empty for the others.
std::string_view LedgerOfType(int type);

bool UpdateUnitBalances(PostingRun& run);
bool AddReconciliationEntry(PostingRun& run);

}  // namespace tarvin
