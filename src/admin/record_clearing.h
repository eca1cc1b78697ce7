#pragma once
// The cleanup window's record clearing: documents of a date range within one year, and voucher
// lines by date range or all of them. Each clearing is one change over its tables, so a failure
// leaves every table as it was; the caller shows the outcome.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/text/date_time.h"

namespace tarvin {

enum class ClearingOutcome {
  kCleared,
  kNothingToClear,  // the year's sales header table is missing: nothing done, nothing said
  kFailed,
};

// Fails the clearing after its deletions, before the commit (tests).
using ClearingFault = std::function<bool()>;

// Removes the records dated `first` to `last` (date parts, both included) from the five document
// tables of `first`'s year: xsk and cgk's <letters>spltt and spltt/spltw, xsk's record of returns
// <letters>splth, and cwk's <letters>cwltt. Of the record, a cleared return's rows of a sale that stays
// are kept, so that sale never gives back again what the return took; the rows of a sale cleared with
// its returns go. A table
// other than the sales header that is missing is skipped. The records leave the files (purged); the tables'
// key indexes live inside them and follow.
ClearingOutcome ClearDocumentsInRange(std::string_view program_folder, std::string_view password,
                                      const rt::DateTime& first, const rt::DateTime& last,
                                      std::string* error = nullptr, const ClearingFault& fault = {});

// The voucher clearing of the books in `accounts_folder` (hsk, or a unit's hsk\<code>): a copy of
// its whole pz.edb goes to lsk\pzbf.edb first, then the lines whose 年-月-日 lies from `first` to
// `last` (compared as full date-times) are removed, or, with `all`, every line. False, the table
// unchanged, when the copy or the clearing fails.
bool ClearVoucherLines(std::string_view program_folder, std::string_view accounts_folder,
                       std::string_view password, bool all, const rt::DateTime& first,
                       const rt::DateTime& last, std::string* error = nullptr,
                       const ClearingFault& fault = {});

// The year of `first` with the month and day of `date` (the last day of that month when the day
// does not exist in that year).
rt::DateTime InYearOf(const rt::DateTime& first, const rt::DateTime& date);

}  // namespace tarvin
