/*
 * Stores, clears and reads the opening figures of accounts in the balance tables and the voucher
 * table. The Match functions build the filters that say which record belongs to an account and
 * period; stores, resets and reads share them, so changing one rule changes what is found,
 * overwritten and deleted together. A store opens the table, begins a write group, finds, writes
 * or appends, then commits, and it rolls back when a step after the begin fails. Reads give
 * nullopt for a table that cannot be read and an empty list when nothing matches. No state is kept
 * between calls.
 */
#include "accounting/ledgers/opening_records.h"

#include <set>

#include "accounting/chart/voucher_line.h"
#include "runtime/files/files.h"

namespace tarvin {

namespace {

// The base of the match rules below. It returns a filter by value, so each rule narrows its own
// copy.
rt::TableFilter Period(double year, double month) {
  rt::TableFilter filter;
  filter.NumberEquals("年", year).NumberEquals("月", month);
  return filter;
}

// Narrows the caller's filter in place and hands back a reference to it, so more terms can be
// chained on. Number 0 and the fixed summary together mark a voucher line as an opening; both
// terms are needed to keep other lines out of a store or a delete.
rt::TableFilter& OpeningLineMark(rt::TableFilter& filter) {
  return filter.NumberEquals("号", 0).Equals("摘要", std::string(kOpeningLineSummary));
}

// An empty probe lets each step pass, so ordinary callers need not supply one.
bool Passes(const OpeningStoreProbe& probe, OpeningStoreStep step) { return !probe || probe(step); }

// Notes why the table at `path` was not read, for the window to say with the file's name.
std::nullopt_t Unread(const std::string& path, ReadResult* unread) {
  // Callers may pass null when they do not want the reason. The nullopt result lets a failed read
  // record its reason and leave in one return statement.
  if (unread != nullptr) *unread = TableUnread(path);
  return std::nullopt;
}

bool IsLine(OpeningForm form) { return form == OpeningForm::kGlLine || form == OpeningForm::kDetailLine; }

// Picks the rule that decides whether a store updates or appends. For the two general-ledger forms
// f.detail plays no part in the search.
rt::TableFilter MatchOf(OpeningForm form, const OpeningFigures& f) {
  switch (form) {
    case OpeningForm::kGlBalance:
      return MatchGlCarryForward(f.year, f.month, f.account);
    case OpeningForm::kDetailBalance:
      return MatchDetailCarryForward(f.year, f.month, f.account, f.detail);
    case OpeningForm::kGlLine:
      return MatchGlOpeningLine(f.year, f.month, f.account);
    case OpeningForm::kDetailLine:
      break;
  }
  return MatchDetailOpeningLine(f.year, f.month, f.account, f.detail);
}

// The chart's sides where the form stores voucher lines; none for a balance table.
ChartSides SidesFor(const AccountingModule& module, OpeningForm form) {
  // The chart is only loaded for the line forms, since the balance forms store the direction given
  // in the figures.
  return IsLine(form) ? ChartSides::OfUnit(module.UnitFolder(), module.TablePassword().View()) : ChartSides();
}

// The record a form appends, every field in stored order.
std::vector<rt::Value> RecordOf(OpeningForm form, const OpeningFigures& f, const ChartSides& chart) {
  // Values are positional, so their order must stay that of the table's columns: seven for the
  // general balance, eight for the detail balance, where the detail comes fourth and moves the
  // amounts one place on. The line forms leave the switch and are built from a whole voucher line.
  switch (form) {
    case OpeningForm::kGlBalance:
      return {f.year, f.month, f.account, f.debit, f.credit, f.balance, f.direction};
    case OpeningForm::kDetailBalance:
      return {f.year, f.month, f.account, f.detail, f.debit, f.credit, f.balance, f.direction};
    case OpeningForm::kGlLine:
    case OpeningForm::kDetailLine:
      break;
  }
  return OpeningVoucherLineValues(chart, f);
}

// The fields a form gives, written over a found record; the others keep what they hold.
std::vector<rt::FieldValue> GivenFields(OpeningForm form, const OpeningFigures& f, const ChartSides& chart) {
  // Used for updates, where RecordOf serves appends. A field added to one usually belongs in the
  // other too, or a record's content would depend on whether it already existed.
  std::vector<rt::FieldValue> fields = {{"年", f.year},
                                        {"月", f.month},
                                        {"总账科目", f.account},
                                        {"借方金额", f.debit},
                                        {"贷方金额", f.credit},
                                        {"余额", f.balance},
                                        {"方向", chart.Of(f.account, f.direction)}};
  // The general line form does not write 明细科目, so a found record keeps the detail it has.
  if (form == OpeningForm::kDetailBalance || form == OpeningForm::kDetailLine)
    fields.emplace_back("明细科目", f.detail);
  // These values are what the opening line rules search for, plus the second account field, so an
  // updated line is found again by the next store.
  if (IsLine(form)) {
    fields.emplace_back("号", 0);
    // This field is addressed by position, not by name, so it depends on the column order of the
    // voucher table.
    fields.emplace_back(6, "假");
    fields.emplace_back("摘要", std::string(kOpeningLineSummary));
    fields.emplace_back("核算科目", f.account);
  }
  return fields;
}

// Each 总账科目 of a table once, in first-appearance order, with its first record's 方向.
std::optional<std::vector<OpeningAccount>> DistinctAccounts(const AccountingModule& module,
                                                            const std::string& path,
                                                            const rt::TableFilter& filter = {},
                                                            ReadResult* unread = nullptr) {
  // Grouping by account with no sums leaves one row per account; the third list asks for the first
  // 方向 met in each group.
  rt::TableFile table;
  // A failed open and a failed read are reported alike, so the caller gets either the full list or
  // nullopt.
  if (!module.OpenAccountingTable(path, table)) return Unread(path, unread);
  const auto rows = table.GroupSums({{"总账科目"}, {}, {"方向"}}, filter);
  if (!rows) return Unread(path, unread);
  std::vector<OpeningAccount> accounts;
  for (const rt::GroupSumRow& row : *rows) accounts.push_back({row.keys[0].ToText(), row.first[0].ToText()});
  return accounts;
}

// Returns one entry per matching record, in the order read, without merging records of the same
// account. `with_detail` decides whether 明细科目 is read; without it a.detail stays empty.
std::optional<std::vector<OpeningAmounts>> ReadAmounts(const AccountingModule& module,
                                                       const std::string& path, const rt::TableFilter& filter,
                                                       bool with_detail, ReadResult* unread = nullptr) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return Unread(path, unread);
  std::vector<std::string> fields = {"总账科目", "借方金额", "贷方金额", "余额"};
  // The detail goes in second place, right after the account, which moves the three amounts one
  // place on.
  if (with_detail) fields.insert(fields.begin() + 1, "明细科目");
  const auto rows = table.ReadFields(fields, filter);
  if (!rows) return Unread(path, unread);
  std::vector<OpeningAmounts> amounts;
  // Index of 借方金额 in the row. With the detail the amounts sit at 2, 3 and 4, without it at 1, 2
  // and 3, so this must change along with the field list above.
  const int first_amount = with_detail ? 2 : 1;
  for (const rt::FieldRow& row : *rows) {
    OpeningAmounts a;
    a.account = row.values[0].ToText();
    if (with_detail) a.detail = row.values[1].ToText();
    a.debit = row.values[first_amount].ToNumber();
    a.credit = row.values[first_amount + 1].ToNumber();
    a.balance = row.values[first_amount + 2].ToNumber();
    amounts.push_back(std::move(a));
  }
  return amounts;
}

}  // namespace

// Year, month and account. The other rules for a single account's record are built by adding terms
// to this one.
rt::TableFilter MatchGlCarryForward(double year, double month, const std::string& account) {
  rt::TableFilter filter = Period(year, month);
  filter.Equals("总账科目", account);
  return filter;
}

rt::TableFilter MatchGlOpeningLine(double year, double month, const std::string& account) {
  rt::TableFilter filter = MatchGlCarryForward(year, month, account);
  return OpeningLineMark(filter);
}

// Adds the detail to the general rule, so two details of one account in the same period are
// separate records.
rt::TableFilter MatchDetailCarryForward(double year, double month, const std::string& account,
                                        const std::string& detail) {
  rt::TableFilter filter = MatchGlCarryForward(year, month, account);
  filter.Equals("明细科目", detail);
  return filter;
}

// Built from the carry-forward rule plus the opening mark, so both detail forms identify account
// and detail in the same way.
rt::TableFilter MatchDetailOpeningLine(double year, double month, const std::string& account,
                                       const std::string& detail) {
  rt::TableFilter filter = MatchDetailCarryForward(year, month, account, detail);
  return OpeningLineMark(filter);
}

// The same terms as the general rule, but applied to the detail balance table they select the rows
// of all the account's details, since 明细科目 is not tested.
rt::TableFilter MatchDetailCarryForwardList(double year, double month, const std::string& account) {
  return MatchGlCarryForward(year, month, account);
}

// The non-empty detail test leaves out the account's own general opening line, which lives in the
// same table and carries the same mark.
rt::TableFilter MatchDetailOpeningList(double year, double month, const std::string& account) {
  rt::TableFilter filter = Period(year, month);
  OpeningLineMark(filter).Equals("总账科目", account).NotEquals("明细科目", "");
  return filter;
}

// The counterpart of the detail list: requiring an empty detail keeps detail opening lines out.
// Deletes rely on this as well as reads, so loosening it would remove detail figures.
rt::TableFilter GlOpeningLinesOfPeriod(double year, double month) {
  rt::TableFilter filter = Period(year, month);
  OpeningLineMark(filter).Equals("明细科目", "");
  return filter;
}

// Fills a voucher line by field name and lets StoredVoucherLine put it in stored order, so the
// column order is not repeated here.
std::vector<rt::Value> OpeningVoucherLineValues(const ChartSides& chart, const OpeningFigures& figures,
                                                bool with_balance) {
  VoucherLineRecord line;
  line.颜色 = "假";
  line.摘要 = std::string(kOpeningLineSummary);
  // Both account fields must name the same account, as GivenFields also does for an updated line.
  line.总账科目 = line.核算科目 = figures.account;
  line.明细科目 = figures.detail;
  line.借方金额 = figures.debit;
  line.贷方金额 = figures.credit;
  line.方向 = figures.direction;
  if (with_balance) line.余额 = figures.balance;
  // The first two values are then replaced with what Period will look for. A month given as 1.5
  // but stored as 1 would fail the match on the next store, and a second record would be appended.
  std::vector<rt::Value> values = StoredVoucherLine(chart, line);
  values[0] = figures.year;  // the boxes' numbers as typed, not cut to whole ones
  values[1] = figures.month;
  return values;
}

namespace {

// The store of StoreOpeningFigures; `also` writes more in the same group.
bool StoreIn(const AccountingModule& module, const std::string& path, OpeningForm form,
             const OpeningFigures& figures, const OpeningStoreProbe& probe,
             const std::function<bool(rt::TableFile&)>& also = {}) {
  // Both public stores come through here, so the order of steps and the rollback are the same for
  // each.
  rt::TableFile table;
  if (!Passes(probe, OpeningStoreStep::kOpen) || !module.OpenAccountingTable(path, table)) return false;
  // The group begins before the search, so the choice between update and append and the write
  // itself belong to one unit. Before this point there is nothing to roll back.
  if (!table.Begin()) return false;
  const ChartSides chart = SidesFor(module, form);
  // The search starts from the first record. When either call gives false, the figures are
  // appended as a new record.
  const bool found = table.First() && table.Find(MatchOf(form, figures));
  // `also` runs only after the main write succeeded and before the commit, so its failure undoes
  // both.
  const bool written = (found ? table.Write(GivenFields(form, figures, chart))
                              : table.Append(RecordOf(form, figures, chart))) &&
                       (!also || also(table));
  // The write probe is asked after the real write, so a test that fails it goes through the
  // rollback with changes pending. The commit comes last and is not tried once an earlier step
  // failed.
  if (!written || !Passes(probe, OpeningStoreStep::kWrite) || !Passes(probe, OpeningStoreStep::kCommit) ||
      !table.Commit()) {
    table.Rollback();
    return false;
  }
  return true;
}

}  // namespace

// Nothing checks that `path` suits `form`; the caller must pair them, for example bb.edb with
// kGlBalance.
bool StoreOpeningFigures(const AccountingModule& module, const std::string& path, OpeningForm form,
                         const OpeningFigures& figures, const OpeningStoreProbe& probe) {
  return StoreIn(module, path, form, figures, probe);
}

bool StoreDetailOpeningLine(const AccountingModule& module, const OpeningFigures& figures,
                            const OpeningStoreProbe& probe) {
  // The lambda may capture the figures by reference because StoreIn calls it before returning.
  return StoreIn(module, module.VoucherTablePath(), OpeningForm::kDetailLine, figures, probe,
                 [&figures](rt::TableFile& table) {
                   // Selects only lines with an empty detail, so the line just written stays as
                   // long as figures.detail is not empty. An empty detail would make that line
                   // match and be deleted too, so callers must give one.
                   rt::TableFilter general = GlOpeningLinesOfPeriod(figures.year, figures.month);
                   general.Equals("总账科目", figures.account);
                   return table.MarkDeleted(general) && table.Purge();
                 });
}

bool AddZeroDetailRecords(const AccountingModule& module, const std::string& path, OpeningPeriodKind kind,
                          double year, double month, const std::string& account,
                          const std::vector<std::string>& details, const std::string& direction,
                          const OpeningStoreProbe& probe) {
  // With nothing to add the call succeeds without opening the table or asking the probe.
  if (details.empty()) return true;
  rt::TableFile table;
  if (!Passes(probe, OpeningStoreStep::kOpen) || !module.OpenAccountingTable(path, table)) return false;
  if (!table.Begin()) return false;
  const bool prior = kind == OpeningPeriodKind::kPriorYear;
  const ChartSides chart = SidesFor(module, prior ? OpeningForm::kDetailBalance : OpeningForm::kDetailLine);
  bool written = true;
  // Each detail gets its own record without a search, so `details` should name only those that
  // have none for the period; a repeated name or a second call adds another record.
  for (const std::string& detail : details) {
    const OpeningFigures zero{year, month, account, detail, 0, 0, 0, direction};
    written = table.Append(prior ? RecordOf(OpeningForm::kDetailBalance, zero, chart)
                                 : OpeningVoucherLineValues(chart, zero, false));
    // The first failed append ends the loop, and the rollback below then also removes the ones
    // that had succeeded.
    if (!written) break;
  }
  if (!written || !Passes(probe, OpeningStoreStep::kWrite) || !Passes(probe, OpeningStoreStep::kCommit) ||
      !table.Commit()) {
    table.Rollback();
    return false;
  }
  return true;
}

std::optional<std::vector<OpeningAccount>> OpeningGridAccounts(const AccountingModule& module,
                                                               OpeningPeriodKind kind, ReadResult* unread) {
  // Example: with accounts A, B and C in zzkm.edb and details only under B, this year lists A and
  // C, while the prior year lists all three.
  const std::string general = module.UnitTable("zzkm.edb");
  rt::TableFile chart;
  if (!module.OpenAccountingTable(general, chart)) return Unread(general, unread);
  const auto rows = chart.ReadFields({"总账科目", "方向"});
  if (!rows) return Unread(general, unread);
  std::set<std::string> with_details;
  // For the prior year the set stays empty, so the filter below drops nothing but empty names.
  if (kind == OpeningPeriodKind::kThisYear) {
    // AccountsWithDetails has already filled `unread` on failure, so only nullopt is passed on.
    const auto accounts = AccountsWithDetails(module, unread);
    if (!accounts) return std::nullopt;
    for (const OpeningAccount& a : *accounts) with_details.insert(a.account);
  }
  std::vector<OpeningAccount> accounts;
  for (const rt::FieldRow& row : *rows) {
    std::string account = row.values[0].ToText();
    if (account.empty() || with_details.contains(account)) continue;
    accounts.push_back({std::move(account), row.values[1].ToText()});
  }
  return accounts;
}

std::optional<std::vector<OpeningAmounts>> ReadGlOpenings(const AccountingModule& module,
                                                          OpeningPeriodKind kind, double year, double month) {
  // Only kPriorYear selects the balance table; other kinds, kNone included, fall through to the
  // voucher table, so the kind must be settled before the call.
  if (kind == OpeningPeriodKind::kPriorYear)
    return ReadAmounts(module, module.UnitTable("bb.edb"), Period(year, month), false);
  return ReadAmounts(module, module.VoucherTablePath(), GlOpeningLinesOfPeriod(year, month), false);
}

bool ResetGlOpenings(const AccountingModule& module, OpeningPeriodKind kind, double year, double month) {
  const bool prior = kind == OpeningPeriodKind::kPriorYear;
  rt::TableFile table;
  if (!module.OpenAccountingTable(prior ? module.UnitTable("bb.edb") : module.VoucherTablePath(), table))
    return false;
  if (!table.Begin()) return false;
  // The voucher table also holds detail opening lines, so its delete uses the narrow rule, while
  // the balance table is cleared for the whole period. Mark, purge and commit stop at the first
  // failure, and the rollback brings the rows back.
  if (!table.MarkDeleted(prior ? Period(year, month) : GlOpeningLinesOfPeriod(year, month)) ||
      !table.Purge() || !table.Commit()) {
    table.Rollback();
    return false;
  }
  return true;
}

std::optional<std::vector<OpeningAccount>> AccountsWithDetails(const AccountingModule& module,
                                                               ReadResult* unread) {
  // This list is extended in place below, so the slkm.edb accounts come first and keep their
  // order.
  auto accounts = DistinctAccounts(module, module.UnitTable("slkm.edb"), {}, unread);
  if (!accounts) return std::nullopt;
  // Unread, dlkm's accounts are unknown, not none: a list without them would look whole.
  const auto more = DistinctAccounts(module, module.UnitTable("dlkm.edb"), {}, unread);
  if (!more) return std::nullopt;
  std::set<std::string> listed;
  for (const OpeningAccount& a : *accounts) listed.insert(a.account);
  // insert().second is true only for a name not yet listed. With A and B in slkm.edb and B and C
  // in dlkm.edb the result is A, B, C, and B keeps its side from slkm.edb.
  for (const OpeningAccount& a : *more)
    if (listed.insert(a.account).second) accounts->push_back(a);
  return accounts;
}

std::optional<std::vector<OpeningAmounts>> ReadDetailOpenings(const AccountingModule& module,
                                                              OpeningPeriodKind kind, double year,
                                                              double month, const std::string& account,
                                                              ReadResult* unread) {
  // Both branches ask for the detail column, so each entry can be told apart within the account.
  if (kind == OpeningPeriodKind::kPriorYear)
    return ReadAmounts(module, module.UnitTable("mxbb.edb"),
                       MatchDetailCarryForwardList(year, month, account), true, unread);
  return ReadAmounts(module, module.VoucherTablePath(), MatchDetailOpeningList(year, month, account), true,
                     unread);
}

std::optional<std::vector<std::string>> ChartDetailAccounts(const AccountingModule& module,
                                                            const std::string& account, ReadResult* unread) {
  std::vector<std::string> details;
  // The order matters: dlkm.edb is a fallback and is opened only when slkm.edb gave nothing for
  // the account, so the two lists are not mixed.
  for (const char* name : {"slkm.edb", "dlkm.edb"}) {
    const std::string path = module.UnitTable(name);
    rt::TableFile chart;
    if (!module.OpenAccountingTable(path, chart)) return Unread(path, unread);
    rt::TableFilter filter;
    filter.Equals("总账科目", account);
    const auto rows = chart.ReadFields({"明细科目"}, filter);
    if (!rows) return Unread(path, unread);
    for (const rt::FieldRow& row : *rows) details.push_back(row.values[0].ToText());
    // Leaving here also means that an unreadable dlkm.edb does not fail an account already found
    // in slkm.edb.
    if (!details.empty()) break;
  }
  return details;
}

}  // namespace tarvin
