#pragma once
// A shop's day on the real main window, started on an empty program folder as a new shop starts
// it: first run, the first login and its forced password change, then the windows the panel opens,
// driven through their own controls. The main window can be ended and another installation
// started in the same test (a shop that moves to a new computer).
#include <memory>
#include <string>

#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "shell/main_window.h"
#include "shell_fixture.h"
#include "support/data_set_state.h"
#include "ui/core/ui_element.h"

namespace shell_test {

class ShopDayTest : public ShellTest {
 protected:
  ShopDayTest();

  tarvin::MainWindow& Main() { return *main_window_; }

  // The first start of this installation: first run, then the first login as 管理员 / yyy with the
  // default password, which is replaced by `new_password` before the main window shows.
  bool StartFirstTime(const std::string& new_password);
  // Closes the program as its close button does (是否关闭程序? 是), then releases its globals.
  void CloseProgram();
  // Another installation on the empty folder `program_folder` (keys of its own), not started.
  void InstallOn(const std::string& program_folder);

  // A value of the main settings file.
  std::string Setting(std::string_view section, std::string_view key);
  // A field of the goods record with that code, "(none)" when there is none.
  std::string GoodsField(const std::string& code, const std::string& field);

  // The warehouse 401 as the first day makes it (the start-up box about no warehouse answered).
  void AddFirstWarehouse();
  // The goods editor beside the navigator, as 商品录入 opens them (not modally, so the test drives
  // them): a new item named `name` in the shipped unit 件, saved; its code.
  std::string EnterGoodsItem(const std::string& name);

  // A line of `quantity` × the plain goods item at `price`, costing 20, as line entry leaves it.
  static tarvin::DocLine Line(const std::string& code, const std::string& name, double quantity,
                              double price);

  struct WalkIn {
    std::string opened_on;  // the type the window showed when it opened
    std::string change;     // the change checkout showed
  };
  // A document of the area's type `type` to no party (默认), executed and settled in the real
  // checkout with `tendered` in cash.
  WalkIn SettleWalkIn(tarvin::DocumentMode mode, const std::string& type, const tarvin::DocLine& line,
                      const std::string& tendered);

  void AnswerStandardBox();

  // A click on a tile or button of the main panel, where it is drawn; a group tile, a centre tile
  // and a tile of the row below them by number from 1.
  void ClickPanel(tarvin::ui::UiElement& element);
  void ClickGroup(int group);
  void ClickCentre(int tile);
  void ClickExtra(int tile);
  // A click on the library button or icon tile with that caption in `window`; false when none
  // shows.
  static bool Press(tarvin::ui::UiLibraryInstance& ui, rt::HWND window, std::string_view caption);

  // The program folder's data below `entries`, read with this installation's keys.
  testing_support::DataSetState DataState(const std::vector<std::string>& entries);

 private:
  std::unique_ptr<tarvin::MainWindow> main_window_;
};

}  // namespace shell_test
