#pragma once
// The account summary (科目汇总表) without its window: computing a month's debit and credit totals
// per general-ledger account over a range of voucher numbers, and the summary journal zzk.edb
// that keeps the summaries saved under a number (list, fetch, save, replace, delete).
//
// A computation that reaches its end is a ComputedSummary in memory; 保存 and 修改 store exactly
// its rows under its key, never whatever a scratch table happens to hold. Each journal write is
// one write group of zzk.edb whose key test runs inside it, so a number is never stored twice and
// a failed write leaves the journal as it was.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"

namespace tarvin {

// What the window hands a computation: its box texts as typed.
struct SummaryRequest {
  std::string year, month, from, to, number;
  std::array<std::string, 4> signatures;  // 会计主管, 出纳, 审核, 制单
  bool operator==(const SummaryRequest&) const = default;
};

// One row of a summary: a general-ledger account's totals.
struct SummaryRow {
  std::string account;
  double debit = 0;
  double credit = 0;
  std::string direction;
  bool operator==(const SummaryRow&) const = default;
};

// A summary's key in the journal: 年, 月 and 号, compared with the books' tolerance.
struct SummaryKey {
  double year = 0;
  double month = 0;
  double number = 0;
};

// A computation that reached its end.
struct ComputedSummary {
  SummaryKey key;
  int day = 0;             // today's day of the month, stored in 日
  std::string range_text;  // SummaryRangeText, stored in 摘要
  std::string first_day;   // the smallest and largest 日 of the summarised lines; last_day ends
  std::string last_day;    // with one space
  std::string number;      // the summary number as typed
  std::string from, to;    // the range as typed
  std::vector<SummaryRow> rows;
};

// The outcome of a computation: a summary, or the message that stopped it (empty when an empty
// selection stopped it quietly).
struct SummaryOutcome {
  std::optional<ComputedSummary> summary;
  std::string message;
  // The box whose typed text was refused: 1 year, 2 month, 3 from, 4 to, 5 summary number; 0 none.
  int refused_box = 0;
};

// The computation: blank checks, the boxes read as typed figures (a four-digit year, a month, whole
// voucher numbers, a whole summary number of at least 0, blank reading 0; "2.5" is refused, never
// stored as 2), the order check, then one read of the month's plain and header lines of pz.edb in
// the range in the books' order (first-appearance order by 号, 方向 of each account's first line);
// an account whose totals are both zero has no row. Stops with "凭证尾号超出范围，请修改" when `to`
// lies beyond the largest selected number, and with "签名太长：摘要最多60个字节，多出11个字节，请缩短
// 会计主管的名字" when the signatures make 摘要 longer than its field (the longest boxes named first,
// as many as make up the excess). A summary that comes out is also written to
// `scratch_path` (科目汇总.edb) for the report.
SummaryOutcome ComputeAccountSummary(const AccountingModule& module, const SummaryRequest& request,
                                     const std::string& scratch_path);

// SummaryRangeText and SummaryListLine. The range text joins its parts by "&", so none may hold
// one: none comes back then, with `refusal` naming the part.
std::optional<std::string> SummaryRangeText(std::string_view from, std::string_view to,
                                            std::string_view first_day, std::string_view last_day,
                                            const std::array<std::string, 4>& signatures,
                                            std::string* refusal = nullptr);
std::string SummaryListLine(std::string_view number, std::string_view from, std::string_view to,
                            std::string_view first_day, std::string_view last_day);
// The summary number a list line names: its first part ("汇" digits "号") without two bytes at
// each end; nullopt for a line that names none.
std::optional<double> SummaryNumberOfLine(std::string_view line);
// The text split at "&" into `parts` parts, missing ones empty.
std::vector<std::string> SummaryTextParts(std::string_view text, std::size_t parts);
// A signature name made 10 bytes long with spaces; longer names stay as they are.
std::string PadSignatureName(std::string_view name);
// Blank records that fill the last page of two page columns of `rows_per_page` rows: none while
// rows_per_page is 0.
int SummaryPaddingRows(int records, int rows_per_page);

// The list of a month's saved summaries: the two leading lines, then one line per number (0 left
// out) from the first row of each. nullopt when the journal cannot be read.
std::optional<std::vector<std::string>> ListSavedSummaries(const AccountingModule& module, double year,
                                                           double month);
// Copies the rows of one saved summary into `view_path` (查询.edb). False when that fails.
bool FetchSavedSummary(const AccountingModule& module, const SummaryKey& key, const std::string& view_path);

// Fault points of the journal writes, for tests.
struct SummaryProbe {
  bool fail_append = false;
};

// The message of a journal operation and whether it wrote.
struct SummaryWriteResult {
  bool ok = false;
  std::string message;
  int icon = 0;
};
// 保存 and 修改 refuse a summary whose voucher range meets one another summary of the month holds
// ("凭证3-5号与汇1号已汇总的凭证1-4号重叠，…"): each voucher is summarised once, or the journal
// readers (总分类账, the statements) count it twice.
// 保存: the summary's rows under its key, refused when the key is taken or its number is 0.
SummaryWriteResult SaveAccountSummary(const AccountingModule& module, const ComputedSummary& summary,
                                      const SummaryProbe& probe = {});
// 修改: the key's rows replaced by the summary's, refused when the key is not stored.
SummaryWriteResult ReplaceSavedSummary(const AccountingModule& module, const ComputedSummary& summary,
                                       const SummaryProbe& probe = {});
// 删除: the key's rows removed from the journal (and from `scratch_path`).
SummaryWriteResult DeleteSavedSummary(const AccountingModule& module, const SummaryKey& key,
                                      const std::string& scratch_path);

}  // namespace tarvin
