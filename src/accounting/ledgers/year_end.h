#pragma once
// The year-end carry-forward 年末余额结转 without its window: the balance rows of a year Y and month
// M in bb.edb and mxbb.edb, rebuilt from the rows of (Y − 1, 12) and the voucher lines of year Y,
// months 1 to M. Run for December, it writes the opening rows of year Y + 1.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"

namespace tarvin {

inline constexpr std::string_view kYearEndDone = "结转完成";
inline constexpr std::string_view kYearEndBadPeriod = "请填写正确的结转年度和月份";
inline constexpr std::string_view kYearEndFailed = "结转失败：";
inline constexpr std::string_view kYearEndNoDirection = "下列科目没有余额方向，未结转：";
// Said on its own line after the accounts: a detail without a direction takes its account's.
inline constexpr std::string_view kYearEndNoDirectionWay =
    "请先在科目设置的一级科目编辑中为其一级科目选择资金类型并修改或保存，再结转";

// Asked before stored rows of the period that the run has no figures for are deleted: the
// accounts follow ("总账科目" or "总账科目（明细科目）", joined by "、"), then kYearEndDropsQuestion on
// the next line. Figures typed in 上年初始化 are such rows when the run is for their own December.
inline constexpr std::string_view kYearEndDrops = "下列科目已有本期余额，本次结转没有其数据，将被删除：";
inline constexpr std::string_view kYearEndDropsQuestion = "要继续结转吗？";

// Whether stored rows of (Y, M) that the run has no figures for may go without being asked.
enum class YearEndDrops { kAsk, kReplace };

// One write step, for tests that fail each in turn: false fails the step as a failed write would.
using YearEndProbe = std::function<bool(int step)>;

struct YearEndResult {
  enum class Outcome { kDone, kBadPeriod, kNoDirection, kWouldDrop, kFailed };
  Outcome outcome = Outcome::kFailed;
  // What the window says: kYearEndDone, kYearEndBadPeriod, kYearEndFailed + the table that failed and
  // why ("无法读取 hsk\\bb.edb（…）"), or kYearEndNoDirection + the accounts ("总账科目" or
  // "总账科目（明细科目）", joined by "、") and kYearEndNoDirectionWay on the next line.
  std::string message;
  std::vector<std::string> accounts;  // the accounts without a direction, or whose rows would go
};

// A whole year from 1900 to 9999 and a whole month from 1 to 12.
bool ValidCarryPeriod(double year, double month);

// The carry-forward of (year, month). The scratch tables of lsk are made anew and kept: lssnzz
// and lssnmx hold last December's rows, lsbyzz and lsbymx the new rows. Each account's direction
// is that of its first voucher line of the year in the books' order (by 年, 月 and 号, the rows
// in that order too), else its row of (Y − 1, 12), else the chart's
// (zzkm.edb; slkm.edb or dlkm.edb for a detail, else its account's zzkm record). When an account
// has none, nothing is written and the accounts are listed. The old rows of (Y, M) give way to the
// new ones in one change over bb.edb and mxbb.edb, so any failure leaves both tables as they were.
// With kAsk, stored rows of (Y, M) whose key the run has no figures for stop it before anything is
// written (kWouldDrop, listing them); the caller asks and runs again with kReplace.
YearEndResult CarryForwardBalances(const AccountingModule& module, double year, double month,
                                   const YearEndProbe& probe = {}, YearEndDrops drops = YearEndDrops::kAsk);

}  // namespace tarvin
