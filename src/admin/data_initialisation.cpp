#include "admin/admin_entry.h"

namespace tarvin {

// Not built yet: each keeps the data as it is.
void AdminModule::LoadDemoData(rt::HWND, const StatusLine&) {}
void AdminModule::InitialiseData(rt::HWND, const StatusLine&) {}
void AdminModule::RestoreBeforeCleanup(rt::HWND, const StatusLine&) {}

}  // namespace tarvin
