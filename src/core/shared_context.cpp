/*
 * Fills the shared context at start and deciphers its passwords on request. SetUpSharedContext
 * sets the title and folder values before it loads the keys, so they are set even when the load
 * fails and false is returned. Both password functions go through DecipherKeyItem with a fixed
 * item number and read the context's key list and key text at each call, so they need the keys
 * loaded first.
 */
#include "core/shared_context.h"

#include "core/data_directory.h"
#include "core/key_settings.h"

namespace tarvin {

void SetFolderValues(SharedContext& context, std::string_view program_folder) {
  context.program_folder = program_folder;
  context.operator_table_path = OperatorTablePath(program_folder);
  context.goods_folder = AreaFolder(program_folder, area::kGoods);
  context.customer_folder = AreaFolder(program_folder, area::kCustomers);
  context.accounting_folder = AreaFolder(program_folder, area::kAccounting);
  context.personnel_folder = AreaFolder(program_folder, area::kPersonnel);
  context.payroll_folder = AreaFolder(program_folder, area::kPayroll);
  context.commission_folder = AreaFolder(program_folder, area::kCommission);
  context.sales_folder = AreaFolder(program_folder, area::kSalesDocuments);
  context.purchase_folder = AreaFolder(program_folder, area::kPurchaseDocuments);
}

bool SetUpSharedContext(SharedContext& context, std::string_view program_folder) {
  context.product_title = kProductTitle;
  SetFolderValues(context, program_folder);
  return LoadKeyList(program_folder, context.key_list, context.key_text);
}

rt::ScopedSecret DecipherKeyItem(const KeyList& key_list, std::string_view key_text, int item) {
  // A negative item is caught before the cast, which would turn −1 into a huge unsigned index.
  // Item 4 of a four-item list fails the second test.
  if (item < 0 || static_cast<std::size_t>(item) >= key_list.size()) return {};
  return rt::DecipherSecret(key_list[static_cast<std::size_t>(item)], key_text);
}

rt::ScopedSecret SettingsPassword(const SharedContext& context) {
  return DecipherKeyItem(context.key_list, context.key_text, kSettingsPasswordItem);
}

rt::ScopedSecret TablePassword(const SharedContext& context) {
  return DecipherKeyItem(context.key_list, context.key_text, kTablePasswordItem);
}

}  // namespace tarvin
