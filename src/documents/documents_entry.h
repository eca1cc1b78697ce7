#pragma once
// Entry and module state of the documents sub-application: the business document window "商品单据"
// with line entry, checkout and posting, and the settings dialog. The module reads folders,
// operator, shop name, axis captions, rights and passwords from the shared context when it needs
// them; it keeps the state the window builds (DocumentState) from one entry to the next, so the
// type of the previous opening is still there when the window opens again.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/read_result.h"
#include "core/sub_application_module.h"
#include "dialogs/wait_window.h"
#include "documents/doc_state.h"

namespace tarvin {

class DocumentWindow;
class DocumentPrinting;
class DocPreferences;

// The receipt's title when [小票] 标题 is missing; the preferences window shows the same default.
inline constexpr std::string_view kDefaultReceiptTitle = "销售小票";

// The checkout's amount texts a receipt prints (its 结账… boxes), for the checkout variant of
// PrintReceipt; the document-window variant reads the window's own boxes.
struct ReceiptAmounts {
  std::string due;     // 结账应收金额, also the total line
  std::string cash;    // 结账现收金额
  std::string credit;  // 结账挂账金额
  std::string gift;    // 结账赠送金额
  std::string card;    // 结账储卡金额
  std::string points;  // 结账积分金额
};

// The window's calls into the parts built beside it (hot keys, line entry, checkout, posting,
// printing, preferences, help). The module's constructor installs them; tests replace single ones
// to record a call. The window calls each at its place in its load and commands.
struct DocumentHooks {
  using Hook = std::function<void(DocumentWindow&)>;
  Hook register_hot_keys;     // load step 11: the eight keys, then their legend
  Hook unregister_hot_keys;   // line entry opened; window destroyed
  Hook draft_workflow_state;  // load step 16
  Hook print_layout;          // load step 22: the print-layout keys of zovo.ini
  Hook load_discount_list;    // load step 25 (sales only)
  Hook load_report;           // load step 26: the report object and its template
  Hook open_line_entry;       // loads the line-entry window modally
  Hook open_checkout;         // form 2, owned by the window, not as a dialog
  Hook post_document;         // PostDocument, with State().handover.PostingHint()
  // The document report's preview of the document on screen, with that document's own hint: the
  // one shown (窗底表 2,1) for 账单打印 and the workflow's print, the one stored for the print
  // after posting, checkout's for its print. Every caller names it, so no print takes the hint
  // another document left.
  std::function<void(DocumentWindow&, const std::string& hint)> print_document;
  Hook print_receipt;  // PrintReceipt, document-window variant
  // PrintReceipt, checkout variant (checkout's 按钮3 "打印小票&P").
  std::function<void(DocumentWindow&, const ReceiptAmounts&)> print_checkout_receipt;
  Hook open_preferences;  // the preferences window 打印设置, without owner
  // A help file of 软件说明 by base name and its topic (0: none), for the shell's help.
  std::function<void(std::string_view file, int topic)> help_request;
};

class DocumentsModule : public SubApplicationModule {
 public:
  explicit DocumentsModule(const SharedContext& context);
  ~DocumentsModule();
  DocumentsModule(const DocumentsModule&) = delete;
  DocumentsModule& operator=(const DocumentsModule&) = delete;

  // Opens the document window "商品单据" modally over the main window, offering the mode's types
  // (the allowed-types text, "1/2/3/4", "5/6/7" or "8/9/10/11/12"), and returns when it closes.
  void OpenBusinessDocuments(DocumentMode mode);
  void OpenBusinessDocuments(DocumentMode mode, std::string_view allowed_types);
  // The entry's steps before the window: the request, the ledger paths, the lsk folder, and every
  // table of the run time's table set closed.
  void PrepareEntry(DocumentMode mode, std::string_view allowed_types);
  // Makes the window (its load runs) without showing it; null when the form could not be made.
  DocumentWindow* MakeWindow();
  // Closes every open table and shows the settings window "综合设置" modally, with no owner. It
  // opens cksz.edb with the table password and tzrb.ini with the settings password, shows the
  // context's axis captions and writes changed ones to tzrb.ini, which the shell reads again.
  void OpenDocumentSettings();

  DocumentMode Mode() const { return state_.setup.Mode(); }
  // Sales follow the logged-in operator's right 修改折扣 as it is now; purchase and stock
  // documents always allow discounts.
  bool MayChangeDiscounts() const;
  // How often the settings dialog was asked for.
  int DocumentSettingsCalls() const { return settings_calls_; }
  // The document and line-entry windows' wait window.
  dialogs::WaitWindow& Wait() { return wait_window_; }

  DocumentState& State() { return state_; }
  const DocumentState& State() const { return state_; }
  DocumentHooks& Hooks() { return hooks_; }
  // The open document window, null while none is open.
  DocumentWindow* Window() { return window_.get(); }
  // The document report and the receipts' printer objects (document_printing.h).
  DocumentPrinting& Printing() { return *printing_; }
  // The preferences window 打印设置 the document window opened (not modal), null before.
  std::unique_ptr<DocPreferences>& PreferencesWindow() { return preferences_; }

  // Folders and files the window reads besides the context's folder values.
  std::string SupplierFolder() const;       // <run dir>\gyk
  std::string ScratchFolder() const;        // <run dir>\lsk
  std::string SettingsPath() const;         // <run dir>\tzrb.ini
  std::string ModeSettingsPath() const;     // <ModeFolder>\zovo.ini
  std::string_view PartyTableName() const;  // khsz.edb in sales, gysz.edb otherwise
  std::string PartyTablePath() const;

  // The sales regions of fqsz.edb as they are now, kept in the setup and returned: a line's
  // commission rate is the item at its customer's region's place, and the region window may add,
  // delete or rename regions while the document window is open.
  const std::vector<std::string>& ReloadSalesRegions();
  // How the last reload read fqsz.edb: failed, no region is offered and the window says so.
  const ReadResult& SalesRegionsRead() const { return regions_read_; }

  // Sets ModeFolder, the year letters and the three table paths from a document year (年编辑框).
  void SetYearPaths(std::string_view year);

 private:
  DocumentState state_;
  ReadResult regions_read_ = ReadResult::Loaded();
  DocumentHooks hooks_;
  std::unique_ptr<DocumentWindow> window_;
  std::unique_ptr<DocumentPrinting> printing_;
  std::unique_ptr<DocPreferences> preferences_;  // closed before the document window goes
  int settings_calls_ = 0;
  dialogs::WaitWindow wait_window_;
};

}  // namespace tarvin
