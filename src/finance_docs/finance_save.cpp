#include "finance_docs/finance_save.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/data_directory.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "core/text_limits.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_figures.h"
#include "finance_docs/finance_tables.h"
#include "finance_docs/finance_vouchers.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// 制单 and 收款人, the fields the maker reaches.
constexpr int kMakerBytes = 20;

bool NumberStored(rt::TableFile& year, std::string_view number) {
  return year.First() && year.Find(rt::TableFilter().Equals("单据号", rt::Value(std::string(number))));
}

// A table with the journal of a killed write beside it is opened once, which rolls that write
// back, since CopyTableFiles refuses it otherwise.
void SettleJournal(std::string_view path, std::string_view password) {
  if (!rt::FileExists(std::string(path) + "-journal")) return;
  rt::TableFile table;
  if (table.Open(path, password)) table.Close();
}

// What a probe's refused copy stands for.
constexpr std::string_view kInjectedCopyReason = "磁盘空间不足";

// "数据备份失败" with the table that could not be copied and why (the copy's reason names the backup
// file it could not write), so the operator knows what to free or fix.
std::string BackupFailedText(std::string_view from, std::string_view reason) {
  return "数据备份失败：无法复制文件 " + std::string(from) + "（" + std::string(reason) + "）";
}

// The party's new 挂账金额 (A the amount, W the bills of 借款报销).
double BalanceAfter(const FinanceDocument& d, double balance) {
  const double a = FinanceAmount(d);
  const double w = FinanceExpenseAmount(d);
  switch (d.type_index) {
    case fin_type::k职工借款:
      return Cents(balance + a);
    case fin_type::k借款报销:
      return Cents(d.balance_choice == 0 ? balance - w - a : balance - w + a);
    default:  // 收货款 and 付货款 settle the open balance by the amount
      return Cents(balance - a);
  }
}

// The party table a business save of the type changes; none for the types without a party.
std::optional<StoredTable> PartyTableOfType(int type_index) {
  switch (type_index) {
    case fin_type::k收货款:
      return StoredTable::kCustomers;
    case fin_type::k付货款:
      return StoredTable::kSuppliers;
    case fin_type::k职工借款:
    case fin_type::k借款报销:
      return StoredTable::kOtherReceivables;
    default:
      return std::nullopt;
  }
}

// One save under way: the change and what its steps report.
struct SaveRun {
  const FinanceDocument& doc;
  FinanceDocMode mode;
  const FinanceSavePaths& paths;
  const FinanceSaveProbe& probe;
  std::string_view operator_name;
  rt::TableChange& change;
  ChartSides chart;
  std::string party_table;
  std::string ledger;
  FinanceMessages messages;
  int voucher_number = 0;
  bool numbers_full = false;  // refused: the month has no voucher number left, nothing written

  bool Write(const std::function<bool()>& write) const {
    return (!probe || probe(FinanceSaveEvent::kWrite)) && write();
  }

  bool Vouchers() {
    const std::vector<FinanceVoucherLine> lines = FinanceVoucherLines(doc);
    if (lines.empty()) return true;
    rt::TableFile& vouchers = change.Table(rt::JoinPath(paths.accounting, "pz.edb"));
    voucher_number = NextVoucherNumber(vouchers, rt::TextToInt(doc.year), rt::TextToInt(doc.month));
    if (voucher_number == 0) {
      numbers_full = true;
      messages.push_back({std::string(kVoucherNumbersFull)});
    }
    if (voucher_number < 1) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!Write([&] {
            return WriteFinanceVoucherLine(vouchers, chart, doc, voucher_number, static_cast<int>(i) + 1,
                                           lines[i], operator_name);
          }))
        return false;
    }
    return true;
  }

  bool Party() {
    if (party_table.empty()) return true;
    rt::TableFile& parties = change.Table(party_table);
    // A name typed, not chosen, or typed over the chosen party's: the document names one party, so
    // no other's balance moves.
    if (doc.party_code.empty() ||
        !(parties.First() && parties.Find(rt::TableFilter().Equals("单位编号", rt::Value(doc.party_code)))) ||
        parties.ReadText("单位名称") != doc.name) {
      messages.push_back({std::string(kPartyNotChosen)});
      return false;
    }
    // 挂账金额 is a number in khsz and the text of one in gysz and yssz; the engine writes either.
    const double balance = BalanceAfter(doc, rt::TextToNumber(parties.ReadText("挂账金额")));
    const std::vector<rt::FieldValue> values = {{"挂账金额", rt::Value(balance)},
                                                {"上次单据号", rt::Value(doc.number)}};
    return Write([&] { return parties.Write(values); });
  }

  bool Ledger() {
    if (mode != FinanceDocMode::kBusiness) return true;
    ReconciliationRecord record;
    record.日期 = doc.date.DatePart();
    record.单据编号 = doc.number;
    record.单位名称 = doc.name;
    record.收款人 = doc.maker;
    record.应收金额 = FinanceAmount(doc);
    record.现收金额 = record.应收金额;
    rt::TableFile& table = change.Table(ledger);
    return Write([&] { return AppendReconciliationRecord(table, record); });
  }

  bool Record() {
    rt::TableFile& year = change.Table(paths.year_table);
    std::string refusal;
    const std::optional<std::string> summary = FinanceDocSummaryText(doc, &refusal);
    if (!summary) {
      messages.push_back({refusal});
      return false;
    }
    const std::vector<rt::Value> values = {rt::Value(doc.date),           rt::Value(doc.number),
                                           rt::Value(doc.name),           rt::Value(FinanceAmount(doc)),
                                           rt::Value(doc.reconciliation), rt::Value(*summary)};
    // A refused record is said as every refused step is: one box naming the year's table and why.
    return Write([&] { return year.Append(values); });
  }
};

}  // namespace

std::string FinancePartyTable(int type_index, const FinanceSavePaths& paths) {
  const std::optional<StoredTable> table = PartyTableOfType(type_index);
  if (!table) return {};
  if (*table == StoredTable::kCustomers) return rt::JoinPath(paths.customers, "khsz.edb");
  return rt::JoinPath(paths.suppliers, *table == StoredTable::kSuppliers ? "gysz.edb" : "yssz.edb");
}

void NotifySavedParty(TableSignals& signals, const FinanceDocument& doc, FinanceDocMode mode) {
  const std::optional<StoredTable> table = PartyTableOfType(doc.type_index);
  if (mode == FinanceDocMode::kBusiness && table) signals.NotifyWritten(*table, {doc.party_code});
}

std::string FinanceLedger(const FinanceDocument& doc, const FinanceSavePaths& paths) {
  bool incoming = false;
  switch (doc.type_index) {
    case fin_type::k收货款:
    case fin_type::k其他收入:
    case fin_type::k存款转现金:
      incoming = true;
      break;
    case fin_type::k借款报销:
      incoming = doc.balance_choice == 0;
      break;
    default:
      break;
  }
  return ReconciliationLedgerPath(paths.program, incoming ? kIncomingLedger : kOutgoingLedger);
}

FinanceMessages CheckFinanceSave(const FinanceDocument& doc, const FinanceSavePaths& paths,
                                 std::string_view password) {
  if (doc.type_text.empty()) return {{"没有保存的内容", rt::kBoxQuestion}};
  // A separator row is no type: storing it would report success for a document never posted.
  if (FinanceTypeAt(doc.type_index) == nullptr || FinanceTypeNamed(doc.type_text) == nullptr)
    return {{"请选择类型名称"}};
  if (const std::optional<FinanceFigureRefusal> refused = FinanceFigureRefused(doc))
    return {refused->message};
  if (doc.number.empty()) return {{"请填写单据编号", rt::kBoxQuestion}};
  // Stored, the document's rows would be taken for another type's and follow another party's key.
  if (FinanceNumberLedByAnotherCode(doc.type_index, doc.number))
    return {{std::string(kNumberLedByAnotherCode), rt::kBoxQuestion}};
  // A typed number longer than its field would be cut, and two documents share the cut number.
  if (const std::optional<TextLimit> limit =
          FirstTooLong(FinanceDocumentFields(), {{2, doc.number, "单据编号"}}))
    return {{TooLongMessage(*limit), rt::kBoxQuestion}};
  // The maker is written into the vouchers' 制单 and the ledger's 收款人: cut, they name nobody.
  if (const std::optional<TextLimit> limit = TooLong("制单人", doc.maker, kMakerBytes))
    return {{TooLongMessage(*limit), rt::kBoxQuestion}};
  std::string refusal;
  if (!FinanceDocSummaryText(doc, &refusal)) return {{refusal, rt::kBoxQuestion}};
  // Every handover row of the ledgers carries that number: a document's row under it would be
  // taken for a handover and its cash left out of the cashier's takings.
  if (doc.number == kHandoverNumber || FinanceNumberStored(paths.year_table, password, doc.number))
    return {{"编号重复，不能保存", rt::kBoxCritical}};
  if (doc.type_index == fin_type::k借款报销 && doc.balance_choice < 0) return {{"请确定一种资金平衡情况"}};
  if (FinanceBankAccountMissing(doc)) return {{std::string(kBankAccountMissing)}};
  return {};
}

FinanceSaveResult SaveFinanceDocumentTables(const FinanceDocument& doc, FinanceDocMode mode,
                                            const FinanceSavePaths& paths, std::string_view password,
                                            std::string_view operator_name, const FinanceSaveProbe& probe) {
  FinanceSaveResult result;
  // A failure no step has said yet names the table and the engine's reason in its box.
  const auto failed = [&result](FinanceMessages shown, const std::string& reason) {
    result.messages = std::move(shown);
    result.messages.push_back(
        {result.messages.empty() ? FailureText(reason, kSaveFailed) : std::string(kSaveFailed),
         rt::kBoxCritical});
    return result;
  };
  // 1 January finds its year's table; one that cannot be made is named with why.
  std::string error;
  if (!EnsureFinanceYearTable(paths.year_table, password, &error)) return failed({}, error);

  const bool business = mode == FinanceDocMode::kBusiness;
  const std::string vouchers = rt::JoinPath(paths.accounting, "pz.edb");
  const std::string party_table = business ? FinancePartyTable(doc.type_index, paths) : std::string();
  const std::string ledger = business ? FinanceLedger(doc, paths) : std::string();

  // The backups, each checked; a failure stops before anything is written.
  const std::string lsk = rt::JoinPath(paths.program, area::kTemporary);
  std::vector<std::pair<std::string, std::string_view>> backups = {{paths.year_table, "cwtbf.edb"},
                                                                   {vouchers, "cwhsbf.edb"}};
  if (!party_table.empty()) backups.emplace_back(party_table, "cwjybf.edb");
  rt::CreateFolder(lsk);
  for (const auto& [from, name] : backups) {
    SettleJournal(from, password);
    const bool refused = probe && !probe(FinanceSaveEvent::kCopy);
    if (refused || !rt::CopyTableFiles(from, rt::JoinPath(lsk, name))) {
      result.messages = {{BackupFailedText(from, refused ? kInjectedCopyReason : rt::TableLastError())},
                         {std::string(kSaveFailed), rt::kBoxCritical, true}};
      return result;
    }
  }

  // The year's table first: the change's own files lie in cwk.
  std::vector<rt::TableChange::File> files = {{paths.year_table, password}, {vouchers, password}};
  if (!party_table.empty()) files.push_back({party_table, password});
  if (business) files.push_back({ledger, password});
  rt::TableChange change;
  if (!change.Open(files)) {
    std::vector<std::string> opened;
    for (const rt::TableChange::File& file : files) opened.emplace_back(file.path);
    return failed({}, TablesUnopened(opened, password));
  }

  // Two windows, or a typed number, may have stored this number since the first check.
  if (NumberStored(change.Table(paths.year_table), doc.number)) {
    change.Rollback();
    result.messages = {{"编号重复，请修改"}};
    return result;
  }
  if (doc.type_index == fin_type::k借款报销 && !FundBalanceAllows(doc)) {
    change.Rollback();
    result.messages = {{"资金平衡选择错误"}};
    return result;
  }
  SaveRun run{
      doc,         mode,  paths, probe, operator_name, change, ChartSides::OfUnit(paths.accounting, password),
      party_table, ledger};
  // The table of the step that failed: each step writes one.
  std::string unwritten;
  if (!run.Vouchers())
    unwritten = vouchers;
  else if (business && !run.Party())
    unwritten = party_table;
  else if (business && !run.Ledger())
    unwritten = ledger;
  else if (!run.Record() || (probe && !probe(FinanceSaveEvent::kCommit)) || !change.Commit())
    unwritten = paths.year_table;
  if (!unwritten.empty()) {
    const std::string reason = TableUnwritten(unwritten);
    change.Rollback();
    if (run.numbers_full) {
      result.messages = std::move(run.messages);
      return result;
    }
    return failed(std::move(run.messages), reason);
  }
  result.ok = true;
  result.voucher_number = run.voucher_number;
  result.messages = {{business ? "保存成功" : "保存完成"}};
  return result;
}

}  // namespace tarvin
