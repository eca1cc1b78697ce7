/*
 * Exercises the start-up initialisers in two ways: one at a time against a fresh ProgramGlobals,
 * then all together through RunModuleInitialisers. The first way shows which UI instance each
 * entry brings to life, read from its caption sprite. The second looks at what the whole run
 * leaves registered with Windows.
 */
#include "shell/module_initialisers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/win/window.h"
#include "shell/program_globals.h"
#include "ui/core/ui_support.h"
#include "ui/instances/ui_instances.h"

namespace {

using tarvin::ProgramGlobals;
using tarvin::ui::SubApplication;

// Paired by index with ModuleInitialisers(), so the order here must match the module names
// expected below.
constexpr SubApplication kAll[] = {
    SubApplication::kMainWindow, SubApplication::kFinanceDocuments, SubApplication::kGoods,
    SubApplication::kSystem,     SubApplication::kAccounting,       SubApplication::kPersonnel,
    SubApplication::kPayroll,    SubApplication::kStatistics,
};

TEST(ModuleInitialisersTest, TheUiInstancesStartInTheirFixedOrder) {
  std::vector<std::string> names;
  for (const auto& initialiser : tarvin::ModuleInitialisers()) names.emplace_back(initialiser.module);
  EXPECT_EQ(names,
            (std::vector<std::string>{"main window", "finance documents", "goods and stock", "system windows",
                                      "accounting", "personnel", "payroll", "statistics"}));

  ProgramGlobals globals;
  // Constructing the globals alone must start nothing, or the loop below would prove little.
  for (SubApplication application : kAll) EXPECT_EQ(globals.UiInstance(application).Ui().ui_font, 0u);
  // Each initialiser starts its own instance and no other.
  const auto& initialisers = tarvin::ModuleInitialisers();
  for (std::size_t i = 0; i < initialisers.size(); ++i) {
    initialisers[i].run(globals);
    for (std::size_t j = 0; j < initialisers.size(); ++j) {
      const auto& ui = globals.UiInstance(kAll[j]).Ui();
      // After the run at i = 2, entries 0 to 2 must have a sprite and 3 to 7 none, which catches
      // both a missed start and an early one.
      EXPECT_EQ(ui.caption_sprite.Handle() != 0, j <= i) << names[i] << " started " << names[j];
    }
  }
}

TEST(ModuleInitialisersTest, TheMainWindowsInstanceRegistersTheSharedClassAndFinanceDocumentsItsOwn) {
  ProgramGlobals globals;
  tarvin::RunModuleInitialisers(globals);
  const rt::WNDPROC other = rt::WindowProcOf(&tarvin::ui::DefaultUiWindowProc);
  // A refusal here means the name is already taken.
  EXPECT_FALSE(tarvin::ui::RegisterUiWindowClass(other, "Zu_ZiraviDI"));
  EXPECT_FALSE(tarvin::ui::RegisterUiWindowClass(other, "Zu_ZiraviDI_MsgBox"));
  for (const char* name : {"Zu_ZiraviDI", "Zu_ZiraviDI_MsgBox"}) {
    const rt::HWND window = rt::CreateWindowExA(0, name, "", rt::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_NE(window, 0u) << name;
    rt::DestroyWindow(window);
  }
}

}  // namespace
