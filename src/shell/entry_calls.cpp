/*
 * Maps the shared context onto the positional argument lists of the module entries, one module
 * call per function, with no state kept between calls. Neighbouring arguments often share a type,
 * so two that change places can still compile; check the order against the entry's declaration.
 * Values that have to be made come from ProgramArea, StoredItem, AllowedDocumentTypes and the
 * password helpers. A deciphered password is a temporary that lives until the entry returns, so an
 * entry must not keep a reference to it.
 */
#include "shell/entry_calls.h"

#include <string>

#include "core/data_directory.h"
#include "core/rights.h"
#include "runtime/files/files.h"

namespace tarvin {
namespace {

// Constants the main window passes where an entry's interface asks for them.
constexpr int kOne = 1;
constexpr int kZero = 0;
constexpr int kProgramVariant = 1;

// Built once at start-up, so no static initialiser in another file may make these calls.
const std::string kProductFolder(kProductFolderName);

// Takes the folder of the running program, not context.program_folder, so the result does not
// follow a context set to other folders.
std::string ProgramArea(std::string_view name) { return AreaFolder(rt::ProgramFolder(), name); }

const char* AllowedDocumentTypes(DocumentMode mode) {
  switch (mode) {
    case DocumentMode::kSales:
      return "1/2/3/4";
    case DocumentMode::kPurchase:
      return "5/6/7";
    case DocumentMode::kStock:
      return "8/9/10/11/12";
  }
  // Reached just by a value outside the three modes, which gets an empty list.
  return "";
}

// A KeyList item still enciphered, for entries that decipher it themselves.
std::string StoredItem(const SharedContext& context, int item) {
  // A negative item turns into a huge index, so it fails the same bound test as one past the end
  // and gives an empty string.
  const auto index = static_cast<std::size_t>(item);
  return index < context.key_list.size() ? context.key_list[index] : std::string();
}

}  // namespace

void CallGoodsModuleEntry(const SharedContext& context, GoodsModule& goods, int type, int kind) {
  goods.GoodsModuleEntry(context.goods_folder, context.accounting_folder, ProgramArea(area::kSuppliers),
                         kProductFolder, TablePassword(context), SettingsPassword(context),
                         context.operator_name, context.shop_name, context.owner_window, kOne,
                         context.axis_captions.vertical, context.axis_captions.horizontal, context.key_text,
                         kZero, type, kind);
}

void CallOpenBusinessDocuments(const SharedContext& context, DocumentsModule& documents, DocumentMode mode) {
  const int discount_flag = mode == DocumentMode::kSales ? HasRight(context.rights, "修改折扣") : 1;
  documents.OpenBusinessDocuments(
      context.goods_folder, context.sales_folder, context.purchase_folder, context.accounting_folder,
      context.customer_folder, ProgramArea(area::kSuppliers), context.personnel_folder,
      ProgramArea(area::kDocumentEntry), kOne, kProductFolder, context.commission_folder,
      TablePassword(context), SettingsPassword(context), context.operator_name, context.shop_name,
      context.owner_window, kOne, mode, discount_flag, kOne, AllowedDocumentTypes(mode),
      context.axis_captions.vertical, context.axis_captions.horizontal, context.key_text, kZero);
}

void CallOpenDocumentSettings(SharedContext& context, DocumentsModule& documents) {
  // Horizontal caption before vertical, the reverse of the goods, documents and statistics
  // entries.
  documents.OpenDocumentSettings(TablePassword(context), kProductFolder, SettingsPassword(context),
                                 context.axis_captions.horizontal, context.axis_captions.vertical);
}

void CallOpenCustomerModule(const SharedContext& context, CustomerModule& customers, PartyKind kind) {
  // Zero-filled, so other kinds of party need no branch; the three rights are told apart by
  // position alone.
  std::array<int, 3> flags{};
  if (kind == PartyKind::kCustomers) {
    flags = {HasRight(context.rights, "积分设置"), HasRight(context.rights, "储值卡充值"),
             HasRight(context.rights, "级别设置")};
  }
  customers.OpenCustomerModule(TablePassword(context), context.customer_folder, context.goods_folder,
                               context.accounting_folder, context.operator_name, flags, kOne,
                               context.shop_name, ProgramArea(area::kSuppliers), kind);
}

// The two passwords go in different forms: the settings password as text, the table password
// enciphered, with the KeyText to decipher it.
void CallOpenAccountingModule(const SharedContext& context, AccountingModule& accounting,
                              AccountingFunction command) {
  accounting.OpenAccountingModule(SettingsPassword(context), context.key_text,
                                  StoredItem(context, kTablePasswordItem), context.accounting_folder,
                                  context.operator_name, context.shop_name, kOne, kProductFolder,
                                  context.owner_window, kZero, command, context.general_accounts);
}

void CallOpenFinanceDocuments(const SharedContext& context, FinanceDocumentsModule& finance) {
  finance.OpenFinanceDocuments(
      context.goods_folder, ProgramArea(area::kFinanceDocuments), context.accounting_folder,
      context.customer_folder, ProgramArea(area::kSuppliers), context.personnel_folder,
      TablePassword(context), SettingsPassword(context), context.operator_name, context.shop_name,
      kProductFolder, context.owner_window, FinanceDocMode::kBusiness);
}

// The rights go as two arrays, names and flags, matched by position, so both must come from the
// same RightsList. The KeyText stands between the two passwords.
void CallOpenStatisticsModule(const SharedContext& context, StatisticsModule& statistics, int type,
                              int kind) {
  statistics.OpenStatisticsModule(
      context.goods_folder, context.sales_folder, context.purchase_folder,
      ProgramArea(area::kFinanceDocuments), kOne, context.accounting_folder, context.commission_folder,
      context.personnel_folder, ProgramArea(area::kSuppliers), context.customer_folder, kProductFolder,
      TablePassword(context), context.key_text, SettingsPassword(context), context.operator_name,
      context.shop_name, context.rights.names, context.rights.flags, context.owner_window,
      context.axis_captions.vertical, context.axis_captions.horizontal, kZero, type, kind);
}

void CallOpenCommissionSettings(const SharedContext& context, CommissionModule& commission, int kind) {
  commission.OpenCommissionSettings(context.goods_folder, context.customer_folder, context.commission_folder,
                                    TablePassword(context), SettingsPassword(context), kind);
}

// Gets just the table password, enciphered, and no operator name.
void CallOpenPersonnelRecords(const SharedContext& context, PersonnelModule& personnel) {
  personnel.OpenPersonnelRecords(context.personnel_folder, context.key_text,
                                 StoredItem(context, kTablePasswordItem), context.shop_name,
                                 context.owner_window);
}

// Here the table password goes as text, unlike in the personnel entry, which reads the same
// personnel folder.
void CallOpenPayroll(const SharedContext& context, PayrollModule& payroll) {
  payroll.OpenPayroll(context.personnel_folder, context.payroll_folder, context.accounting_folder,
                      context.commission_folder, kOne, context.goods_folder, kOne, TablePassword(context),
                      context.shop_name, context.operator_name, kOne, context.owner_window);
}

// Hands over the whole context, so the entry picks out what it needs; the other entries get single
// values.
void CallFirstRunSetup(const SharedContext& context, AdminModule& admin) {
  admin.FirstRunSetup(context, kOperatingMode, kProgramVariant);
}

// Both backup calls send the settings password's item, not the table password's.
void CallAutoBackup(const SharedContext& context, AdminModule& admin, rt::ZipArchive* zip_object, int type) {
  admin.AutoBackup(StoredItem(context, kSettingsPasswordItem), context.key_text, context.owner_window,
                   zip_object, kProductFolder, type);
}

// The owner window comes first here, but third in AutoBackup.
void CallOpenBackupWindow(const SharedContext& context, AdminModule& admin) {
  admin.OpenBackupWindow(context.owner_window, StoredItem(context, kSettingsPasswordItem), context.key_text,
                         kProductFolder);
}

// The context is not const because the window changes its rights lists; later calls such as
// CallOpenCustomerModule then test the new rights.
void CallOpenRightsWindow(SharedContext& context, AdminModule& admin) {
  admin.OpenRightsWindow(context.key_text, context.operator_table_path,
                         StoredItem(context, kTablePasswordItem), kOperatingMode, context.rights.names,
                         context.rights.flags, context.operator_name);
}

}  // namespace tarvin
