#pragma once
// The save of a finance document (按钮4), without the window: the checks, the backups the system
// keeps in lsk (cwtbf, cwhsbf and, in business mode, cwjybf), then one change across pz.edb, the
// year's table and, in business mode, the type's party table and reconciliation ledger. Inside the
// change: the number check, the voucher number, the voucher lines, the party's balance, the ledger
// row and the document record, committed once. A refused or failed step leaves every table as it
// was (nothing is copied back from the backups).
#include <functional>
#include <string>
#include <string_view>

#include "core/table_signals.h"
#include "finance_docs/finance_document.h"

namespace tarvin {

enum class FinanceDocMode { kBusiness = 0, kVoucherMaking = 1 };

// Where a save finds its tables.
struct FinanceSavePaths {
  std::string program;     // holds lsk and dzk
  std::string accounting;  // pz.edb
  std::string customers;   // khsz.edb
  std::string suppliers;   // gysz.edb, yssz.edb
  std::string year_table;  // <finance folder>\<letters>cwltt.edb of the document's year
};

// What a save is about to do: copy a backup, write a table, commit.
enum class FinanceSaveEvent { kCopy, kWrite, kCommit };
// Asked before each of those actions; false makes the action fail as a full disk would. Empty in
// the program; tests fail each action in turn.
using FinanceSaveProbe = std::function<bool(FinanceSaveEvent)>;

struct FinanceSaveResult {
  bool ok = false;
  FinanceMessages messages;  // in the order shown
  int voucher_number = 0;    // 0 when no line was written
};

// The refusals before anything is touched: no type, a separator, a typed amount that does not read
// (FinanceFigureRefused), no number, a number longer than its field, a number already in the
// year's table, a 借款报销 without a 资金平衡框 choice. Empty when the save may go on.
FinanceMessages CheckFinanceSave(const FinanceDocument& doc, const FinanceSavePaths& paths,
                                 std::string_view password);

// The rest of the save, after the checks (the window shows the wait cursor around it): the year's
// table made when missing, the backups, the change, the messages of success or failure.
FinanceSaveResult SaveFinanceDocumentTables(const FinanceDocument& doc, FinanceDocMode mode,
                                            const FinanceSavePaths& paths, std::string_view password,
                                            std::string_view operator_name,
                                            const FinanceSaveProbe& probe = {});

// The party table a business save changes for a type: khsz, gysz or yssz; "" for the types
// without a party.
std::string FinancePartyTable(int type_index, const FinanceSavePaths& paths);
// After a committed save: in business mode the party's table tells its open views that the
// party's record (its 单位编号) changed; other saves change no party and notify nothing.
void NotifySavedParty(TableSignals& signals, const FinanceDocument& doc, FinanceDocMode mode);
// The reconciliation ledger a business save appends to: spdzd for money in, gjdzd for money out.
std::string FinanceLedger(const FinanceDocument& doc, const FinanceSavePaths& paths);

inline constexpr std::string_view kSaveFailed = "保存失败";
// A business save whose name is no party chosen from the list.
inline constexpr std::string_view kPartyNotChosen = "单位名称须从列表中选择，请重新选择";

}  // namespace tarvin
