#include "accounting/ledgers/ledger_books.h"

#include "accounting/chart/voucher_line.h"
#include "core/money.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

const std::vector<std::string> kLineFields = {"月", "日", "号", "摘要", "借方金额", "贷方金额"};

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

// A stored amount as its cent: a line an earlier build posted with binary noise reads as what it
// is, and the report's running balance adds cents.
std::string AmountText(const rt::Value& amount) {
  return amount.kind() == rt::Value::Kind::Real ? MoneyText(amount.ToNumber()) : amount.ToText();
}

// The debit and credit sums of the records a filter accepts, in one grouped statement (keyed on
// a field the filter fixes, so one group at most). Zero for a missing table.
std::optional<std::pair<double, double>> SumsOf(const AccountingModule& module, const std::string& path,
                                                const std::string& key, const rt::TableFilter& filter) {
  std::pair<double, double> sums{0, 0};
  if (!rt::FileExists(path)) return sums;
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return std::nullopt;
  const auto rows = table.GroupSums({{key}, {{"借方金额", {}}, {"贷方金额", {}}}, {}, Cents}, filter);
  if (!rows) return std::nullopt;
  for (const rt::GroupSumRow& row : *rows) {
    sums.first += row.sums[0];
    sums.second += row.sums[1];
  }
  return sums;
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

namespace {

// Year and month of the span's opening, cut toward zero.
double Whole(double x) { return static_cast<double>(static_cast<long long>(x)); }

// The account's balance table: bb.edb, or mxbb.edb for a detail.
std::string BalancesPath(const AccountingModule& module, const LedgerAccount& account) {
  return module.UnitTable(account.detail.empty() ? "bb.edb" : "mxbb.edb");
}

// The balance table's records of (year − 1, 12) for the account.
std::optional<std::pair<double, double>> CarriedSums(const AccountingModule& module,
                                                     const LedgerPeriod& period,
                                                     const LedgerAccount& account) {
  rt::TableFilter carried;
  carried.Equals("总账科目", account.account)
      .NumberEquals("年", Whole(period.Year()) - 1)
      .NumberEquals("月", 12);
  if (!account.detail.empty()) carried.Equals("明细科目", account.detail);
  return SumsOf(module, BalancesPath(module, account), "总账科目", carried);
}

// The source's sums of the account's records of the year before the span's first month.
std::optional<std::pair<double, double>> EarlierSums(const AccountingModule& module, LedgerSource source,
                                                     const LedgerPeriod& period,
                                                     const LedgerAccount& account) {
  rt::TableFilter earlier = AccountFilter(account);
  earlier.NumberEquals("年", Whole(period.Year())).NumberBefore("月", Whole(period.FirstMonth()));
  return SumsOf(module, SourcePath(module, source), account.detail.empty() ? "总账科目" : "核算科目",
                earlier);
}

std::optional<OpeningSums> OpeningOf(const LedgerAccount& account,
                                     const std::optional<std::pair<double, double>>& earlier,
                                     const std::optional<std::pair<double, double>>& carried) {
  if (!earlier || !carried) return std::nullopt;
  // The lines before the span are summed as their cents read; the opening is the sum's cent.
  const double debit = Cents(earlier->first + carried->first);
  const double credit = Cents(earlier->second + carried->second);
  return OpeningSums{debit, credit, Cents(account.side == "真" ? debit - credit : credit - debit)};
}

// One pass over the source's records that `filter` accepts. Without `earlier` each becomes a
// line; with it, those from `first_month` on (within the tolerance) become lines and the amounts
// of those clearly before it, as NumberBefore tells them, are summed there. A missing source
// reads as empty.
std::optional<LedgerLines> VisitLedgerRecords(const AccountingModule& module, LedgerSource source,
                                              const rt::TableFilter& filter, double first_month,
                                              std::pair<double, double>* earlier) {
  LedgerLines lines;
  const std::string path = SourcePath(module, source);
  if (!rt::FileExists(path)) return lines;
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return std::nullopt;
  const bool journal = source == LedgerSource::kSummaryJournal;
  const double from = first_month - rt::TableFilter::kTolerance;
  // Each record goes straight into the lines: a year's records held as table values first took
  // more than the lines themselves.
  const bool read = table.VisitFields(kLineFields, InBookOrder(filter), [&](const rt::FieldRow& row) {
    if (earlier && !(row.values[0].ToNumber() >= from)) {
      if (first_month - row.values[0].ToNumber() > rt::TableFilter::kTolerance) {
        earlier->first += Cents(row.values[4].ToNumber());
        earlier->second += Cents(row.values[5].ToNumber());
      }
      return true;
    }
    const std::string summary = row.values[3].ToText();
    const std::string text = journal ? JournalSummaryText(summary) : std::string();
    lines.Add({row.values[0].ToText(), row.values[1].ToText(), journal ? "汇" : "", row.values[2].ToText(),
               journal ? text : summary, AmountText(row.values[4]), AmountText(row.values[5])});
    return true;
  });
  if (!read) return std::nullopt;
  lines.ShrinkToFit();
  return lines;
}

}  // namespace

std::optional<OpeningSums> ComputeOpeningSums(const AccountingModule& module, LedgerSource source,
                                              const LedgerPeriod& period, const LedgerAccount& account) {
  const auto lines = EarlierSums(module, source, period, account);
  return OpeningOf(account, lines, CarriedSums(module, period, account));
}

LedgerBook ReadLedgerBook(const AccountingModule& module, LedgerSource source, const LedgerPeriod& period,
                          const LedgerAccount& account) {
  const double year = period.Year();
  const double first = period.FirstMonth();
  // The opening counts whole years and months before the first: a span that is not so reads the
  // two apart.
  // Lines that cannot be read end the book there, so the engine's reason stays the one shown.
  // Each table is named as soon as it fails, before another opens and the engine's reason goes.
  LedgerBook book;
  const auto unread = [&book](const std::string& path) {
    book.read = TableUnread(path);
    return book;
  };
  std::optional<std::pair<double, double>> earlier;
  if (year != Whole(year) || first != Whole(first) || first > period.LastMonth()) {
    book.lines = ReadLedgerLines(module, source, period, account);
    if (book.lines) earlier = EarlierSums(module, source, period, account);
  } else {
    rt::TableFilter filter = AccountFilter(account);
    filter.NumberEquals("年", year).NumberAtMost("月", period.LastMonth());
    earlier.emplace(0, 0);
    book.lines = VisitLedgerRecords(module, source, filter, first, &*earlier);
  }
  if (!book.lines || !earlier) return unread(SourcePath(module, source));
  const auto carried = CarriedSums(module, period, account);
  if (!carried) return unread(BalancesPath(module, account));
  book.opening = OpeningOf(account, earlier, carried);
  return book;
}

bool QuickCodeBegins(std::string_view quick_code, std::string_view typed) {
  return quick_code.size() >= typed.size() && quick_code.compare(0, typed.size(), typed) == 0;
}

std::string JournalSummaryText(std::string_view summary) {
  std::vector<std::string> items = rt::Split(summary, "&");
  items.resize(4);
  return "从" + items[0] + "-" + items[1] + "号凭证，从" + items[2] + "-" + items[3] + "日";
}

void LedgerLines::Add(const std::array<std::string_view, kItems>& items) {
  for (std::string_view item : items) {
    bytes_.append(item);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }
}

void LedgerLines::ShrinkToFit() {
  ends_.shrink_to_fit();
  bytes_.shrink_to_fit();
}

std::string_view LedgerLines::Item(std::size_t line, int item) const {
  const std::size_t at = line * kItems + static_cast<std::size_t>(item);
  const std::size_t begin = at == 0 ? 0 : ends_[at - 1];
  return std::string_view(bytes_).substr(begin, ends_[at] - begin);
}

LedgerLine LedgerLines::operator[](std::size_t line) const {
  LedgerLine texts;
  for (int i = 0; i < kItems; ++i) texts[i] = std::string(Item(line, i));
  return texts;
}

std::optional<LedgerLines> ReadLedgerLines(const AccountingModule& module, LedgerSource source,
                                           const LedgerPeriod& period, const LedgerAccount& account) {
  rt::TableFilter filter = AccountFilter(account);
  filter.NumberEquals("年", period.Year()).NumberBetween("月", period.FirstMonth(), period.LastMonth());
  return VisitLedgerRecords(module, source, filter, period.FirstMonth(), nullptr);
}

}  // namespace tarvin
