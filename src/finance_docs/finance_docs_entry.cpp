/*
 * Handles requests for the one finance window and puts together the paths its saves use. A request
 * first records its mode and count, then either raises the window that exists, contents untouched,
 * or builds a new one. window_ owns the window and takes it over only once Create has succeeded,
 * so a failed opening leaves it null and the next request starts anew.
 */
#include "finance_docs/finance_docs_entry.h"

#include "core/data_directory.h"
#include "finance_docs/finance_doc_window.h"
#include "finance_docs/finance_tables.h"
#include "runtime/files/files.h"
#include "runtime/win/window.h"

namespace tarvin {

FinanceDocumentsModule::FinanceDocumentsModule(const SharedContext& context)
    : SubApplicationModule(context) {}

// Defined here because the header only forward-declares FinanceDocWindow, and the unique_ptr needs
// the complete type to destroy it.
FinanceDocumentsModule::~FinanceDocumentsModule() = default;

void FinanceDocumentsModule::OpenFinanceDocuments(FinanceDocMode mode) {
  mode_ = mode;
  ++calls_;
  rt::CreateFolder(ProgramArea(area::kTemporary));
  if (ui_ == nullptr) return;
  if (window_ && window_->form.Exists()) {
    // What the open window holds may be typed and not yet saved: it comes to the front as it is.
    window_->form.Show();
    rt::SetActiveWindow(window_->form.Handle());
    return;
  }
  // Reached with no window, or with an object whose form no longer exists; that object goes before
  // its successor is built.
  window_.reset();
  auto window = std::make_unique<FinanceDocWindow>(*ui_, *this);
  if (!window->Create(Context().owner_window)) return;
  window_ = std::move(window);
  window_->form.Show();
}

void FinanceDocumentsModule::CloseWindow() { window_.reset(); }

std::string FinanceDocumentsModule::SettingsFile() const {
  return MainSettingsPath(Context().program_folder);
}

FinanceSavePaths FinanceDocumentsModule::SavePaths(std::string_view year_text) const {
  const SharedContext& c = Context();
  return {c.program_folder, c.accounting_folder, c.customer_folder, SupplierFolder(),
          FinanceYearTablePath(FinanceFolder(), year_text)};
}

}  // namespace tarvin
