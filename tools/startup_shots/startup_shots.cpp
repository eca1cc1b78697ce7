// The program's real start-up run headless on a folder, as a first-time user meets it: first-run
// set-up, the login window (saved as a PNG with the default administrator filled in), the forced
// change of the default password, the maximised main panel (saved as a PNG), then closing.
//
//   startup_shots --data FOLDER --login LOGIN.png --panel PANEL.png [--size WIDTHxHEIGHT]
//
// The folder should be new (or one this tool made). The work area is WIDTHxHEIGHT (default
// 1024x600), the screen as large. Prints what happened; the exit code is the program's.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "runtime/app/app.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/start_program.h"
#include "shell/testing/shell_testing.h"

namespace {

constexpr const char* kNewPassword = "654321";

struct Options {
  std::string data;
  std::string login_png;
  std::string panel_png;
  int width = 1024;
  int height = 600;
};

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) {
      options.data = argv[i + 1];
    } else if (std::strcmp(argv[i], "--login") == 0) {
      options.login_png = argv[i + 1];
    } else if (std::strcmp(argv[i], "--panel") == 0) {
      options.panel_png = argv[i + 1];
    } else if (std::strcmp(argv[i], "--size") == 0) {
      if (std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) != 2) return false;
    } else {
      return false;
    }
  }
  return !options.data.empty() && !options.login_png.empty() && !options.panel_png.empty();
}

void Report(const char* what) { std::printf("startup_shots: %s\n", what); }

// Waits for element fades to end before a picture is taken.
void Settle() {
  rt::test::RunEventsUntil([] { return false; }, 700);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: startup_shots --data FOLDER --login LOGIN.png --panel PANEL.png [--size WxH]\n");
    return 2;
  }
  rt::SystemSettings settings = rt::CurrentSystemSettings();
  settings.screen = {0, 0, options.width, options.height};
  settings.work_area = {0, 0, options.width, options.height};
  settings.max_track_width = options.width + 12;
  settings.max_track_height = options.height + 12;
  rt::SetSystemSettingsForTest(settings);

  bool login_saved = false;
  bool panel_saved = false;
  rt::test::ModalScript script(
      [](const std::string& report) { std::fprintf(stderr, "startup_shots: %s\n", report.c_str()); });
  // The login window: 管理员 / yyy / the default password, pictured, then 登录.
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::testing::ChooseLoginGroup(loop.window, 0);
    tarvin::testing::ChooseLoginName(loop.window, 0);
    tarvin::testing::TypeLoginPassword(loop.window, "123");
    Settle();
    login_saved = rt::test::SaveWindowPng(loop.window, rt::Utf8ToGbk(options.login_png));
    tarvin::testing::ClickLoginButton(loop.window, tarvin::testing::LoginButton::kLogin);
    return std::nullopt;
  });
  // The default password must go: the notice, then the new password.
  script.Answer(rt::ModalKind::kMessageLoop, 0);
  rt::test::ExpectInputBox(script, kNewPassword);
  // Then the maximised panel is pictured and the window closed; the question is answered 是.
  script.Answer(rt::ModalKind::kMessageLoop, 5);

  char data[] = "--data";
  char* program_argv[] = {argv[0], data, options.data.data(), nullptr};
  rt::EnsureApplication();
  // A small window whose timer watches for the main window to show.
  const rt::WNDPROC watcher_procedure = rt::RegisterWindowProc(
      [&](rt::HWND hwnd, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam) -> rt::LRESULT {
        if (message != rt::WM_TIMER) return rt::DefWindowProcA(hwnd, message, wparam, lparam);
        const rt::HWND main = rt::test::FindForm("MainWindow");
        if (main == 0 || panel_saved || !rt::IsZoomed(main)) return 0;
        rt::KillTimer(hwnd, 1);
        Settle();
        panel_saved = rt::test::SaveWindowPng(main, rt::Utf8ToGbk(options.panel_png));
        rt::PostMessageA(main, rt::WM_CLOSE, 0, 0);
        return 0;
      });
  rt::WNDCLASSEXA watcher_class{};
  watcher_class.lpfnWndProc = watcher_procedure;
  watcher_class.lpszClassName = "StartupShotsWatcher";
  rt::RegisterClassExA(&watcher_class);
  const rt::HWND watcher = rt::CreateWindowExA(0, "StartupShotsWatcher", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
  rt::SetTimer(watcher, 1, 100, 0);

  const int exit_code = tarvin::StartProgram(3, program_argv);
  Report(login_saved ? "saved the login window" : "did not save the login window");
  Report(panel_saved ? "saved the main panel" : "did not save the main panel");
  Report(script.Pending() == 0 ? "logged in with a new password and closed"
                               : "the start-up did not go as planned");
  return exit_code != 0 ? exit_code : (login_saved && panel_saved && script.Pending() == 0 ? 0 : 1);
}
