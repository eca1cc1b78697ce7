#include "accounting/vouchers/account_summary.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "accounting/chart/accounting_tables.h"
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
  if (!rt::CreateTable(path, SummaryJournalFields())) return false;
  rt::TableFile table;
  const rt::ScopedSecret password = module.TablePassword();
  return table.Open(path, "") && table.ChangePassword(password.View());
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

}  // namespace

std::string SummaryRangeText(std::string_view from, std::string_view to, std::string_view first_day,
                             std::string_view last_day, const std::array<std::string, 4>& signatures) {
  std::string text =
      std::string(from) + "&" + std::string(to) + "&" + std::string(first_day) + "&" + std::string(last_day);
  for (const std::string& name : signatures) text += "&" + name;
  return text;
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
  const double from = rt::TextToNumber(request.from);
  const double to = rt::TextToNumber(request.to);
  if (from - to > kTolerance) {
    outcome.message = "凭证号序列错误";
    return outcome;
  }
  ComputedSummary summary;
  summary.key = {rt::TextToNumber(request.year), rt::TextToNumber(request.month),
                 rt::TextToNumber(request.number)};
  rt::TableFile vouchers;
  if (!module.OpenAccountingTable(module.VoucherTablePath(), vouchers)) {
    outcome.message = "凭证表打不开";
    return outcome;
  }
  rt::TableFilter selected = KeyFilter(summary.key, false);
  selected.NumberBetween("号", from, to).NotEquals("总账科目", std::string());
  // Detail lines carry no general account; their header line already holds their sum.
  const std::optional<std::vector<rt::GroupSumRow>> groups =
      vouchers.GroupSums({.keys = {"总账科目"},
                          .sums = {{.field = "借方金额", .filter = {}}, {.field = "贷方金额", .filter = {}}},
                          .first_fields = {"方向"}},
                         selected);
  // The highest number and the first and last day come from one more grouped pass, per voucher.
  const std::optional<std::vector<rt::GroupSumRow>> vouchers_days =
      vouchers.GroupSums({.keys = {"号", "日"}, .sums = {}, .first_fields = {}}, selected);
  if (!groups || !vouchers_days) {
    outcome.message = "凭证表打不开";
    return outcome;
  }
  double top = 0;
  std::optional<double> first_day, last_day;
  for (const rt::GroupSumRow& voucher : *vouchers_days) {
    const double number = voucher.keys[0].ToNumber();
    const double day = voucher.keys[1].ToNumber();
    top = std::max(top, number);
    first_day = first_day ? std::min(*first_day, day) : day;
    last_day = last_day ? std::max(*last_day, day) : day;
  }
  if (to - top > kTolerance) {
    outcome.message = "凭证尾号超出范围，请修改";
    return outcome;
  }
  if (groups->empty()) {
    CreateKeyedTable(module, scratch_path);
    return outcome;
  }
  summary.day = rt::Today().Day();
  summary.number = request.number;
  summary.from = request.from;
  summary.to = request.to;
  summary.first_day = rt::NumberToText(*first_day);
  summary.last_day = rt::NumberToText(*last_day) + " ";
  summary.range_text =
      SummaryRangeText(request.from, request.to, summary.first_day, summary.last_day, request.signatures);
  for (const rt::GroupSumRow& group : *groups) {
    const double debit = group.sums[0];
    const double credit = group.sums[1];
    if (std::fabs(debit) <= kTolerance && std::fabs(credit) <= kTolerance) continue;
    summary.rows.push_back({group.keys[0].ToText(), debit, credit, group.first[0].ToText()});
  }
  if (!CreateKeyedTable(module, scratch_path)) {
    outcome.message = "汇总表无法建立";
    return outcome;
  }
  rt::TableFile scratch;
  if (!module.OpenAccountingTable(scratch_path, scratch) || !scratch.Begin() ||
      !AppendRows(scratch, summary, {}) || !scratch.Commit()) {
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
      journal.ReadFields({"号", "摘要"}, KeyFilter({year, month, 0}, false));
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

SummaryWriteResult SaveAccountSummary(const AccountingModule& module, const ComputedSummary& summary,
                                      const SummaryProbe& probe) {
  bool taken = false;
  const bool ok = InJournalChange(module, [&](rt::TableFile& journal) {
    const int count = journal.Count(KeyFilter(summary.key, true));
    if (count != 0) {
      taken = count > 0;
      return false;
    }
    return AppendRows(journal, summary, probe);
  });
  if (taken) return {false, "汇总号重复，请修改", 0};
  if (!ok) return {false, "保存失败", kFailureIcon};
  return {true, "保存成功", 0};
}

SummaryWriteResult ReplaceSavedSummary(const AccountingModule& module, const ComputedSummary& summary,
                                       const SummaryProbe& probe) {
  bool missing = false;
  const bool ok = InJournalChange(module, [&](rt::TableFile& journal) {
    const rt::TableFilter key = KeyFilter(summary.key, true);
    const int count = journal.Count(key);
    if (count <= 0) {
      missing = count == 0;
      return false;
    }
    return journal.MarkDeleted(key) && AppendRows(journal, summary, probe) && journal.Purge();
  });
  if (missing) return {false, "汇总号不存在，请先保存", 0};
  if (!ok) return {false, "修改失败", kFailureIcon};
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
  if (!ok) return {false, "删除失败", kFailureIcon};
  rt::TableFile scratch;
  if (rt::FileExists(scratch_path) && module.OpenAccountingTable(scratch_path, scratch)) {
    const rt::TableFilter filter = KeyFilter(key, true);
    scratch.MarkDeleted(filter);
    scratch.Purge();
  }
  return {true, "删除成功", 0};
}

}  // namespace tarvin
