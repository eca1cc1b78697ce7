#include "runtime/app/app.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/files/files.h"
#include "runtime/text/gbk.h"

namespace rt {
namespace {

struct ProcessState {
  QApplication* app = nullptr;  // never destroyed at static-destruction time
  std::function<void()> exit_routine;
  bool exit_routine_ran = false;
  int argc = 1;
  char arg0[8] = "tarvin";
  char* argv[2] = {arg0, nullptr};
};

ProcessState& State() {
  static ProcessState state;
  return state;
}

void ProcessEventsHook() { QCoreApplication::processEvents(); }

void MakeApplication(int& argc, char** argv) {
  if (QApplication::instance()) return;
  State().app = new QApplication(argc, argv);
  SetPendingEventsHook(&ProcessEventsHook);
}

}  // namespace

void RemoveOwnStartVariables() { unsetenv("GLIBC_TUNABLES"); }

bool InitProcess(int& argc, char** argv, StartOptions& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      options.data_folder = Utf8ToGbk(argv[++i]);
    } else if (std::strcmp(argv[i], "--quit-after-start") == 0) {
      options.quit_after_start = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsageText, stdout);
      options.help_shown = true;
      return true;
    } else if (std::strncmp(argv[i], "-platform", 9) == 0 || std::strncmp(argv[i], "--", 2) != 0) {
      continue;  // Qt's own options pass through
    } else {
      std::fprintf(stderr, "unknown option: %s\n%s", argv[i], kUsageText);
      options.refused = Utf8ToGbk(argv[i]);
      // With Qt's own options, so the box that says the refusal shows where the rest would.
      MakeApplication(argc, argv);
      return false;
    }
  }
  MakeApplication(argc, argv);
  if (options.data_folder.empty()) options.data_folder = DefaultDataFolder();
  if (options.data_folder.empty())
    options.data_folder = FromOsPath(QCoreApplication::applicationDirPath().toStdString());
  SetProgramFolder(options.data_folder);
  if (options.quit_after_start) QuitWhenIdle();
  return true;
}

std::string DefaultDataFolder() {
  // A clean rebuild of the program never takes the shop's data with it.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') return FromOsPath(std::string(data_home) + "/tarvin");
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return FromOsPath(std::string(home) + "/.local/share/tarvin");
  return {};
}

std::string ShippedFolder() {
  EnsureApplication();
  return FromOsPath(QCoreApplication::applicationDirPath().toStdString() + "/../share/tarvin");
}

void EnsureApplication() {
  if (!QApplication::instance()) MakeApplication(State().argc, State().argv);
}

int RunMessageLoop() {
  EnsureApplication();
  return QApplication::exec();
}

void ShutdownProcess() {
  if (!State().app) return;
  // A top-level window may be another's child (an owned form): deleting its owner deletes it, so
  // each is deleted through a guard that knows when it has gone already. The list's order is a
  // hash's, so without the guard a run crashed or not by chance.
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
  for (const QPointer<QWidget>& w : windows) delete w.data();
  delete State().app;
  State().app = nullptr;
  SetPendingEventsHook(nullptr);
}

void QuitMessageLoop(int exit_code) { QCoreApplication::exit(exit_code); }

void QuitWhenIdle() {
  EnsureApplication();
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
}

void RegisterExitRoutine(std::function<void()> routine) {
  State().exit_routine = std::move(routine);
  State().exit_routine_ran = false;
}

void RunExitRoutine() {
  if (State().exit_routine && !State().exit_routine_ran) {
    State().exit_routine_ran = true;
    State().exit_routine();
  }
}

void EndProgram(int exit_code) {
  RunExitRoutine();
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

}  // namespace rt
