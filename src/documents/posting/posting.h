#pragma once
// PostDocument: executes the finished document of the document window. It takes every backup the
// system keeps in <run dir>\bak, in their order, before anything changes; then the five steps
// (party and reconciliation for types 1, 2, 4, 5, 8 and 9; stock; vouchers but for type 7; the
// stored document) write through one change across the posting's table files, committed once
// after the last step. A failed copy, step or commit leaves every table as it was and shows the
// step's messages; the document window keeps its lines. After a success the document may print at
// once ([商品单据设置] 立即打印 of zovo.ini) and the window is reset for the next document.
#include <string>
#include <string_view>
#include <vector>

#include "documents/posting/posting_run.h"

namespace tarvin {

class DocumentsModule;
struct PostingDocument;

// Where a posting finds its tables.
struct PostingFolders {
  std::string program;     // the run folder, which holds dzk and bak
  std::string customers;   // khk
  std::string suppliers;   // gyk
  std::string goods;       // spk
  std::string accounting;  // the current accounting unit's folder
  std::string area;        // the document area folder: xsk in sales, cgk otherwise
};

struct PostingResult {
  bool ok = false;
  std::vector<PostingMessage> messages;                // in the order shown
  std::vector<std::pair<int, std::string>> kit_rates;  // (line row, new 提成比例) of kit lines
  int voucher_number = 0;                              // N; 0 when no voucher was written
  std::vector<std::string> goods_written;              // 商品编号 of each goods record written
  bool party_written = false;                          // the party's record was written
};

// The failure message of each step, in order: party, reconciliation, stock, voucher, stored document.
inline constexpr std::string_view kPartyStepFailed = "处理往来数据失败,可能没有设置供销单位";
inline constexpr std::string_view kLedgerStepFailed = "处理对账数据失败";
inline constexpr std::string_view kStockStepFailed = "处理仓库数据失败";
inline constexpr std::string_view kVoucherStepFailed = "处理财务凭证失败";
inline constexpr std::string_view kStoreStepFailed = "处理保留单据失败";
// A walk-in document that puts money on an account, a card or points is refused with these.
inline constexpr std::string_view kChooseCustomerFirst = "请先选择客户";
inline constexpr std::string_view kChooseSupplierFirst = "请先选择供应商";
// What the party's record holds now no longer carries the document as checkout settled it: its
// name changed since the party was chosen, or its card or points no longer cover what they pay.
// The party is chosen again; each text is followed by the figure or name the record holds.
inline constexpr std::string_view kPartyRenamed = "单位名称已改为";
inline constexpr std::string_view kChooseAgain = "，请重新选择单位后再结帐";
inline constexpr std::string_view kCardShort = "储值卡余额不足，现余";
// A warehouse the document chose was renamed or deleted since; it is chosen again.
inline constexpr std::string_view kWarehouseRenamed = "仓库名称已改为";
inline constexpr std::string_view kWarehouseGone = "仓库已删除：";
inline constexpr std::string_view kChooseWarehouseAgain = "，请重新选择仓库后再结帐";
inline constexpr std::string_view kPointsShort = "积分可抵金额不足，现可抵";

// The document books its warehouses by the names it shows (存货\<name>, 仓库名, a transfer's or
// an overflow's other warehouse in 单位名): each must still be the name its code has in `warehouses`
// (cksz.edb), as the warehouse window may have renamed or deleted it since it was chosen. Empty when
// they are; else the refusal, which posting and the document window's draft writes say alike.
std::string ChosenWarehouseRefusal(const PostingDocument& doc, std::string_view warehouses,
                                   std::string_view password);

// True for the types with a party and a ledger row: 1, 2, 4, 5, 8 and 9.
bool HasPartySteps(int type);
PostingPaths PostingPathsOf(const PostingDocument& doc, const PostingFolders& folders);

// The engine on a document read from the window, with nothing shown: the backups, the new year's
// tables, the steps and the commit. Tables are opened with `password`; the voucher lines carry
// `operator_name`.
PostingResult PostDocumentTables(const PostingDocument& doc, const PostingFolders& folders,
                                 std::string_view password, std::string_view operator_name,
                                 const PostingProbe& probe = {});

// The folders of the module's posting: the program's, the parties', the goods', the accounting
// unit's and the document area's.
PostingFolders PostingFoldersOf(DocumentsModule& module);

// What a customer return gives back as points, in money, as posting will book it: what its matched
// sales took in points for its pieces (ReturnPointsCash), which checkout shows in the points box
// and takes out of the cash. 0 for other documents, a walk-in, a customer paid in cash, and a
// return whose match cannot be made (posting refuses it, naming the table).
double ReturnPointsBack(const PostingDocument& doc, const PostingFolders& folders, std::string_view password);

// PostDocument on the module's open window: reads the window, runs the engine, shows its messages
// and leaves the outcome in the handover's PostingStepOk (also returned). On success it first tells the
// open views of the goods table and of the party's table (one notice each: the key when one record
// changed, kMany for several), then writes the kit lines' new rates, prints at once when zovo.ini
// says so (print_document with the stored hint) and resets the window for the next document. A
// failed posting notifies nothing.
bool PostDocument(DocumentsModule& module, const PostingProbe& probe = {});

}  // namespace tarvin
