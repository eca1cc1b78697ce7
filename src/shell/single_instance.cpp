/*
 * Uses a named system event as the mark of a running copy.
 */
#include "shell/single_instance.h"

#include <string>

#include "runtime/win/system.h"

namespace tarvin {

int EnsureSingleInstance(std::string_view product_title, rt::HANDLE32& instance_event) {
  const std::string name(product_title);
  if (const rt::HANDLE32 existing = rt::OpenEventA(rt::EVENT_ALL_ACCESS, rt::FALSE, name.c_str())) {
    rt::CloseHandle(existing);
    return 1;
  }
  const rt::HANDLE32 event = rt::CreateEventA(nullptr, rt::FALSE, rt::FALSE, name.c_str());
  // Here creation succeeded but returned a handle to the other copy's event; closing it keeps this
  // copy from holding the name alive.
  if (event != 0 && rt::GetLastError() == rt::ERROR_ALREADY_EXISTS) {
    rt::CloseHandle(event);
    return 1;
  }
  instance_event = event;
  return 0;
}

}  // namespace tarvin
