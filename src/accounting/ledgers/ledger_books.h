#pragma once
// What the general and three-column ledgers compute before their reports lay anything out: the
// lines of a span, the opening sums, and the ten header values the report's initialisation hands
// to the template. Every selection runs inside the table engine with bound values. Lines and sums
// are read into memory in one statement each rather than copied into lsk scratch tables
// (bnpzsjk.edb, lsfhk.edb) first: with the copies a year of 现金 (100,000 lines) took more than
// the 1 s a ledger may take (bench/ledgers).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "core/read_result.h"

namespace tarvin {

// The three period boxes as typed; numbers read with the run time's text-to-number (a blank or a
// text that is no number reads as 0).
struct LedgerPeriod {
  std::string year_text;
  std::string first_text;
  std::string last_text;
  double Year() const;
  double FirstMonth() const;
  double LastMonth() const;
  bool AnyEmpty() const { return year_text.empty() || first_text.empty() || last_text.empty(); }
};

// One account: a general-ledger account alone, or one of its detail accounts.
struct LedgerAccount {
  std::string account;
  std::string detail;  // empty for the general-ledger line
  std::string side;    // 方向 of the general-ledger account
};

struct OpeningSums {
  double debit = 0;
  double credit = 0;
  double balance = 0;
};

// The ten report parameters 科目名 … 明细名称, kept as values (never joined at "," and split again,
// so a comma in a unit or account name shifts nothing).
using LedgerHeader = std::array<std::string, 10>;
inline constexpr std::array<std::string_view, 10> kLedgerHeaderParameters = {
    "科目名",   "核算单位", "年",       "上年名",   "累计名",
    "转上年借", "转上年贷", "转上年余", "明细标题", "明细名称"};
// The header of a ledger: `first` as 科目名, the unit, the year text, "上年结转" when the first
// month is typed exactly "1" (else "上月结转"), "累    计", the three opening amounts as text, one
// blank as 明细标题 and `last` as 明细名称.
LedgerHeader MakeLedgerHeader(std::string first, std::string unit, const LedgerPeriod& period,
                              const OpeningSums& sums, std::string last);

// Where the ledger's lines and earlier months come from.
enum class LedgerSource {
  kSummaryJournal,  // zzk.edb, matched on 总账科目 (the general ledger)
  kVoucherLines,    // pz.edb: on 总账科目 for an account, on 核算科目 + 明细科目 for a detail
};

// The opening of the span: the balance table's records of (year − 1, 12) for the account (bb.edb,
// or mxbb.edb by 总账科目 + 明细科目 for a detail), plus the source's records of the same year
// before the first month; the balance by the account's side. Year and month are cut toward zero.
// Missing tables read as empty; nullopt when a table cannot be read.
std::optional<OpeningSums> ComputeOpeningSums(const AccountingModule& module, LedgerSource source,
                                              const LedgerPeriod& period, const LedgerAccount& account);

// A line of the span as the report's record: 月, 日, 字, 号, 摘要, 借方金额, 贷方金额.
using LedgerLine = std::array<std::string, 7>;

// The lines of a span held as their texts back to back: a window keeps a year's lines (100,000
// for 现金) for every build of its report beside the report's own records, so they take a few
// bytes each instead of seven strings.
class LedgerLines {
 public:
  static constexpr int kItems = 7;
  void Add(const std::array<std::string_view, kItems>& items);
  void ShrinkToFit();
  std::size_t size() const { return ends_.size() / kItems; }
  bool empty() const { return ends_.empty(); }
  // Item 0 … 6 of a line, valid until the next Add.
  std::string_view Item(std::size_t line, int item) const;
  LedgerLine operator[](std::size_t line) const;

 private:
  std::string bytes_;
  std::vector<std::uint32_t> ends_;  // per item of every line, where it ends in bytes_
};
// The source's records of the span (年 = Y, M1 ≤ 月 ≤ M2) of the account, in the books' order (by
// 年, 月 and 号, InBookOrder), however late a voucher or a summary was written: 字 "汇"
// and 摘要 as "从a-b号凭证，从c-d日" from the journal's four items, or 字 empty and 摘要 as stored
// for voucher lines. A missing source reads as empty; nullopt when a table cannot be read.
std::optional<LedgerLines> ReadLedgerLines(const AccountingModule& module, LedgerSource source,
                                           const LedgerPeriod& period, const LedgerAccount& account);
// The span's lines as ReadLedgerLines reads them and its opening as ComputeOpeningSums computes
// it, from one pass over the account's records of the year up to the last month: the months
// before the span are summed on the way instead of read again. Each is nullopt where that routine
// gives nullopt, and the opening also when the lines cannot be read; `read` then names the table
// that could not be read (zzk.edb or pz.edb, bb.edb or mxbb.edb) and the engine's reason.
struct LedgerBook {
  std::optional<LedgerLines> lines;
  std::optional<OpeningSums> opening;
  ReadResult read = ReadResult::Loaded();
};
LedgerBook ReadLedgerBook(const AccountingModule& module, LedgerSource source, const LedgerPeriod& period,
                          const LedgerAccount& account);

// Whether a quick code begins with the typed bytes (GBK, case as typed); a shorter code never does.
bool QuickCodeBegins(std::string_view quick_code, std::string_view typed);

// "从" a "-" b "号凭证，从" c "-" d "日" from the text's first four items at "&" (missing ones empty).
std::string JournalSummaryText(std::string_view summary);

}  // namespace tarvin
