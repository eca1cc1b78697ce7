// The program's entry: hands over to the shell.
#include "shell/start_program.h"

int main(int argc, char** argv) { return tarvin::StartProgram(argc, argv); }
