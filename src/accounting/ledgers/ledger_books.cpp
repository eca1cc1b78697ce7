#include "accounting/ledgers/ledger_books.h"

#include "accounting/chart/accounting_tables.h"
#include "runtime/files/files.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

const std::vector<std::string> kLineFields = {"月", "日", "号", "摘要", "借方金额", "贷方金额"};
const std::vector<std::string> kOpeningFields = {"总账科目", "借方金额", "贷方金额"};

std::string SourcePath(const AccountingModule& module, LedgerSource source) {
  return source == LedgerSource::kSummaryJournal ? module.UnitTable("zzk.edb") : module.VoucherTablePath();
}

// The account's records in the source: a detail of the voucher window sits on a line whose
// 总账科目 is empty, so detail selections go by 核算科目 + 明细科目.
rt::TableFilter AccountFilter(const LedgerAccount& account) {
  rt::TableFilter filter;
  if (account.detail.empty()) {
    filter.Equals("总账科目", account.account);
  } else {
    filter.Equals("核算科目", account.account).Equals("明细科目", account.detail);
  }
  return filter;
}

// An empty table with the layout the copy would give, for a source that does not exist.
bool MakeEmpty(const std::string& path, const std::vector<std::string>& fields, std::string_view password,
               const std::vector<rt::FieldDesc>& layout) {
  std::vector<rt::FieldDesc> picked;
  for (const std::string& name : fields)
    for (const rt::FieldDesc& field : layout)
      if (field.name == name) picked.push_back(field);
  if (!rt::CreateTable(path, picked)) return false;
  if (password.empty()) return true;
  rt::TableFile table;
  return table.Open(path, "") && table.ChangePassword(password);
}

bool CopyOrEmpty(const AccountingModule& module, const std::string& source, const std::string& target,
                 const rt::TableFilter& filter, const std::vector<std::string>& fields) {
  const rt::ScopedSecret password = module.TablePassword();
  rt::CreateFolder(target.substr(0, target.rfind('\\')));
  if (!rt::FileExists(source)) return MakeEmpty(target, fields, password.View(), VoucherLineFields());
  rt::TableFile table;
  if (!table.Open(source, password.View())) return false;
  return table.CopyTo(target, filter, fields, password.View());
}

}  // namespace

double LedgerPeriod::Year() const { return rt::TextToNumber(year_text); }
double LedgerPeriod::FirstMonth() const { return rt::TextToNumber(first_text); }
double LedgerPeriod::LastMonth() const { return rt::TextToNumber(last_text); }

LedgerHeader MakeLedgerHeader(std::string first, std::string unit, const LedgerPeriod& period,
                              const OpeningSums& sums, std::string last) {
  return {std::move(first),
          std::move(unit),
          period.year_text,
          period.first_text == "1" ? "上年结转" : "上月结转",
          "累    计",
          rt::NumberToText(sums.debit),
          rt::NumberToText(sums.credit),
          rt::NumberToText(sums.balance),
          " ",
          std::move(last)};
}

LedgerScratch::LedgerScratch(const AccountingModule& module)
    : lsk(module.ProgramArea("lsk")), opening(rt::JoinPath(lsk, "lsfhk.edb")) {}

std::optional<OpeningSums> ComputeOpeningSums(const AccountingModule& module, const LedgerScratch& scratch,
                                              LedgerSource source, const LedgerPeriod& period,
                                              const LedgerAccount& account) {
  const double year = static_cast<double>(static_cast<long long>(period.Year()));
  const double month = static_cast<double>(static_cast<long long>(period.FirstMonth()));
  rt::TableFilter earlier = AccountFilter(account);
  earlier.NumberEquals("年", year).NumberBefore("月", month);
  if (!CopyOrEmpty(module, SourcePath(module, source), scratch.opening, earlier, kOpeningFields)) {
    return std::nullopt;
  }
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableFile opening;
  if (!opening.Open(scratch.opening, password.View())) return std::nullopt;
  const std::string balances = module.UnitTable(account.detail.empty() ? "bb.edb" : "mxbb.edb");
  if (rt::FileExists(balances)) {
    rt::TableFilter carried;
    carried.Equals("总账科目", account.account).NumberEquals("年", year - 1).NumberEquals("月", 12);
    if (!account.detail.empty()) carried.Equals("明细科目", account.detail);
    if (!opening.AppendFrom(balances, password.View(), carried)) return std::nullopt;
  }
  const auto debit = opening.Sum("借方金额");
  const auto credit = opening.Sum("贷方金额");
  if (!debit || !credit) return std::nullopt;
  return OpeningSums{*debit, *credit, account.side == "真" ? *debit - *credit : *credit - *debit};
}

std::string JournalSummaryText(std::string_view summary) {
  std::vector<std::string> items = rt::Split(summary, "&");
  items.resize(4);
  return "从" + items[0] + "-" + items[1] + "号凭证，从" + items[2] + "-" + items[3] + "日";
}

std::optional<std::vector<LedgerLine>> ReadLedgerLines(const AccountingModule& module, LedgerSource source,
                                                       const LedgerPeriod& period,
                                                       const LedgerAccount& account) {
  std::vector<LedgerLine> lines;
  const std::string path = SourcePath(module, source);
  if (!rt::FileExists(path)) return lines;
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return std::nullopt;
  rt::TableFilter filter = AccountFilter(account);
  filter.NumberEquals("年", period.Year()).NumberBetween("月", period.FirstMonth(), period.LastMonth());
  const auto rows = table.ReadFields(kLineFields, filter);
  if (!rows) return std::nullopt;
  const bool journal = source == LedgerSource::kSummaryJournal;
  lines.reserve(rows->size());
  for (const rt::FieldRow& row : *rows) {
    const std::string summary = row.values[3].ToText();
    lines.push_back({row.values[0].ToText(), row.values[1].ToText(), journal ? "汇" : "",
                     row.values[2].ToText(), journal ? JournalSummaryText(summary) : summary,
                     row.values[4].ToText(), row.values[5].ToText()});
  }
  return lines;
}

}  // namespace tarvin
