// The engine's own indexes on key fields: which ones a table gets, making them, and making the
// missing ones once for an older table.
#include <algorithm>
#include <set>

#include "runtime/table/table_impl.h"
#include "runtime/table/table_keys.h"

namespace rt {

namespace {

std::vector<IndexedKey>& Keys() {
  // Goods codes, barcodes, quick codes and names, party and account shortcuts, document numbers,
  // the voucher table's year and month (the next voucher number is a Max within one month), an
  // account's lines of a year (a ledger reads only those: general accounts, and details by their
  // account and name), and the takings ledgers' and handover archives' entries by document number
  // and cashier: a new document's number is looked for in every one of them, and a lookup by the
  // number alone reads the index's leading column. Only those tables have both fields, so the
  // voucher lines and card documents, which hold 单据编号 too, keep no such index to write.
  // A customer return reads a party's stored lines of its goods, a party's documents and the
  // record of returns by sale in every year kept: the document lines by goods and party (a goods
  // history by goods alone), documents by party, and the record by sale and its year. A name
  // written "!field" keeps the key off tables that hold that field: the lines, read by goods and
  // party, carry no index by party alone, as every posting's backups copy the file whole.
  static std::vector<IndexedKey> keys = {{"商品编号"},
                                         {"总条码"},
                                         {"助记码"},
                                         {"商品名称"},
                                         {"快捷方式"},
                                         {"单据号"},
                                         {"年", "月"},
                                         {"总账科目", "年"},
                                         {"核算科目", "明细科目", "年"},
                                         {"单据编号", "收款人"},
                                         {"编号", "单位名"},
                                         {"单位名", "!编号"},
                                         {"销售单号", "销售年份"}};
  return keys;
}

std::string IndexName(const std::vector<int>& columns) {
  const std::string definition = table_detail::IndexDefinition("", columns);
  return definition.substr(0, definition.find(' '));
}

}  // namespace

const std::vector<IndexedKey>& IndexedKeys() { return Keys(); }

std::vector<IndexedKey> SetIndexedKeys(std::vector<IndexedKey> keys) {
  std::swap(keys, Keys());
  return keys;
}

namespace table_detail {

std::vector<std::vector<int>> KeyColumns(const std::vector<FieldDesc>& fields) {
  std::vector<std::vector<int>> out;
  const auto position = [&fields](std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == name) return static_cast<int>(i) + 1;
    return 0;
  };
  for (const IndexedKey& key : Keys()) {
    std::vector<int> columns;
    bool kept = true;
    for (const std::string& name : key) {
      if (name.starts_with('!')) {
        kept = kept && position(std::string_view(name).substr(1)) == 0;
        continue;
      }
      const int at = position(name);
      kept = kept && at != 0;
      columns.push_back(at);
    }
    if (kept && !columns.empty()) out.push_back(std::move(columns));
  }
  return out;
}

int CreateKeyIndexes(sqlite3* db, std::string_view schema, const std::vector<FieldDesc>& fields) {
  for (const std::vector<int>& columns : KeyColumns(fields)) {
    const std::string sql = "CREATE INDEX IF NOT EXISTS " + IndexDefinition(schema, columns);
    const int rc = Exec(db, sql.c_str());
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace table_detail

bool TableFile::Impl::IsIndexedColumn(int s) const {
  for (const auto& [index_file, column] : indexes)
    if (column == s) return true;
  for (const std::vector<int>& key : table_detail::KeyColumns(fields))
    if (std::find(key.begin(), key.end(), s) != key.end()) return true;
  return false;
}

bool TableFile::Impl::KeySeeks(int s, const std::vector<int>& fixed) const {
  for (const std::vector<int>& key : table_detail::KeyColumns(fields)) {
    const auto at = std::find(key.begin(), key.end(), s);
    if (at == key.end() || at == key.begin()) continue;
    if (std::all_of(key.begin(), at,
                    [&](int c) { return std::find(fixed.begin(), fixed.end(), c) != fixed.end(); }))
      return true;
  }
  return false;
}

void TableFile::Impl::EnsureKeyIndexes() {
  // Never under another handle's feet, nor inside a change across files; never in a file made to
  // keep none.
  if (!key_indexes_kept || change != nullptr || OthersOpen()) return;
  std::vector<std::vector<int>> missing = table_detail::KeyColumns(fields);
  if (missing.empty()) return;
  // The open's layout check listed the file's indexes.
  const std::set<std::string> present(key_indexes.begin(), key_indexes.end());
  std::erase_if(missing,
                [&](const std::vector<int>& columns) { return present.count(IndexName(columns)) != 0; });
  if (missing.empty()) return;
  ReleaseScan();
  // One write group: all of them or, on any failure (a read-only file, a full disk), none.
  if (table_detail::Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return;
  int rc = SQLITE_OK;
  for (std::size_t i = 0; rc == SQLITE_OK && i < missing.size(); ++i) {
    rc =
        table_detail::Exec(db, ("CREATE INDEX " + table_detail::IndexDefinition("main", missing[i])).c_str());
  }
  if (rc == SQLITE_OK) rc = table_detail::Exec(db, "COMMIT");
  if (rc != SQLITE_OK) table_detail::Exec(db, "ROLLBACK");
}

}  // namespace rt
