#include "documents/documents_entry.h"

namespace tarvin {

void DocumentsModule::OpenBusinessDocuments(
    const std::string& goods_folder, const std::string& sales_folder, const std::string& purchase_folder,
    const std::string& accounting_folder, const std::string& customer_folder,
    const std::string& supplier_folder, const std::string& personnel_folder,
    const std::string& document_entry_folder, int option_a, const std::string& product_folder_name,
    const std::string& commission_folder, const std::string& table_password,
    const std::string& settings_password, const std::string& operator_name, const std::string& shop_name,
    rt::HWND owner_window, int option_b, DocumentMode mode, int discount_flag, int option_c,
    const std::string& allowed_types, const std::string& vertical_caption,
    const std::string& horizontal_caption, const std::string& key_text, int option_d) {
  context_ = {goods_folder,
              sales_folder,
              purchase_folder,
              accounting_folder,
              customer_folder,
              supplier_folder,
              personnel_folder,
              document_entry_folder,
              option_a,
              product_folder_name,
              commission_folder,
              table_password,
              settings_password,
              operator_name,
              shop_name,
              owner_window,
              option_b,
              mode,
              discount_flag,
              option_c,
              allowed_types,
              vertical_caption,
              horizontal_caption,
              key_text,
              option_d};
}

void DocumentsModule::OpenDocumentSettings(const std::string& table_password,
                                           const std::string& product_folder_name,
                                           const std::string& settings_password,
                                           std::string& horizontal_caption, std::string& vertical_caption) {
  settings_context_ = {table_password, product_folder_name, settings_password, horizontal_caption,
                       vertical_caption};
}

}  // namespace tarvin
