/*
 * Defines the layout of the reconciliation ledgers and declares which of their columns hold names
 * and document numbers that are keys elsewhere. Four ledgers, an open and an archive one for each
 * of incoming and outgoing, share one field list. The declarations differ by ledger: open ones
 * hold takings not yet handed over, archives hold history. The 单位名称 column serves several kinds of
 * key, so its declarations carry a condition on the row's 单据编号 that tells whose name it is.
 */
#include "core/reconciliation.h"

#include <array>

#include "core/data_directory.h"
#include "core/entry_fields.h"
#include "runtime/files/files.h"

namespace tarvin {

using rt::FieldType;

const std::vector<rt::FieldDesc>& ReconciliationFields() {
  // AppendReconciliationRecord passes its values in this same order, and six neighbouring columns
  // are all doubles, so a reordering here alone would put amounts under the wrong headings.
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", FieldType::DateTime, 8},   {"单据编号", FieldType::Text, 40, {}, true},
      {"单位名称", FieldType::Text, 50},  {"收款人", FieldType::Text, 20},
      {"应收金额", FieldType::Double, 8}, {"现收金额", FieldType::Double, 8},
      {"挂账金额", FieldType::Double, 8}, {"卡抵金额", FieldType::Double, 8},
      {"分抵金额", FieldType::Double, 8}, {"赠送金额", FieldType::Double, 8},
      {"收款", FieldType::Logical, 1},
  };
  return fields;
}

// Takes the ledger's bare name and adds the extension itself. The registry entries below use the
// area and the bare name, without extension or program folder.
std::string ReconciliationLedgerPath(std::string_view program_folder, std::string_view ledger) {
  return rt::JoinPath(AreaFolder(program_folder, area::kReconciliation), std::string(ledger) + ".edb");
}

bool AppendReconciliationRecord(rt::TableFile& ledger, const ReconciliationRecord& record) {
  return ledger.Append({record.日期, record.单据编号, record.单位名称, record.收款人, record.应收金额,
                        record.现收金额, record.挂账金额, record.卡抵金额, record.分抵金额, record.赠送金额,
                        record.收款});
}

void RegisterReconciliationTables(TableSchemaRegistry& registry) {
  for (std::string_view ledger :
       {kIncomingLedger, kOutgoingLedger, kIncomingArchiveLedger, kOutgoingArchiveLedger}) {
    registry.Register(
        {std::string(area::kReconciliation) + "\\" + std::string(ledger), ReconciliationFields(), {}});
  }
}

void RegisterReconciliationKeyHolders(KeyHolderRegistry& registry) {
  const auto ledger = [](std::string_view name) {
    return std::string(area::kReconciliation) + "\\" + std::string(name);
  };
  // The six money columns of a row, given as the held figures of the open ledgers' cashiers. The
  // archive declarations further down give a cashier no figures.
  const std::vector<HeldFigure> takings = {{"应收金额", {}}, {"现收金额", {}}, {"挂账金额", {}},
                                           {"卡抵金额", {}}, {"分抵金额", {}}, {"赠送金额", {}}};
  for (std::string_view open : {kIncomingLedger, kOutgoingLedger}) {
    // Takings stay until a handover moves them; a cashier who holds some is no cashier to drop.
    KeyHolder cashier;
    cashier.kind = KeyKind::kOperator;
    cashier.table = ledger(open);
    cashier.field = "收款人";
    cashier.figures = takings;
    cashier.phrase = "尚有未交班的收银";
    cashier.way_forward = std::string(kHandOverWayForward);
    cashier.rows_go = false;
    // The cashier history finds takings by their cashier: a deleted one's name stays his.
    cashier.reserves_name = true;
    registry.Declare(std::move(cashier));
    // An order's deposit entries are cashiers' takings: a delete of the order books the deposit
    // back beside them (the order's own routine), so they stay, and keep its number used.
    KeyHolder entry;
    entry.kind = KeyKind::kDocumentNumber;
    entry.table = ledger(open);
    entry.field = "单据编号";
    entry.rows_go = false;
    registry.Declare(std::move(entry));
  }
  // All four ledgers are covered, since a handover row may be found in an open ledger as well as
  // in an archive.
  for (std::string_view name :
       {kIncomingLedger, kOutgoingLedger, kIncomingArchiveLedger, kOutgoingArchiveLedger}) {
    // A handover row names its giver, history that stays when he goes.
    KeyHolder giver;
    giver.kind = KeyKind::kOperator;
    giver.table = ledger(name);
    giver.field = "单位名称";
    giver.reserves_name = true;
    // Only rows numbered kHandoverNumber name a giver in 单位名称; on other rows the same column names
    // another party, and an equal name there is not the operator.
    giver.names =
        WholeNameWhere([](const rt::TableFile& row) { return row.ReadText("单据编号") == kHandoverNumber; });
    giver.rows_go = false;
    // Makes a sample row for the key. It carries kHandoverNumber because the condition above would
    // otherwise pass over it.
    giver.seed = [](rt::TableFile& table, const KeyRef& key, bool) {
      ReconciliationRecord row;
      row.单据编号 = std::string(kHandoverNumber);
      row.单位名称 = key.name;
      row.收款 = true;
      return AppendReconciliationRecord(table, row);
    };
    registry.Declare(std::move(giver));
  }
  for (std::string_view archive : {kIncomingArchiveLedger, kOutgoingArchiveLedger}) {
    // The takings handed over keep their cashier: history, which holds nothing back.
    KeyHolder cashier;
    cashier.kind = KeyKind::kOperator;
    cashier.table = ledger(archive);
    cashier.field = "收款人";
    cashier.rows_go = false;
    cashier.reserves_name = true;
    registry.Declare(std::move(cashier));
    KeyHolder handed;
    handed.kind = KeyKind::kDocumentNumber;
    handed.table = ledger(archive);
    handed.field = "单据编号";
    // Only the cash received counts for an archived document number, unlike the six figures of a
    // cashier in the open ledgers. The phrase starts with "的" because it is worded to follow the
    // number.
    handed.figures = {{"现收金额", {}}};
    handed.phrase = "的定金已交班";
    handed.way_forward = std::string(kDepositBackWayForward);
    handed.rows_go = false;
    registry.Declare(std::move(handed));
  }
}

// Gives the 单位名称 column of the open and the archive ledger of one direction, so a name's length or
// characters can be held to what both places take.
std::vector<rt::DeclaredField> LedgerNamePlaces(bool incoming) {
  std::vector<rt::DeclaredField> places;
  for (const std::string_view ledger : incoming ? std::array{kIncomingLedger, kIncomingArchiveLedger}
                                                : std::array{kOutgoingLedger, kOutgoingArchiveLedger})
    rt::AddPlaces(places, GoesTo({std::string(area::kReconciliation) + "\\" + std::string(ledger),
                                  ReconciliationFields(), "单位名称"}));
  return places;
}

// Declares 单位名称 as a holder of the given kind of key, once per ledger on the chosen side. The
// caller supplies the test that recognises its rows by document number, and sample_number should
// pass that test, or the seeded row would not count as this party's.
void DeclareLedgerPartyNames(KeyHolderRegistry& registry, KeyKind kind,
                             std::function<bool(std::string_view number)> numbers, std::string sample_number,
                             std::string_view of_account, LedgerSide side,
                             decltype(KeyHolder::unit_records) unit_records,
                             const LedgerNumbersOfKind& typed) {
  for (std::string_view name :
       {kIncomingLedger, kOutgoingLedger, kIncomingArchiveLedger, kOutgoingArchiveLedger}) {
    const bool incoming = name == kIncomingLedger || name == kIncomingArchiveLedger;
    // One side leaves two ledgers, its open one and its archive; a side that is neither incoming
    // nor outgoing keeps all four.
    if ((side == LedgerSide::kIncoming && !incoming) || (side == LedgerSide::kOutgoing && incoming)) continue;
    KeyHolder party;
    party.kind = kind;
    party.table = std::string(area::kReconciliation) + "\\" + std::string(name);
    party.field = "单位名称";
    party.of_account = std::string(of_account);
    // Another kind's party, or a handover's giver, may have the same name on other rows.
    party.names =
        WholeNameWhere([numbers](const rt::TableFile& row) { return numbers(row.ReadText("单据编号")); });
    party.rows_go = false;
    // An employee's rows are her history: a deleted one's name stays hers (KeyHolder::reserves_name).
    party.reserves_name = kind == KeyKind::kEmployee;
    // An empty function leaves both unit members at their defaults, so the column is named only
    // together with the routine that reads it.
    if (unit_records) {
      party.unit_field = "单据编号";
      party.unit_records = unit_records;
    }
    // The same holds for the kind: the document number is named as its source only when the caller
    // gives a routine for it, and told_elsewhere is set with it.
    if (typed.of_kind) {
      party.kind_field = "单据编号";
      party.told_elsewhere = typed.untold;
      party.kind_records = typed.of_kind;
    }
    // The row gets only a number and a name; the other columns keep the defaults of
    // ReconciliationRecord. The number is captured by copy for the same reason as the test above.
    party.seed = [sample_number](rt::TableFile& ledger, const KeyRef& key, bool) {
      ReconciliationRecord row;
      row.单据编号 = sample_number;
      row.单位名称 = key.name;
      return AppendReconciliationRecord(ledger, row);
    };
    registry.Declare(std::move(party));
  }
}

}  // namespace tarvin
