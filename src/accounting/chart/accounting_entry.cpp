/*
 * Dispatches accounting commands and names to window openers held in two maps, and opens the
 * unit's password-protected tables for those windows. Openers must be registered before they are
 * asked for, and a later registration under the same key replaces the earlier one. The opener
 * receives this module, so the command and import flag are stored before it runs.
 */
#include "accounting/chart/accounting_entry.h"

#include "runtime/files/files.h"

namespace tarvin {

void AccountingModule::OpenAccountingModule(AccountingFunction command, bool import_enabled) {
  command_ = command;
  import_enabled_ = import_enabled;
  rt::Tables().CloseAll();
  const auto opener = openers_.find(command);
  // An empty opener counts as none, since calling an empty std::function would throw.
  if (opener != openers_.end() && opener->second) opener->second(*this);
}

void AccountingModule::RegisterWindow(AccountingFunction command, WindowOpener opener) {
  openers_[command] = std::move(opener);
}

void AccountingModule::RegisterNamedWindow(std::string name, WindowOpener opener) {
  named_openers_[std::move(name)] = std::move(opener);
}

bool AccountingModule::OpenNamedWindow(std::string_view name) {
  const auto opener = named_openers_.find(name);
  if (opener == named_openers_.end() || !opener->second) return false;
  opener->second(*this);
  return true;
}

bool AccountingModule::OpenAccountingTable(const std::string& path, rt::TableFile& table) const {
  const rt::ScopedSecret password = TablePassword();
  return table.Open(path, password.View());
}

bool AccountingModule::LoadGeneralAccountList(const std::string& path, GeneralAccountList& list) const {
  rt::TableFile table;
  if (!OpenAccountingTable(path, table)) return false;
  if (table.RecordCount() == 0) {
    list = {{"", "真", "", "1"}};
    return true;
  }
  GeneralAccountList rows(static_cast<std::size_t>(table.RecordCount()));
  for (bool more = table.First(); more; more = table.Next()) {
    const int number = table.RecordNumber();
    // Record numbers start at 1, so record 3 fills rows[2]; placing rows by number keeps record
    // order whatever order the walk takes.
    rows[static_cast<std::size_t>(number - 1)] = {table.ReadText("总账科目"), table.ReadText("方向"),
                                                  table.ReadText("快捷方式"), std::to_string(number)};
  }
  list = std::move(rows);
  return true;
}

std::string AccountingModule::UnitTable(std::string_view name) const {
  return rt::JoinPath(UnitFolder(), name);
}

std::string AccountingModule::VoucherTablePath() const { return UnitTable("pz.edb"); }

}  // namespace tarvin
