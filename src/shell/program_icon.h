#pragma once
// The program's icon (the shell art's), as an icon handle for title bars and window classes.
#include "runtime/gdi/types.h"

namespace tarvin {

// Made once per process from the embedded picture; 0 when it cannot be made.
rt::HICON ProgramIcon();

}  // namespace tarvin
