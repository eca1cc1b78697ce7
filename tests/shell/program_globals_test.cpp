#include "shell/program_globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/app.h"
#include "shell/global_list.h"

namespace {

using tarvin::Global;
using tarvin::GlobalEvent;
using tarvin::GlobalList;
using tarvin::GlobalPhase;
using tarvin::ProgramGlobals;

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A global that notes when its object is made and destroyed.
template <char Tag>
struct Probe {
  Probe() { Log().push_back(std::string("make ") + Tag); }
  ~Probe() { Log().push_back(std::string("drop ") + Tag); }
};

// Declared in the order a, b, late c, d, late e.
struct ProbeGlobals {
  GlobalList list;
  Global<Probe<'a'>> a{list, "a"};
  Global<Probe<'b'>> b{list, "b"};
  Global<Probe<'c'>> c{list, "c", GlobalPhase::kLate};
  Global<Probe<'d'>> d{list, "d"};
  Global<Probe<'e'>> e{list, "e", GlobalPhase::kLate};
};

TEST(GlobalListTest, ReleaseWalksTheDeclarationListInCreationOrderNotInReverse) {
  Log().clear();
  {
    ProbeGlobals globals;
    EXPECT_TRUE(Log().empty());  // declaring makes nothing
    globals.list.Create(GlobalPhase::kMain);
    globals.list.Create(GlobalPhase::kLate);
    EXPECT_EQ(Log(), (std::vector<std::string>{"make a", "make b", "make d", "make c", "make e"}));
    Log().clear();
    globals.list.Release(GlobalPhase::kMain);
    globals.list.Release(GlobalPhase::kLate);
    EXPECT_EQ(Log(), (std::vector<std::string>{"drop a", "drop b", "drop d", "drop c", "drop e"}));
    Log().clear();
    // A second exit routine finds nothing left to release.
    globals.list.Release(GlobalPhase::kMain);
    globals.list.Release(GlobalPhase::kLate);
  }
  EXPECT_TRUE(Log().empty());
}

// A module made with a reference to a context it reads when it ends.
struct Context {
  Context() { Log().push_back("make context"); }
  ~Context() {
    alive = false;
    Log().push_back("drop context");
  }
  bool alive = true;
};
struct Module {
  explicit Module(Context& c) : context(c) { Log().push_back("make module"); }
  ~Module() { Log().push_back(context.alive ? "drop module" : "drop module after its context"); }
  Context& context;
};

TEST(GlobalListTest, AGlobalOthersWereMadeFromIsReleasedAfterThem) {
  Log().clear();
  GlobalList list;
  Global<Probe<'a'>> a{list, "a"};
  Global<Context> context{list, "context"};
  Global<Module> first{list, "first", context};
  Global<Probe<'b'>> b{list, "b"};
  Global<Module> second{list, "second", context};
  list.Create(GlobalPhase::kMain);
  Log().clear();
  list.Release(GlobalPhase::kMain);
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"drop a", "drop module", "drop b", "drop module", "drop context"}));
}

TEST(GlobalListTest, CreatingAgainLeavesExistingGlobalsAsTheyAre) {
  Log().clear();
  ProbeGlobals globals;
  globals.list.Create(GlobalPhase::kMain);
  globals.list.Create(GlobalPhase::kMain);
  EXPECT_EQ(Log(), (std::vector<std::string>{"make a", "make b", "make d"}));
  EXPECT_FALSE(globals.c.Exists());
}

TEST(ProgramGlobalsTest, ExitRoutineReleasesEveryGlobalOnceInTheOrderOfCreation) {
  std::vector<std::string> created;
  std::vector<std::string> released;
  {
    ProgramGlobals globals([&](const std::string& name, GlobalEvent event) {
      (event == GlobalEvent::kCreated ? created : released).push_back(name);
    });
    EXPECT_EQ(created, globals.DeclarationOrder());
    EXPECT_EQ(created.front(), "SharedContext");
    // The UI library's instances come last, in the order they start.
    const std::vector<std::string> instances(created.end() - 8, created.end());
    EXPECT_EQ(instances,
              (std::vector<std::string>{"MainWindowUi", "FinanceDocumentsUi", "GoodsUi", "SystemUi",
                                        "AccountingUi", "PersonnelUi", "PayrollUi", "StatisticsUi"}));
    EXPECT_TRUE(released.empty());

    rt::RegisterExitRoutine([&globals] { globals.DestroyAllGlobals(); });
    rt::RunExitRoutine();
    rt::RunExitRoutine();
    // Creation order, but the shared context outlives the modules made with a reference to it.
    std::vector<std::string> expected = created;
    expected.erase(expected.begin());
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(created.size() - 9), "SharedContext");
    EXPECT_EQ(released, expected);
  }
  // Leaving the owner after the exit routine ran releases nothing twice.
  EXPECT_EQ(released.size(), created.size());
}

}  // namespace
