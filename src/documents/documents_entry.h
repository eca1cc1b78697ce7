#pragma once
// Entries of the documents sub-application: the business document window and its settings dialog.
#include <string>

#include "runtime/gdi/types.h"

namespace tarvin {

enum class DocumentMode { kSales = 1, kPurchase = 2, kStock = 3 };

// What the document window keeps from its last entry, in the order the entry receives it.
struct DocumentContext {
  std::string goods_folder;
  std::string sales_folder;
  std::string purchase_folder;
  std::string accounting_folder;
  std::string customer_folder;
  std::string supplier_folder;
  std::string personnel_folder;
  std::string document_entry_folder;  // <program folder>\jgk
  int option_a = 0;                   // the main window passes 1
  std::string product_folder_name;
  std::string commission_folder;
  std::string table_password;
  std::string settings_password;
  std::string operator_name;
  std::string shop_name;
  rt::HWND owner_window = 0;
  int option_b = 0;  // the main window passes 1
  DocumentMode mode = DocumentMode::kSales;
  int discount_flag = 0;      // nonzero: the operator may change discounts
  int option_c = 0;           // the main window passes 1
  std::string allowed_types;  // document type numbers joined by "/"
  std::string vertical_caption;
  std::string horizontal_caption;
  std::string key_text;
  int option_d = 0;  // the main window passes 0
  friend bool operator==(const DocumentContext&, const DocumentContext&) = default;
};

// What the settings dialog 综合设置 keeps from its entry.
struct DocumentSettingsContext {
  std::string table_password;
  std::string product_folder_name;
  std::string settings_password;
  std::string horizontal_caption;
  std::string vertical_caption;
  friend bool operator==(const DocumentSettingsContext&, const DocumentSettingsContext&) = default;
};

class DocumentsModule {
 public:
  // Opens the document window "商品单据" modally over the main window, offering only the allowed
  // types. Keeps the values; the window opens once it exists.
  void OpenBusinessDocuments(const std::string& goods_folder, const std::string& sales_folder,
                             const std::string& purchase_folder, const std::string& accounting_folder,
                             const std::string& customer_folder, const std::string& supplier_folder,
                             const std::string& personnel_folder, const std::string& document_entry_folder,
                             int option_a, const std::string& product_folder_name,
                             const std::string& commission_folder, const std::string& table_password,
                             const std::string& settings_password, const std::string& operator_name,
                             const std::string& shop_name, rt::HWND owner_window, int option_b,
                             DocumentMode mode, int discount_flag, int option_c,
                             const std::string& allowed_types, const std::string& vertical_caption,
                             const std::string& horizontal_caption, const std::string& key_text,
                             int option_d);

  // Opens the settings dialog "综合设置" modally. The captions come by reference: the dialog
  // changes them in tzrb.ini, from where the caller reads them again.
  void OpenDocumentSettings(const std::string& table_password, const std::string& product_folder_name,
                            const std::string& settings_password, std::string& horizontal_caption,
                            std::string& vertical_caption);

  const DocumentContext& Context() const { return context_; }
  const DocumentSettingsContext& SettingsContext() const { return settings_context_; }

 private:
  DocumentContext context_;
  DocumentSettingsContext settings_context_;
};

}  // namespace tarvin
