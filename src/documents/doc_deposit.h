#pragma once
// The deposit entry of an order (customer order: dzk\spdzd.edb, purchase order: dzk\gjdzd.edb): one
// row of the reconciliation ledger under the order's number, holding the date, number, party, the
// maker as payee and the deposit as 现收金额. The routines work on a ledger the caller has open,
// alone or as one table of a change, so the order's state and its entry commit together. The
// layout is the one of core/reconciliation.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/table/table_value.h"
#include "runtime/text/date_time.h"

namespace tarvin {

struct DepositEntry {
  rt::DateTime date;   // date part of the document date
  std::string number;  // 单据编号
  std::string party;   // 单位名称
  std::string payee;   // 收款人: the document's maker
  double deposit = 0;  // 现收金额
};

// Makes the first entry under the number current; false when there is none.
bool GoToDepositEntry(rt::TableFile& ledger, std::string_view number);
// Appends the entry with 收款 false and the other amounts blank.
bool AppendDepositEntry(rt::TableFile& ledger, const DepositEntry& entry);
// Writes the entry's five fields into the current record; the others keep their values.
bool WriteDepositEntry(rt::TableFile& ledger, const DepositEntry& entry);
// Deletes the first entry under the number; true when there was none to delete, too.
bool RemoveDepositEntry(rt::TableFile& ledger, std::string_view number);

// The entries under a number that a shift handover moved into the ledger's archive (cjdzd.edb,
// cxdzd.edb): handed-over takings, never rewritten. nullopt when the archive cannot be read.
struct HandedOverDeposit {
  int entries = 0;
  double amount = 0;  // their 现收金额, to the cent
};
std::optional<HandedOverDeposit> ReadHandedOverDeposit(const rt::TableFile& archive, std::string_view number);

}  // namespace tarvin
