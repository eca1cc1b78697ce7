#pragma once

namespace tarvin {

// The program's entry: creates the globals, runs the module initialisers, loads the main window
// and runs the message loop; returns the exit code.
int StartProgram(int argc, char** argv);

}  // namespace tarvin
