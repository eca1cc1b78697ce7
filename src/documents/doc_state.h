#pragma once
// The state the document window, line entry, checkout and posting share, kept by the module from
// one entry to the next. Each part below belongs to the part of the program that sets it and is
// changed only through its methods; everyone else reads it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/doc_identity.h"
#include "documents/doc_lists.h"
#include "documents/doc_types.h"
#include "documents/doc_workflow.h"
#include "documents/settings/doc_settings.h"
#include "documents/window/doc_hot_keys.h"

namespace tarvin {

class DocumentsModule;
class DocumentWindow;

// The six amounts checkout hands to posting, in this order wherever they are joined.
struct CheckoutAmounts {
  double due_with_deposit = 0;  // 应收+定金
  double cash = 0;              // 现收
  double credit = 0;            // 挂账
  double card = 0;              // 储卡
  double points = 0;            // 积分
  double gift = 0;              // 赠送
};

// What the entry and the window's load set up for one opening: the mode and its tables, the type
// table, settings and lists. Only the module (PrepareEntry, SetYearPaths) and the window (its load,
// its destruction) change it; every other part reads it.
class DocumentSetup {
 public:
  DocumentMode Mode() const { return mode_; }
  const std::string& AllowedTypes() const { return allowed_types_; }  // "1/2/3/4", "5/6/7", …
  const std::string& SalesLedgerPath() const { return sales_ledger_path_; }
  const std::string& PurchaseLedgerPath() const { return purchase_ledger_path_; }
  // Where the shift handover moves the entries of each ledger.
  const std::string& SalesArchivePath() const { return sales_archive_path_; }
  const std::string& PurchaseArchivePath() const { return purchase_archive_path_; }

  const DocTypeTable& DocTypes() const { return doc_types_; }
  const AllowedTypeRange& Allowed() const { return allowed_; }
  const std::vector<std::string>& SalesRegions() const { return sales_regions_; }

  const std::string& ModeFolder() const { return mode_folder_; }
  const std::string& YearLetters() const { return year_letters_; }
  const std::string& YearHeaderTable() const { return year_header_table_; }
  const std::string& YearLineTable() const { return year_line_table_; }
  const std::string& DraftTable() const { return draft_table_; }

  const DocumentSettings& Settings() const { return settings_; }
  const WarehouseTable& Warehouses() const { return warehouses_; }
  const std::vector<Currency>& Currencies() const { return currencies_; }
  const AssociationData& Associations() const { return associations_; }

  // Test seam: line-entry tests vary the price rights and strategy without a settings file.
  DocumentSettings& SettingsForTest() { return settings_; }

 private:
  friend class DocumentsModule;
  friend class DocumentWindow;

  // The entry's request and the reconciliation ledgers in `ledger_folder`.
  void Enter(DocumentMode mode, std::string_view allowed_types, std::string_view ledger_folder);
  // The mode folder, the year letters and the three tables in it.
  void SetYearTables(std::string mode_folder, std::string year_letters);
  void SetAllowed(AllowedTypeRange allowed) { allowed_ = allowed; }
  void SetDocTypes(DocTypeTable doc_types) { doc_types_ = std::move(doc_types); }
  void SetSalesRegions(std::vector<std::string> regions) { sales_regions_ = std::move(regions); }
  void SetSettings(DocumentSettings settings) { settings_ = std::move(settings); }
  void SetWarehouses(WarehouseTable warehouses) { warehouses_ = std::move(warehouses); }
  void SetCurrencies(std::vector<Currency> currencies) { currencies_ = std::move(currencies); }
  void SetAssociations(AssociationData associations) { associations_ = std::move(associations); }
  // The window is gone: its type and currency tables go with it.
  void ReleaseWindowTables() {
    doc_types_.clear();
    currencies_.clear();
  }

  DocumentMode mode_ = DocumentMode::kSales;
  std::string allowed_types_;
  std::string sales_ledger_path_;      // <run dir>\dzk\spdzd.edb
  std::string purchase_ledger_path_;   // <run dir>\dzk\gjdzd.edb
  std::string sales_archive_path_;     // <run dir>\dzk\cjdzd.edb
  std::string purchase_archive_path_;  // <run dir>\dzk\cxdzd.edb

  DocTypeTable doc_types_;
  AllowedTypeRange allowed_;
  std::vector<std::string> sales_regions_;  // 区域名称 of fqsz.edb in record order

  std::string mode_folder_;  // xsk in sales, cgk in purchase and stock
  std::string year_letters_;
  std::string year_header_table_;  // <ModeFolder>\<letters>spltt.edb
  std::string year_line_table_;    // <ModeFolder>\<letters>spltw.edb
  std::string draft_table_;        // <ModeFolder>\lszdt.edb

  DocumentSettings settings_;  // price strategy and flags; fixed_warehouse kept between openings
  WarehouseTable warehouses_;
  std::vector<Currency> currencies_;
  AssociationData associations_;  // sales only
};

// The window's party, warehouse, staff and association choice for the document on screen. The
// window's choices, its type step and an opened document set it; line entry, checkout, posting and
// the window's checks read it.
class DocumentChoice {
 public:
  // The document's warehouse and a transfer's other warehouse, by code.
  const std::string& Warehouse() const { return warehouse_code_; }
  const std::string& Counterpart() const { return counterpart_code_; }
  void SetWarehouse(std::string code) { warehouse_code_ = std::move(code); }
  void SetCounterpart(std::string code) { counterpart_code_ = std::move(code); }
  // The document discount before a party, staff or association change.
  double SavedDiscount() const { return saved_discount_; }
  void SaveDiscount(double discount) { saved_discount_ = discount; }
  // What the pop-up list offers: 1 parties, 2 warehouses, 3 staff, 4 business associations.
  int PopupListMode() const { return popup_list_mode_; }
  void SetPopupListMode(int mode) { popup_list_mode_ = mode; }

 private:
  std::string warehouse_code_;
  std::string counterpart_code_;
  double saved_discount_ = 1;
  int popup_list_mode_ = 0;
};

// The document on screen as a draft: whether it is a stored one, its lines as the content text
// (DocContentText) and the outcome of the last draft write. The window's type, opening, draft and
// save steps set it; line entry sets the lines it saves.
class DocumentDraft {
 public:
  bool EditingStored() const { return editing_stored_; }
  void SetEditingStored(bool stored) { editing_stored_ = stored; }
  const std::string& Content() const { return content_; }
  void SetContent(std::string content) { content_ = std::move(content); }
  // TableStepOk: whether the last write of the draft went through.
  bool TableStepOk() const { return table_step_ok_; }
  void SetTableStepOk(bool ok) { table_step_ok_ = ok; }

 private:
  bool editing_stored_ = false;
  std::string content_;
  bool table_step_ok_ = true;
};

// What checkout hands to posting and what posting gives back: the six amounts, the hint stored with
// the document (PostingHintText) and PostingStepOk. The window sets the hint of a document it
// prints or posts without checkout and clears the amounts at the hand-over; checkout sets the
// amounts and its own hint; posting sets its outcome.
class CheckoutHandover {
 public:
  const CheckoutAmounts& Amounts() const { return amounts_; }
  void SetAmounts(const CheckoutAmounts& amounts) { amounts_ = amounts; }
  // A document handed to checkout: cash, card and points of the last checkout are gone.
  void ClearTenders() {
    amounts_.cash = 0;
    amounts_.card = 0;
    amounts_.points = 0;
  }
  const std::string& PostingHint() const { return posting_hint_; }
  void SetPostingHint(std::string hint) { posting_hint_ = std::move(hint); }
  bool PostingStepOk() const { return posting_step_ok_; }
  void SetPostingStepOk(bool ok) { posting_step_ok_ = ok; }

 private:
  CheckoutAmounts amounts_;
  std::string posting_hint_;
  bool posting_step_ok_ = true;
};

// Execution: while checkout is open the window takes no commands. Only the window opens it (at the
// hand-over) and closes it (CheckoutClosed).
class CheckoutFlag {
 public:
  bool Open() const { return open_; }

 private:
  friend class DocumentWindow;
  void Set(bool open) { open_ = open; }
  bool open_ = false;
};

// The eight keys, held by the document window or line entry; only the module's
// RegisterDocHotKeys and UnregisterDocHotKeys change them.
class DocHotKeyHolder {
 public:
  const DocHotKeySet& Keys() const { return keys_; }

 private:
  friend void RegisterDocHotKeys(DocumentsModule& module, rt::HWND owner, rt::HWND target,
                                 DocHotKeyKind kind);
  friend void UnregisterDocHotKeys(DocumentsModule& module);
  DocHotKeySet keys_;
};

// The sales discounts (name, rate) the window's load reads from zovo.ini (LoadDiscountList); line
// entry offers their rates.
class DiscountList {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;
  const Entries& Items() const { return items_; }
  void Replace(Entries items) { items_ = std::move(items); }

 private:
  Entries items_;
};

// The module state the window load builds and the window, line entry, checkout and posting share.
struct DocumentState {
  DocumentSetup setup;

  DocumentIdentity identity;  // the document's type (CurrentDocType); kept between openings
  DocumentChoice choice;
  DocumentDraft draft;

  CheckoutHandover handover;
  DiscountList discount_list;  // sales only
  DocHotKeyHolder hot_keys;

  // Closing checkout unposted puts back the type and the number the document had before execution
  // (identity).
  CheckoutFlag checkout;
  WorkflowFault workflow_fault = WorkflowFault::kNone;  // tests make a workflow write fail
};

}  // namespace tarvin
