#pragma once
// The print and wait services a sub-application carries, as one member of its module object:
// its own table printing, print-settings window and wait window. The direct print
// (grid_print_setup.h) and the grid header builder (grid_header_builder.h) keep no state and are
// called directly. Sub-applications that carry only one service hold that service alone
// (payroll a TablePrint, personnel a PrintSettings, documents a WaitWindow).
#include "dialogs/print_settings.h"
#include "dialogs/table_print.h"
#include "dialogs/title_print_settings.h"
#include "dialogs/wait_window.h"

namespace tarvin::dialogs {

struct PrintServices {
  TablePrint table_print;
  PrintSettings print_settings;
  WaitWindow wait_window;
};

// Goods and stock also carry the direct print's settings window, which shares WidthsResetFlag
// with their print-settings window.
struct GoodsPrintServices : PrintServices {
  TitlePrintSettings title_print_settings{print_settings.WidthsResetFlag()};
};

}  // namespace tarvin::dialogs
