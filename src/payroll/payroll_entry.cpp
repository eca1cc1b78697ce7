/*
 * Keeps at most one payroll window, reusing it while it is open and building a new one once it is
 * closed, and names the table paths under the shared folders.
 */
#include "payroll/payroll_entry.h"

#include "payroll/payroll_window.h"
#include "runtime/files/files.h"
#include "runtime/win/window.h"

namespace tarvin {

PayrollModule::PayrollModule(const SharedContext& context) : SubApplicationModule(context) {}

// Defined here because destroying window_ needs the complete PayrollWindow, which the header only
// declares.
PayrollModule::~PayrollModule() = default;

void PayrollModule::OpenPayroll() {
  ++calls_;
  if (ui_ == nullptr) return;
  if (PayrollWindow* open = Window()) {
    // One host serves one window: the open one comes to the front.
    open->form.Show();
    rt::SetActiveWindow(open->Handle());
    return;
  }
  rt::CreateFolder(ScratchFolder());
  // A window that was closed is still held until now; it is destroyed before its successor is
  // built.
  window_.reset();
  auto window = std::make_unique<PayrollWindow>(*ui_, *this);
  // If Create fails, window_ stays null and the next call tries again.
  if (window->Create()) window_ = std::move(window);
}

PayrollWindow* PayrollModule::Window() { return window_ && window_->IsOpen() ? window_.get() : nullptr; }

void PayrollModule::ClosePayroll() { window_.reset(); }

std::string PayrollModule::AccountSetsPath() const {
  return rt::JoinPath(Context().payroll_folder, "gzzt.edb");
}
std::string PayrollModule::MonthsPath() const { return rt::JoinPath(Context().payroll_folder, "gzjl.edb"); }
std::string PayrollModule::VouchersPath() const {
  return rt::JoinPath(Context().accounting_folder, "pz.edb");
}

}  // namespace tarvin
