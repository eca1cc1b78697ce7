/*
 * Opens the customer, supplier and other-receivables windows and gives them the paths of their
 * tables and settings files. OpenCustomerModule picks the window by mode; its object stays in a
 * unique_ptr even after the user closes the form, so Hub, Suppliers and OtherReceivables return
 * null for a closed window and the next opening builds a new one. The path methods join folder and
 * file name anew at each call, and OpenTable supplies the table password.
 */
#include "parties/parties_entry.h"

#include "core/data_directory.h"
#include "core/rights.h"
#include "core/year_letters.h"
#include "parties/customer_hub_window.h"
#include "parties/other_receivable_window.h"
#include "parties/party_tables.h"
#include "parties/supplier_window.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/win/window.h"

namespace tarvin {

namespace {

// One file name used in three folders: the customer, supplier and program settings are separate
// files.
constexpr std::string_view kSettingsFileName = "zovo.ini";

}  // namespace

CustomerModule::CustomerModule(const SharedContext& context) : SubApplicationModule(context) {}

// Defined here because deleting the windows held by unique_ptr needs their complete types, which
// the includes above provide.
CustomerModule::~CustomerModule() = default;

// The cached tables are closed and the year's document path is set before the mode is looked at,
// so this happens for an unknown mode too, which then opens nothing. The year is today's, so a
// program running over New Year moves to the new one with the next call.
void CustomerModule::OpenCustomerModule(int mode) {
  mode_ = mode;
  tables_.CloseAll();
  year_document_table_ = CardDocumentTablePath(GoodsFolder(), rt::Today().Year());
  if (mode == static_cast<int>(PartyKind::kSuppliers)) return OpenOrActivate(suppliers_, Suppliers());
  if (mode == static_cast<int>(PartyKind::kOtherReceivables))
    return OpenOrActivate(others_, OtherReceivables());
  if (mode != static_cast<int>(PartyKind::kCustomers)) return;
  const RightsList& rights = Context().rights;
  // The rights are read again at each opening for customers, before the hub is made, and also when
  // an open hub is merely brought forward.
  rights_ = {HasRight(rights, CustomerRightName(kPointsRight)),
             HasRight(rights, CustomerRightName(kCardRight)),
             HasRight(rights, CustomerRightName(kLevelRight))};
  OpenOrActivate(hub_, Hub());
}

// `open` is the live window or null. A live one is only activated; otherwise the new object
// replaces the one left by a closed form.
template <typename Window>
void CustomerModule::OpenOrActivate(std::unique_ptr<Window>& window, Window* open) {
  if (open != nullptr) {
    rt::SetActiveWindow(open->form.Handle());
    return;
  }
  window = std::make_unique<Window>(*this);
  // A window that could not be created is dropped at once, so no object without a form is kept.
  if (!window->Create()) window.reset();
}

// The form is asked as well as the pointer, because the object outlives its closed window.
CustomerHubWindow* CustomerModule::Hub() const { return hub_ && hub_->form.Exists() ? hub_.get() : nullptr; }
OtherReceivableWindow* CustomerModule::OtherReceivables() const {
  return others_ && others_->form.Exists() ? others_.get() : nullptr;
}
SupplierWindow* CustomerModule::Suppliers() const {
  return suppliers_ && suppliers_->form.Exists() ? suppliers_.get() : nullptr;
}

std::string CustomerModule::CustomerFolder() const { return Context().customer_folder; }
std::string CustomerModule::GoodsFolder() const { return Context().goods_folder; }
std::string CustomerModule::AccountingFolder() const { return Context().accounting_folder; }
std::string CustomerModule::SupplierFolder() const { return ProgramArea(area::kSuppliers); }
std::string CustomerModule::OperatorName() const { return Context().operator_name; }
std::string CustomerModule::ReceivingUnitName() const { return Context().shop_name; }
std::string CustomerModule::TemporaryFolder() const { return ProgramArea(area::kTemporary); }

std::string CustomerModule::CustomerTable() const { return rt::JoinPath(CustomerFolder(), "khsz.edb"); }
std::string CustomerModule::LevelTable() const { return rt::JoinPath(CustomerFolder(), "khjb.edb"); }
std::string CustomerModule::PointsTable() const { return rt::JoinPath(CustomerFolder(), "jfsz.edb"); }
std::string CustomerModule::RegionTable() const { return rt::JoinPath(CustomerFolder(), "fqsz.edb"); }
std::string CustomerModule::SupplierTable() const { return rt::JoinPath(SupplierFolder(), "gysz.edb"); }
std::string CustomerModule::OtherReceivableTable() const {
  return rt::JoinPath(SupplierFolder(), "yssz.edb");
}
std::string CustomerModule::SupplierCategoryTable() const {
  return rt::JoinPath(SupplierFolder(), "gyfl.edb");
}
std::string CustomerModule::DetailAccountTable() const {
  return rt::JoinPath(AccountingFolder(), "slkm.edb");
}
std::string CustomerModule::VoucherTable() const { return rt::JoinPath(AccountingFolder(), "pz.edb"); }
std::string CustomerModule::CustomerIndex(std::string_view name) const {
  return rt::JoinPath(CustomerFolder(), name);
}

std::string CustomerModule::CustomerSettingsFile() const {
  return rt::JoinPath(CustomerFolder(), kSettingsFileName);
}
std::string CustomerModule::SupplierSettingsFile() const {
  return rt::JoinPath(SupplierFolder(), kSettingsFileName);
}
std::string CustomerModule::ProgramSettingsFile() const {
  return rt::JoinPath(Context().program_folder, kSettingsFileName);
}

// The password is held in a local for the length of the call, so the view given to Open stays
// valid. `table` belongs to the caller, who reads it and closes it.
bool CustomerModule::OpenTable(std::string_view path, rt::TableFile& table) const {
  const rt::ScopedSecret password = TablePassword();
  return table.Open(path, password.View());
}

}  // namespace tarvin
