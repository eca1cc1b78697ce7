// Procedure handles, structure parameters and window properties: the parts of the window layer
// that turn pointers and callables into 32-bit values.
#include <map>
#include <unordered_map>

#include "runtime/handles/handle_table.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace {

// Turns callables and typed pointers into 32-bit handles through two process-wide tables, and
// keeps named values on windows. A window procedure is registered once and looked up again on each
// CallWindowProcA. A ParamBlock lists an object for as long as the block lives, and ParamPointer
// gives it back to a caller that asks with the same type.
struct Procedure {
  WindowProcedure call;
};

HandleTable<Procedure>& Procedures() {
  static HandleTable<Procedure> table(static_cast<std::uint8_t>(HandleTag::kWindowProc));
  return table;
}

struct Param {
  void* object = nullptr;
  std::type_index type = typeid(void);
};

HandleTable<Param>& Params() {
  static HandleTable<Param> table(static_cast<std::uint8_t>(HandleTag::kParamBlock));
  return table;
}

}  // namespace

WNDPROC RegisterWindowProc(WindowProcedure procedure) {
  if (!procedure) return 0;
  return Procedures().Add(std::make_unique<Procedure>(Procedure{std::move(procedure)}));
}

WNDPROC WindowProcOf(WindowProcFn function) {
  // Remembers the handle of each plain function, so the same function gets the same handle and
  // repeated calls add no table entries.
  static std::unordered_map<WindowProcFn, WNDPROC> known;
  if (!function) return 0;
  auto it = known.find(function);
  if (it != known.end()) return it->second;
  const WNDPROC handle = RegisterWindowProc(function);
  known.emplace(function, handle);
  return handle;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Procedure* entry = Procedures().Get(procedure);
  if (!entry) return 0;
  // Copy: the procedure may replace itself while it runs.
  WindowProcedure call = entry->call;
  return call(hwnd, message, wparam, lparam);
}

ParamBlock::ParamBlock(void* object, std::type_index type) {
  // The table stores only the address, so the object must outlive every use of the handle.
  handle_ = Params().Add(std::make_unique<Param>(Param{object, type}));
}

ParamBlock::~ParamBlock() { Params().Remove(handle_); }

void* ParamPointer(LPARAM param, std::type_index type) {
  Param* entry = Params().Get(static_cast<std::uint32_t>(param));
  // The types must match exactly: asking for a base class of the registered type gives null, as
  // does a handle already removed.
  if (!entry || entry->type != type) return nullptr;
  return entry->object;
}

BOOL SetPropA(HWND hwnd, const char* name, HANDLE32 value) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !name) return FALSE;
  window->props[name] = value;
  return TRUE;
}

HANDLE32 GetPropA(HWND hwnd, const char* name) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !name) return 0;
  auto it = window->props.find(name);
  // A missing property and a stored 0 look the same to the caller.
  return it == window->props.end() ? 0 : it->second;
}

HANDLE32 RemovePropA(HWND hwnd, const char* name) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !name) return 0;
  auto it = window->props.find(name);
  if (it == window->props.end()) return 0;
  const HANDLE32 value = it->second;
  window->props.erase(it);
  return value;
}

}  // namespace rt
