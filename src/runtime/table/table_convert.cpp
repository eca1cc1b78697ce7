// Tables made before the current key derivation and cipher page size: they open through a
// fallback and are converted once, in one step that replaces the file.
#include "runtime/table/table_impl.h"
#include "runtime/table/table_key.h"

namespace rt {

int TableFile::Impl::Connect(const std::string& with_key, int with_page_size) {
  int rc = table_detail::OpenConnection(os_path, SQLITE_OPEN_READWRITE, with_key, &db, with_page_size);
  // A wrong key or page size shows on the first page read.
  if (rc == SQLITE_OK) rc = table_detail::Exec(db, "SELECT count(*) FROM main.sqlite_master");
  return rc;
}

bool TableFile::Impl::OpenLegacy(std::string_view password) {
  sqlite3_close_v2(db);
  db = nullptr;
  key = table_detail::LegacyKeyForPassword(password);
  page_size = table_detail::kLegacyPageSize;
  if (!Load(Connect(key, page_size))) return false;
  // A handle of the file elsewhere in the process keeps it as it is; a later open converts it.
  if (OthersOpen()) return true;
  // Re-keying under the same password writes the current key and page size, with the engine's
  // indexes, into a new file that replaces this one; a failure leaves the old file open.
  const std::string error = TableLastError();
  if (ChangePassword(password)) return true;
  if (!IsOpen()) return false;
  table_detail::SetLastError(error);
  return true;
}

int TableFile::Impl::AttachLegacy(std::string_view password) {
  {
    TableFile converter;
    converter.Open(path, password);
  }
  int rc = table_detail::AttachFile(db, os_path, schema, key);
  if (rc != SQLITE_NOTADB) return rc;
  key = table_detail::LegacyKeyForPassword(password);
  page_size = table_detail::kLegacyPageSize;
  return table_detail::AttachFile(db, os_path, schema, key, page_size);
}

}  // namespace rt
