#pragma once
#include "core/shared_context.h"

namespace tarvin {

// The program's entry: makes the settings the whole process needs, once (SIGXFSZ ignored, so a
// write past the file-size limit fails with its reason instead of ending the program), creates
// the globals, registers their release as the exit routine, runs the module initialisers, loads
// the main window and runs the message loop; returns the exit code 0 (2 for a bad command-line
// option, or for a program folder that cannot be made ready after the run time's box names it
// and the reason; 1 when the key settings file cannot be read, after a message box says so).
// `operating_mode` is the mode the whole run uses; the program's main() leaves it at the suite's
// mode, and no command-line option reaches it.
int StartProgram(int argc, char** argv, int operating_mode = kOperatingMode);

}  // namespace tarvin
