#pragma once
// A shown form with a grid control on it, a settings file in a fresh folder, a script that
// answers the windows and boxes a test expects (and reports any other), and the previews a test
// opened closed again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/controls/controls_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_control.h"
#include "runtime/print/preview.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"

namespace dialogs_test {

class DialogsTest : public controls_test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(grid.Create(Window(), "表格1", 10, 10, 440, 300));
    g = grid.Grid();
  }
  void TearDown() override {
    for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
    EXPECT_TRUE(surprises.empty()) << surprises.front();
  }

  std::string Ini() const { return folder.File("zovo.ini"); }
  // Marks the settings file read-only, as the shop may; its content as it was.
  std::string MakeIniReadOnly() {
    EXPECT_EQ(::chmod(rt::ToOsPath(Ini()).c_str(), 0444), 0);
    return folder.Read("zovo.ini");
  }

  // A grid of rows × columns with `fixed` header rows, every column `width` pixels wide.
  void Shape(int rows, int columns, int fixed = 1, int width = 80) {
    rt::GridSetColumnCount(g, columns);
    rt::GridSetRowCount(g, rows);
    rt::GridSetFixedRows(g, fixed);
    rt::GridSetFixedColumns(g, 0);
    for (int c = 0; c < columns; ++c) rt::GridSetColumnWidth(g, c, width);
  }
  void Row(int row, const std::vector<std::string>& texts) {
    for (std::size_t c = 0; c < texts.size(); ++c) rt::GridSetCellText(g, row, static_cast<int>(c), texts[c]);
  }

  // The next modal window: runs `steps` on it, then closes it with its button `close`.
  void ExpectWindow(std::function<void(rt::HWND)> steps, std::string close = "按钮2") {
    script.Expect(rt::ModalKind::kMessageLoop, [steps, close](const rt::ModalLoop& loop) {
      EXPECT_EQ(loop.title, "打印设置");
      steps(loop.window);
      rt::test::Click(rt::test::FindControl(loop.window, close));
      return std::optional<int>();
    });
  }

  testing_support::TempFolder folder;
  rt::GridControl grid;
  rt::GridHandle g = 0;
};

// A control of a window by its name.
inline rt::HWND In(rt::HWND window, std::string_view name) { return rt::test::FindControl(window, name); }

// Replaces a box's text by typing, as the operator would: what the box lets through is what saves.
inline void Retype(rt::HWND box, std::string_view text) {
  rt::test::PressKey(box, rt::VK_END);
  for (int k = 0; k < 16; ++k) rt::test::PressKey(box, rt::VK_BACK);
  rt::test::Type(box, text);
}

// One box typed into a print-settings window before 保存: what the window says (empty: the save
// is taken) and, when taken, the margins text it stores.
struct TypedMarginCase {
  const char* box;
  const char* typed;
  const char* said;
  const char* kept;
};

}  // namespace dialogs_test
