#pragma once
// The main window started on a data set that exists already (no first run), with the operator
// table the test writes, a work area of the test's size, and an operator logged in.
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell_fixture.h"

namespace shell_test {

class MainWindowTest : public ShellTest {
 protected:
  MainWindowTest();

  // Every operation of the suite, granted.
  static std::vector<std::string> AllRights();
  // Creates the main window and starts it, logging in with the group and name items and the
  // password; false when the start-up ended the program.
  bool StartLoggedIn(int group = 0, int name = 0, const std::string& password = "abc");
  // The element's rectangle as integers: x, y, width, height.
  static std::vector<int> RectOf(tarvin::ui::UiElement& element);
  // A click in the middle of an element, through the window's input.
  void ClickElement(tarvin::ui::UiElement& element);
  // The key of a caption button of the main window, 0 when it has none of that code.
  std::int32_t CaptionButtonKey(std::int32_t code);
  // Every table the program registers, as the first run makes them (a window says a table it
  // cannot read), the operator group tree, the purchase area's drafts and the shop's first
  // warehouse, so every command's window opens without its missing-table warnings.
  void MakeEveryTable();

  tarvin::MainWindow main{*globals};
};

}  // namespace shell_test
