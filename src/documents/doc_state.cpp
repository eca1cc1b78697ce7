/*
 * Works out the table paths for one opening of the document window and keeps them as members.
 * Enter covers the ledger folder, SetYearTables the mode folder.
 */
#include "documents/doc_state.h"

#include "runtime/files/files.h"

namespace tarvin {

void DocumentSetup::Enter(DocumentMode mode, std::string_view allowed_types, std::string_view ledger_folder) {
  mode_ = mode;
  allowed_types_ = std::string(allowed_types);
  sales_ledger_path_ = rt::JoinPath(ledger_folder, "spdzd.edb");
  purchase_ledger_path_ = rt::JoinPath(ledger_folder, "gjdzd.edb");
  sales_archive_path_ = rt::JoinPath(ledger_folder, "cjdzd.edb");
  purchase_archive_path_ = rt::JoinPath(ledger_folder, "cxdzd.edb");
}

void DocumentSetup::SetYearTables(std::string mode_folder, std::string year_letters) {
  mode_folder_ = std::move(mode_folder);
  year_letters_ = std::move(year_letters);
  // Built from the members because the parameters have been moved from. Letters "ab" give
  // "abspltt.edb"; the draft table carries no letters.
  year_header_table_ = rt::JoinPath(mode_folder_, year_letters_ + "spltt.edb");
  year_line_table_ = rt::JoinPath(mode_folder_, year_letters_ + "spltw.edb");
  draft_table_ = rt::JoinPath(mode_folder_, "lszdt.edb");
}

}  // namespace tarvin
