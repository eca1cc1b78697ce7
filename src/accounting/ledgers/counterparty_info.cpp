/*
 * Reads, saves and deletes the twelve-text records of dwxx.edb, and lists the account and party
 * names to choose from. Lookups build a filter of bound values and share one routine that returns
 * the first match, while an optional flag tells a failed read from an empty result. Saving and
 * deleting run between Begin and Commit, and a step that fails inside that group leads to
 * Rollback. No state is kept between calls: each opens its own table through the module.
 */
#include "accounting/ledgers/counterparty_info.h"

#include <algorithm>

#include "accounting/chart/accounting_units.h"

namespace tarvin {

namespace {

// Keeps the order of CounterpartyInfoFields, so name i belongs to slot i of a CounterpartyInfo
// both when reading and when saving.
std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  for (const rt::FieldDesc& field : CounterpartyInfoFields()) names.push_back(field.name);
  return names;
}

std::string Table(const AccountingModule& module) { return module.UnitTable("dwxx.edb"); }

rt::TableFilter Match(const std::string& account, const std::string& name) {
  rt::TableFilter filter;
  filter.Equals("总账科目", account).Equals("单位名称", name);
  return filter;
}

// An empty result has two causes, no match or a failed read, and only `unread` separates them. It
// is written on both outcomes, so a value left from an earlier call does not survive.
std::optional<CounterpartyInfo> FirstOf(const AccountingModule& module, const rt::TableFilter& filter,
                                        bool* unread) {
  rt::TableFile table;
  std::optional<CounterpartyInfo> found;
  const bool read = module.OpenAccountingTable(Table(module), table) &&
                    table.VisitFields(FieldNames(), filter, [&found](const rt::FieldRow& row) {
                      found.emplace();
                      // Bounded by both sizes: a row with fewer values leaves the remaining slots
                      // as empty texts.
                      for (std::size_t i = 0; i < found->size() && i < row.values.size(); ++i)
                        (*found)[i] = row.values[i].ToText();
                      // One record is enough, so the visit ends here; the ledger visitors return
                      // true to go on.
                      return false;
                    });
  if (unread != nullptr) *unread = !read;
  return read ? found : std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> DistinctGeneralAccounts(const AccountingModule& module,
                                                                const std::string& path) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return std::nullopt;
  // Grouping on the account with no sum columns leaves one row per distinct account, whose only
  // key is keys[0].
  const auto rows = table.GroupSums({{"总账科目"}, {}, {}});
  if (!rows) return std::nullopt;
  std::vector<std::string> accounts;
  for (const rt::GroupSumRow& row : *rows) accounts.push_back(row.keys[0].ToText());
  return accounts;
}

std::optional<std::vector<std::string>> CounterpartyNames(const AccountingModule& module,
                                                          const std::string& account) {
  rt::TableFile chart;
  if (!module.OpenAccountingTable(module.UnitTable("slkm.edb"), chart)) return std::nullopt;
  rt::TableFilter filter;
  filter.Equals("总账科目", account);
  const auto rows = chart.ReadFields({"明细科目"}, filter);
  if (!rows) return std::nullopt;
  std::vector<std::string> names;
  for (const rt::FieldRow& row : *rows) names.push_back(row.values[0].ToText());
  return names;
}

std::optional<CounterpartyInfo> FindCounterpartyByName(const AccountingModule& module,
                                                       const std::string& account, const std::string& name,
                                                       bool* unread) {
  // A party kept under two accounts (a customer who also supplies) shows the data saved under the
  // chosen one; another account's record only stands in while this one has none.
  if (std::optional<CounterpartyInfo> own = FirstOf(module, Match(account, name), unread)) return own;
  // With a flag given, a failed first read ends here; the second lookup would otherwise overwrite
  // the flag and could present another account's record as the answer.
  if (unread != nullptr && *unread) return std::nullopt;
  rt::TableFilter filter;
  filter.Equals("单位名称", name);
  return FirstOf(module, filter, unread);
}

std::optional<bool> CounterpartyExists(const AccountingModule& module, const std::string& account,
                                       const std::string& name) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(Table(module), table)) return std::nullopt;
  const int count = table.Count(Match(account, name));
  // A negative count means the count failed, which must not be reported as "does not exist".
  if (count < 0) return std::nullopt;
  return count > 0;
}

bool SaveCounterparty(const AccountingModule& module, const CounterpartyInfo& info) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(Table(module), table) || !table.Begin()) return false;
  bool written;
  // Slots 0 and 2 are the account and the party name, the pair that identifies a record. Changing
  // either in `info` therefore addresses another record, or appends one, rather than renaming the
  // old one.
  if (table.First() && table.Find(Match(info[0], info[2]))) {
    std::vector<rt::FieldValue> fields;
    const std::vector<std::string> names = FieldNames();
    for (std::size_t i = 0; i < info.size(); ++i) fields.emplace_back(names[i], info[i]);
    written = table.Write(fields);
  } else {
    // Values go in by position here, without names, so the slot order of `info` has to be the
    // stored column order.
    written = table.Append(std::vector<rt::Value>(info.begin(), info.end()));
  }
  // A failed Commit is rolled back just like a failed write.
  if (!written || !table.Commit()) {
    table.Rollback();
    return false;
  }
  return true;
}

bool DeleteCounterparties(const AccountingModule& module, const std::string& account,
                          const std::optional<std::string>& name) {
  rt::TableFilter filter;
  filter.Equals("总账科目", account);
  // Without a name the filter holds the account alone, so all its records go.
  if (name) filter.Equals("单位名称", *name);
  rt::TableFile table;
  if (!module.OpenAccountingTable(Table(module), table) || !table.Begin()) return false;
  // The order matters: records are marked, then purged, then committed, and the first failure
  // skips the rest and rolls back.
  if (!table.MarkDeleted(filter) || !table.Purge() || !table.Commit()) {
    table.Rollback();
    return false;
  }
  return true;
}

std::optional<CounterpartyInfo> LookUpCounterparty(const AccountingModule& module,
                                                   const std::vector<CounterpartyTerm>& terms, bool* unread) {
  // Cleared before the terms are checked, so a refused field returns nullopt without looking like
  // a read failure.
  if (unread != nullptr) *unread = false;
  rt::TableFilter filter;
  for (const CounterpartyTerm& term : terms) {
    // Only a listed field may be named: the text never picks another column.
    if (std::find(kCounterpartyLookupFields.begin(), kCounterpartyLookupFields.end(), term.field) ==
        kCounterpartyLookupFields.end())
      return std::nullopt;
    filter.Equals(term.field, term.text);
  }
  return FirstOf(module, filter, unread);
}

}  // namespace tarvin
