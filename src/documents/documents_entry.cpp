/*
 * Ties the document window to the parts that serve it: callbacks are installed once at
 * construction, and the window reaches line entry, checkout, posting and help through them. An
 * opening runs in a fixed order: the setup takes the mode and its types, the window is made and
 * shown modally, then the preferences and the window are destroyed. The setup state outlives each
 * window. Party tables and year folders are chosen by mode, with stock handled like purchase.
 */
#include "documents/documents_entry.h"

#include "core/data_directory.h"
#include "core/field_texts.h"
#include "core/rights.h"
#include "core/year_letters.h"
#include "documents/checkout/checkout_window.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/posting/posting.h"
#include "documents/printing/document_printing.h"
#include "documents/settings/doc_preferences.h"
#include "documents/settings/doc_preferences_keys.h"
#include "documents/window/doc_hot_keys.h"
#include "documents/window/document_window.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

// The callbacks capture this module by address, which holds because the module can be neither
// copied nor assigned.
DocumentsModule::DocumentsModule(const SharedContext& context) : SubApplicationModule(context) {
  // The document window holds its eight keys until line entry takes them; line entry is built in.
  hooks_.register_hot_keys = [this](DocumentWindow& window) {
    RegisterDocHotKeys(*this, window.Handle(), window.HotKeyLabel(), DocHotKeyKind::kDocument);
    window.DocHotKeyCaptions();
  };
  hooks_.unregister_hot_keys = [this](DocumentWindow&) { UnregisterDocHotKeys(*this); };
  hooks_.open_line_entry = OpenLineEntryWindow;
  hooks_.open_checkout = MakeCheckoutOpener(*this);
  hooks_.post_document = [this](DocumentWindow&) { PostDocument(*this); };
  hooks_.load_discount_list = [this](DocumentWindow&) { LoadDiscountList(*this); };
  hooks_.open_preferences = [this](DocumentWindow&) { OpenDocPreferences(*this); };
  hooks_.help_request = [this](std::string_view file, int topic) {
    Context().help.Request({std::string(file), topic});
  };
  printing_ = std::make_unique<DocumentPrinting>(*this);
  printing_->InstallHooks();
}

// Defaulted here and not in the header, because the unique_ptr members need the complete window,
// printing and preferences types to destroy them.
DocumentsModule::~DocumentsModule() = default;

void DocumentsModule::OpenBusinessDocuments(DocumentMode mode) {
  OpenBusinessDocuments(mode, AllowedDocumentTypes(mode));
}

void DocumentsModule::OpenBusinessDocuments(DocumentMode mode, std::string_view allowed_types) {
  PrepareEntry(mode, allowed_types);
  if (DocumentWindow* window = MakeWindow()) window->ShowModal();
  preferences_.reset();
  window_.reset();
}

void DocumentsModule::PrepareEntry(DocumentMode mode, std::string_view allowed_types) {
  state_.setup.Enter(mode, allowed_types, ProgramArea(area::kReconciliation));
  rt::CreateFolder(ScratchFolder());
  rt::Tables().CloseAll();
}

DocumentWindow* DocumentsModule::MakeWindow() {
  // The old window goes first; the assignment below alone would construct the new one while the
  // old still existed.
  window_.reset();
  window_ = std::make_unique<DocumentWindow>(*this);
  if (!window_->Create(Context().owner_window)) window_.reset();
  // The module keeps ownership: the pointer is good until the next MakeWindow or the end of
  // OpenBusinessDocuments.
  return window_.get();
}

bool DocumentsModule::MayChangeDiscounts() const {
  return Mode() != DocumentMode::kSales || HasRight(Context().rights, "修改折扣");
}

std::string DocumentsModule::SupplierFolder() const { return ProgramArea(area::kSuppliers); }

const std::vector<std::string>& DocumentsModule::ReloadSalesRegions() {
  const rt::ScopedSecret password = TablePassword();
  std::vector<std::string> regions;
  regions_read_ = ReadFieldTexts(rt::JoinPath(Context().customer_folder, "fqsz.edb"), password.View(),
                                 "区域名称", regions);
  // The list is replaced whatever the read gave, so callers check SalesRegionsRead to tell a
  // failed read from an empty table.
  state_.setup.SetSalesRegions(std::move(regions));
  return state_.setup.SalesRegions();
}
std::string DocumentsModule::ScratchFolder() const { return ProgramArea(area::kTemporary); }
std::string DocumentsModule::SettingsPath() const { return MainSettingsPath(Context().program_folder); }
// Built from the setup's folder at each call, so a path kept across SetYearPaths may be out of
// date.
std::string DocumentsModule::ModeSettingsPath() const {
  return rt::JoinPath(state_.setup.ModeFolder(), "zovo.ini");
}

std::string_view DocumentsModule::PartyTableName() const {
  return Mode() == DocumentMode::kSales ? "khsz.edb" : "gysz.edb";
}

// Folder and file name must follow the same mode test: kStock gives gysz.edb in the supplier
// folder, as kPurchase does.
std::string DocumentsModule::PartyTablePath() const {
  const std::string folder = Mode() == DocumentMode::kSales ? Context().customer_folder : SupplierFolder();
  return rt::JoinPath(folder, PartyTableName());
}

void DocumentsModule::SetYearPaths(std::string_view year) {
  state_.setup.SetYearTables(
      Mode() == DocumentMode::kSales ? Context().sales_folder : Context().purchase_folder,
      DigitsToLetters(year));
}

}  // namespace tarvin
