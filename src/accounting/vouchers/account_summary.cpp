#include "accounting/vouchers/account_summary.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/composed_text.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/typed_figure.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr double kTolerance = rt::TableFilter::kTolerance;
constexpr int kFailureIcon = 16;

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

rt::TableFilter KeyFilter(const SummaryKey& key, bool with_number) {
  // Ranges of one value compare as NumberEquals does and reach the voucher table's (年, 月) index.
  rt::TableFilter filter;
  filter.NumberBetween("年", key.year, key.year).NumberBetween("月", key.month, key.month);
  if (with_number) filter.NumberEquals("号", key.number);
  return filter;
}

bool CreateKeyedTable(const AccountingModule& module, const std::string& path) {
  const rt::ScopedSecret password = module.TablePassword();
  return tarvin::CreateKeyedTable(path, SummaryJournalFields(), password.View());
}

std::vector<rt::Value> RowValues(const ComputedSummary& summary, const SummaryRow& row) {
  return {summary.key.year,
          summary.key.month,
          static_cast<double>(summary.day),
          static_cast<int>(summary.key.number),
          summary.range_text,
          row.account,
          row.debit,
          row.credit,
          row.direction};
}

bool AppendRows(rt::TableFile& table, const ComputedSummary& summary, const SummaryProbe& probe) {
  if (probe.fail_append) return false;
  for (const SummaryRow& row : summary.rows)
    if (!table.Append(RowValues(summary, row))) return false;
  return true;
}

// One write group over the journal; the caller's steps run inside it and a false rolls it back.
template <typename Steps>
bool InJournalChange(const AccountingModule& module, Steps steps) {
  const std::string path = module.UnitTable("zzk.edb");
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  if (!change.Open({{path, password.View()}})) return false;
  if (!steps(change.Table(path))) return false;
  return change.Commit();
}

// A journal change that failed: zzk.edb and why, then the word.
SummaryWriteResult JournalFailure(const AccountingModule& module, std::string_view word) {
  return {false, FailureText(module.TablesFailure({module.UnitTable("zzk.edb")}), word), kFailureIcon};
}

bool HasJournalFields(const rt::TableFile& table) {
  const std::vector<rt::FieldDesc>& want = SummaryJournalFields();
  const std::vector<rt::FieldDesc>& have = table.Fields();
  return std::equal(want.begin(), want.end(), have.begin(), have.end(),
                    [](const rt::FieldDesc& a, const rt::FieldDesc& b) {
                      return a.name == b.name && a.type == b.type && a.length == b.length;
                    });
}

// Leaves the scratch table holding exactly the summary's rows (none without a summary). A scratch
// table an earlier computation left with the journal's fields is emptied and refilled in one
// write: making and keying a new file costs about as much as reading the month.
bool RefillScratch(const AccountingModule& module, const std::string& path, const ComputedSummary* summary) {
  {
    rt::TableFile scratch;
    if (rt::FileExists(path) && module.OpenAccountingTable(path, scratch) && HasJournalFields(scratch) &&
        scratch.Begin()) {
      if (scratch.RemoveAll() && (summary == nullptr || AppendRows(scratch, *summary, {})) &&
          scratch.Commit())
        return true;
      scratch.Rollback();
    }
  }
  if (!CreateKeyedTable(module, path)) return false;
  if (summary == nullptr) return true;
  rt::TableFile scratch;
  return module.OpenAccountingTable(path, scratch) && scratch.Begin() && AppendRows(scratch, *summary, {}) &&
         scratch.Commit();
}

// The signatures ride in 摘要 after the range: a 摘要 longer than its field is refused, never
// stored cut, with the boxes to shorten (the longest first, until they make up what is over).
std::string SignatureRefusal(std::string_view range_text, const std::array<std::string, 4>& signatures) {
  std::size_t width = 0;
  for (const rt::FieldDesc& field : SummaryJournalFields())
    if (field.name == "摘要") width = static_cast<std::size_t>(field.length);
  if (range_text.size() <= width) return {};
  const std::size_t over = range_text.size() - width;
  static constexpr const char* kBoxes[] = {"会计主管", "出纳", "审核", "制单"};
  std::array<std::size_t, 4> order = {0, 1, 2, 3};
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return signatures[a].size() > signatures[b].size(); });
  std::string boxes;
  std::size_t shortened = 0;
  for (const std::size_t i : order) {
    if (shortened >= over || signatures[i].empty()) break;
    boxes += (boxes.empty() ? "" : "、") + std::string(kBoxes[i]);
    shortened += signatures[i].size();
  }
  std::string message =
      "签名太长：摘要最多" + std::to_string(width) + "个字节，多出" + std::to_string(over) + "个字节";
  if (!boxes.empty()) message += "，请缩短" + boxes + "的名字";
  return message;
}

// What one read of the selected lines gives: each account's totals in the order of its first
// line (方向 from that line), the highest voucher number (0 at least) and the first and last day.
struct MonthLines {
  std::vector<SummaryRow> accounts;
  double top = 0;
  double first_day = 0;
  double last_day = 0;
};

// One pass over the lines in record order; each account then takes its place by its first line in
// the books' order, as a read of every line in that order would meet it, without sorting the lines
// themselves. The filter fixes 年 and 月, so that order is by 号, then record. The sums are of
// cents, the same in any order once stored as their cent.
std::optional<MonthLines> ReadMonthLines(rt::TableFile& vouchers, const rt::TableFilter& selected) {
  const std::optional<std::vector<rt::FieldRow>> rows =
      vouchers.ReadFields({"总账科目", "借方金额", "贷方金额", "号", "日"}, selected);
  if (!rows) return std::nullopt;
  struct Account {
    SummaryRow totals;
    std::pair<double, int> first;  // 号 and record of its first line
  };
  std::vector<Account> accounts;
  std::unordered_map<std::string, std::size_t> index;
  MonthLines lines;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const std::vector<rt::Value>& values = (*rows)[i].values;
    const std::pair<double, int> place_in_books{values[3].ToNumber(), (*rows)[i].record};
    const auto [place, added] = index.try_emplace(values[0].ToText(), accounts.size());
    if (added) accounts.push_back({{place->first, 0, 0, {}}, place_in_books});
    Account& account = accounts[place->second];
    account.first = std::min(account.first, place_in_books);
    account.totals.debit += Cents(values[1].ToNumber());
    account.totals.credit += Cents(values[2].ToNumber());
    lines.top = std::max(lines.top, values[3].ToNumber());
    const double day = values[4].ToNumber();
    lines.first_day = i == 0 ? day : std::min(lines.first_day, day);
    lines.last_day = i == 0 ? day : std::max(lines.last_day, day);
  }
  std::sort(accounts.begin(), accounts.end(),
            [](const Account& a, const Account& b) { return a.first < b.first; });
  for (Account& account : accounts) {
    // 方向 is read from the account's first line alone.
    if (!vouchers.Goto(account.first.second)) return std::nullopt;
    account.totals.direction = vouchers.ReadText("方向");
    lines.accounts.push_back(std::move(account.totals));
  }
  return lines;
}

}  // namespace

std::optional<std::string> SummaryRangeText(std::string_view from, std::string_view to,
                                            std::string_view first_day, std::string_view last_day,
                                            const std::array<std::string, 4>& signatures,
                                            std::string* refusal) {
  std::vector<std::string> parts = {std::string(from), std::string(to), std::string(first_day),
                                    std::string(last_day)};
  parts.insert(parts.end(), signatures.begin(), signatures.end());
  return JoinItems(parts, "&", FieldSeparators(SummaryJournalFields(), "摘要"), refusal);
}

std::string SummaryListLine(std::string_view number, std::string_view from, std::string_view to,
                            std::string_view first_day, std::string_view last_day) {
  return "汇" + std::string(number) + "号  " + std::string(from) + "-" + std::string(to) + "号  " +
         std::string(first_day) + "-" + std::string(last_day) + "日";
}

std::optional<double> SummaryNumberOfLine(std::string_view line) {
  const std::string_view first = line.substr(0, line.find("  "));
  // "汇" and "号" are two bytes each in GBK.
  if (first.size() <= 4) return std::nullopt;
  return rt::TextToNumber(first.substr(2, first.size() - 4));
}

std::vector<std::string> SummaryTextParts(std::string_view text, std::size_t parts) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (out.size() < parts) {
    if (start > text.size()) {
      out.emplace_back();
      continue;
    }
    const std::size_t amp = text.find('&', start);
    out.emplace_back(
        text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start));
    start = amp == std::string_view::npos ? text.size() + 1 : amp + 1;
  }
  return out;
}

std::string PadSignatureName(std::string_view name) {
  std::string padded(name);
  if (padded.size() < 10) padded.append(10 - padded.size(), ' ');
  return padded;
}

int SummaryPaddingRows(int records, int rows_per_page) {
  if (rows_per_page <= 0) return 0;
  const int page = 2 * rows_per_page;
  if (records <= page) return page - records;
  const int pages = (records + page - 1) / page;
  return pages * page - records;
}

SummaryOutcome ComputeAccountSummary(const AccountingModule& module, const SummaryRequest& request,
                                     const std::string& scratch_path) {
  SummaryOutcome outcome;
  if (Blank(request.from) || Blank(request.to) || Blank(request.year) || Blank(request.month)) {
    outcome.message = "年月起始号码不能空";
    return outcome;
  }
  struct Box {
    const std::string& text;
    FigureKind kind;
    const char* label;
    std::optional<double> if_blank;
  };
  const Box boxes[] = {{request.year, FigureKind::kYear, "年度", std::nullopt},
                       {request.month, FigureKind::kMonth, "月份", std::nullopt},
                       {request.from, FigureKind::kWholeNumber, "起始凭证号", std::nullopt},
                       {request.to, FigureKind::kWholeNumber, "结束凭证号", std::nullopt},
                       {request.number, FigureKind::kWholeNumber, "汇总号", 0.0}};
  double figures[5] = {};
  for (int i = 0; i < 5; ++i) {
    const TypedFigure figure = ReadTypedFigure(boxes[i].text, boxes[i].kind, boxes[i].if_blank);
    // A summary number below 0 would key no summary the list ever shows.
    if (figure && !(i == 4 && *figure < 0)) {
      figures[i] = *figure;
      continue;
    }
    outcome.message = figure
                          ? std::string(boxes[i].label) + "：" + std::string(TypedFigureReason(boxes[i].kind))
                          : TypedFigureRefusal(boxes[i].label, figure);
    outcome.refused_box = i + 1;
    return outcome;
  }
  const double from = figures[2];
  const double to = figures[3];
  if (from - to > kTolerance) {
    outcome.message = "凭证号序列错误";
    return outcome;
  }
  ComputedSummary summary;
  summary.key = {figures[0], figures[1], figures[4]};
  rt::TableFile vouchers;
  if (!module.OpenAccountingTable(module.VoucherTablePath(), vouchers)) {
    outcome.message = UnreadText(TableUnread(module.VoucherTablePath()), "不能汇总");
    return outcome;
  }
  rt::TableFilter selected = KeyFilter(summary.key, false);
  selected.NumberBetween("号", from, to).NotEquals("总账科目", std::string());
  // Detail lines carry no general account; their header line already holds their sum.
  const std::optional<MonthLines> lines = ReadMonthLines(vouchers, selected);
  if (!lines) {
    outcome.message = UnreadText(TableUnread(module.VoucherTablePath()), "不能汇总");
    return outcome;
  }
  if (to - lines->top > kTolerance) {
    outcome.message = "凭证尾号超出范围，请修改";
    return outcome;
  }
  if (lines->accounts.empty()) {
    RefillScratch(module, scratch_path, nullptr);
    return outcome;
  }
  summary.day = rt::Today().Day();
  // The texts stored and listed are the numbers read, so "０２" lists as 2 and reads back as 2.
  summary.number = Blank(request.number) ? request.number : rt::NumberToText(figures[4]);
  summary.from = rt::NumberToText(from);
  summary.to = rt::NumberToText(to);
  summary.first_day = rt::NumberToText(lines->first_day);
  summary.last_day = rt::NumberToText(lines->last_day) + " ";
  const std::optional<std::string> range = SummaryRangeText(
      summary.from, summary.to, summary.first_day, summary.last_day, request.signatures, &outcome.message);
  if (!range) return outcome;
  summary.range_text = *range;
  outcome.message = SignatureRefusal(summary.range_text, request.signatures);
  if (!outcome.message.empty()) return outcome;
  // Each account's sums are stored as their cents: one rounding of a sum of cents is exact.
  for (SummaryRow row : lines->accounts) {
    row.debit = Cents(row.debit);
    row.credit = Cents(row.credit);
    if (std::fabs(row.debit) <= kTolerance && std::fabs(row.credit) <= kTolerance) continue;
    summary.rows.push_back(std::move(row));
  }
  if (!RefillScratch(module, scratch_path, &summary)) {
    outcome.message = "汇总表无法建立";
    return outcome;
  }
  outcome.summary = std::move(summary);
  return outcome;
}

std::optional<std::vector<std::string>> ListSavedSummaries(const AccountingModule& module, double year,
                                                           double month) {
  std::vector<std::string> lines = {"    双击查看汇总记录", ""};
  rt::TableFile journal;
  if (!module.OpenAccountingTable(module.UnitTable("zzk.edb"), journal)) return std::nullopt;
  const std::optional<std::vector<rt::FieldRow>> rows =
      journal.ReadFields({"号", "摘要"}, InBookOrder(KeyFilter({year, month, 0}, false)));
  if (!rows) return std::nullopt;
  std::set<std::string> met;
  for (const rt::FieldRow& row : *rows) {
    const std::string number = row.values[0].ToText();
    if (!met.insert(number).second || number == "0") continue;
    const std::vector<std::string> parts = SummaryTextParts(row.values[1].ToText(), 4);
    lines.push_back(SummaryListLine(number, parts[0], parts[1], parts[2], parts[3]));
  }
  return lines;
}

bool FetchSavedSummary(const AccountingModule& module, const SummaryKey& key, const std::string& view_path) {
  rt::TableFile journal;
  if (!module.OpenAccountingTable(module.UnitTable("zzk.edb"), journal)) return false;
  const rt::ScopedSecret password = module.TablePassword();
  return journal.CopyTo(view_path, KeyFilter(key, true), {}, password.View());
}

namespace {

// A saved summary of the month, other than `summary`'s own number, whose voucher range meets
// `summary`'s: that summary's refusal, naming both ranges, or empty when none does. Its totals are
// already in the journal, so a second summary over the same vouchers would count them twice in
// 总分类账 and in the statements read from the journal. nullopt when the journal cannot be read.
std::optional<std::string> OverlapRefusal(rt::TableFile& journal, const ComputedSummary& summary) {
  const std::optional<std::vector<rt::FieldRow>> rows =
      journal.ReadFields({"号", "摘要"}, InBookOrder(KeyFilter(summary.key, false)));
  if (!rows) return std::nullopt;
  const double from = rt::TextToNumber(summary.from);
  const double to = rt::TextToNumber(summary.to);
  for (const rt::FieldRow& row : *rows) {
    const double number = row.values[0].ToNumber();
    if (std::fabs(number - summary.key.number) <= kTolerance) continue;
    const std::vector<std::string> parts = SummaryTextParts(row.values[1].ToText(), 2);
    if (from - rt::TextToNumber(parts[1]) > kTolerance || rt::TextToNumber(parts[0]) - to > kTolerance)
      continue;
    return "凭证" + summary.from + "-" + summary.to + "号与汇" + rt::NumberToText(number) + "号已汇总的凭证" +
           parts[0] + "-" + parts[1] + "号重叠，同一凭证不能汇总两次，请修改起止号";
  }
  return std::string();
}

}  // namespace

SummaryWriteResult SaveAccountSummary(const AccountingModule& module, const ComputedSummary& summary,
                                      const SummaryProbe& probe) {
  // Number 0 is never listed, so it could never be chosen again or deleted, while the ledgers
  // and statements read it with the month's other summaries.
  if (std::fabs(summary.key.number) <= kTolerance) return {false, "请填写汇总号", 0};
  bool taken = false;
  std::string overlap;
  const bool ok = InJournalChange(module, [&](rt::TableFile& journal) {
    const int count = journal.Count(KeyFilter(summary.key, true));
    if (count != 0) {
      taken = count > 0;
      return false;
    }
    const std::optional<std::string> refusal = OverlapRefusal(journal, summary);
    if (!refusal || !refusal->empty()) {
      overlap = refusal.value_or("");
      return false;
    }
    return AppendRows(journal, summary, probe);
  });
  if (taken) return {false, "汇总号重复，请修改", 0};
  if (!overlap.empty()) return {false, overlap, 0};
  if (!ok) return JournalFailure(module, "保存失败");
  return {true, "保存成功", 0};
}

SummaryWriteResult ReplaceSavedSummary(const AccountingModule& module, const ComputedSummary& summary,
                                       const SummaryProbe& probe) {
  bool missing = false;
  std::string overlap;
  const bool ok = InJournalChange(module, [&](rt::TableFile& journal) {
    const rt::TableFilter key = KeyFilter(summary.key, true);
    const int count = journal.Count(key);
    if (count <= 0) {
      missing = count == 0;
      return false;
    }
    const std::optional<std::string> refusal = OverlapRefusal(journal, summary);
    if (!refusal || !refusal->empty()) {
      overlap = refusal.value_or("");
      return false;
    }
    return journal.MarkDeleted(key) && AppendRows(journal, summary, probe) && journal.Purge();
  });
  if (missing) return {false, "汇总号不存在，请先保存", 0};
  if (!overlap.empty()) return {false, overlap, 0};
  if (!ok) return JournalFailure(module, "修改失败");
  return {true, "修改成功", 0};
}

SummaryWriteResult DeleteSavedSummary(const AccountingModule& module, const SummaryKey& key,
                                      const std::string& scratch_path) {
  bool missing = false;
  const bool ok = InJournalChange(module, [&](rt::TableFile& journal) {
    const rt::TableFilter filter = KeyFilter(key, true);
    const int count = journal.Count(filter);
    if (count <= 0) {
      missing = count == 0;
      return false;
    }
    return journal.MarkDeleted(filter) && journal.Purge();
  });
  if (missing) return {false, "汇总号不存在", 0};
  if (!ok) return JournalFailure(module, "删除失败");
  rt::TableFile scratch;
  if (rt::FileExists(scratch_path) && module.OpenAccountingTable(scratch_path, scratch)) {
    const rt::TableFilter filter = KeyFilter(key, true);
    scratch.MarkDeleted(filter);
    scratch.Purge();
  }
  return {true, "删除成功", 0};
}

}  // namespace tarvin
