#include "main_window_fixture.h"

#include "admin/rights_vocabulary.h"
#include "runtime/text/text.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/testing/shell_testing.h"

namespace shell_test {

MainWindowTest::MainWindowTest() {
  SetScreen(1024, 600);
  WriteOperators({Group("管理员", {{"yyy", "abc"}}, AllRights())});
  folder.Write("tzrb\\tzrb.edb", "");
}

std::vector<std::string> MainWindowTest::AllRights() {
  return rt::Split(tarvin::AllRightsOfMode(11).names, "|");
}

bool MainWindowTest::StartLoggedIn(int group, int name, const std::string& password) {
  if (!main.CreateForm()) return false;
  script.Expect(rt::ModalKind::kMessageLoop, [=](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::testing::LogIn(loop.window, group, name, password);
    return std::nullopt;
  });
  return main.Start();
}

std::vector<int> MainWindowTest::RectOf(tarvin::ui::UiElement& element) {
  return {element.Left(), element.Top(), element.Width(), element.Height()};
}

void MainWindowTest::ClickElement(tarvin::ui::UiElement& element) {
  rt::test::Mouse(main.Handle(), rt::test::MouseAction::kClick, element.Left() + element.Width() / 2,
                  element.Top() + element.Height() / 2);
}

std::int32_t MainWindowTest::CaptionButtonKey(std::int32_t code) {
  for (const auto& button : main.host.caption_buttons)
    if (button->Code() == code) return button->Key();
  return 0;
}

}  // namespace shell_test
