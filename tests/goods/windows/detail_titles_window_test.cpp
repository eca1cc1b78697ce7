// The page-title window: its skin after the shell's, and the titles it hands back to a detail box.
#include "goods/windows/detail_titles_window.h"

#include <gtest/gtest.h>

#include "goods/goods_window_helpers.h"
#include "goods_windows_fixture.h"
#include "runtime/ini/ini.h"

namespace {

using namespace tarvin;

// Stands in for the detail box: the window reads and sets the fixture's titles through the
// callbacks from Target(), so a test can check them without a real cell.
class DetailTitlesWindowTest : public goods_test::GoodsWindowsFixture {
 protected:
  DetailTitlesWindowTest() { AddWarehouses({{401, "总仓"}}); }
  std::string Skin(const std::string& n) const {
    return rt::JoinPath(context.program_folder, "skin\\bk\\" + n + ".jpg");
  }
  // The callbacks capture this, so a window given this target must not outlive the fixture.
  DetailTarget Target() {
    return {.number = 2,
            .titles = [this] { return titles; },
            .set_titles = [this](const std::array<std::string, 3>& given) { titles = given; },
            .parse = [](std::string_view) {},
            .rebuild =
                [this] {
                  // Copies the titles as they stand at the rebuild, so a rebuild run before
                  // set_titles would show the old ones.
                  rebuilt_with = titles;
                  return true;
                }};
  }
  std::array<std::string, 3> titles{"描述1", "描述2", "描述3"};
  // Stays empty until a rebuild runs, which tells no rebuild from one with unchanged titles.
  std::array<std::string, 3> rebuilt_with{};
};

TEST_F(DetailTitlesWindowTest, TheSkinIsThePictureAfterTheShellsWithThreeByDefault) {
  const std::string bl = rt::JoinPath(context.program_folder, "skin\\bl.ini");
  rt::CreateFolder(rt::JoinPath(context.program_folder, "skin"));
  // No record has been written yet, so this is the default.
  EXPECT_EQ(NextSkinPicturePath(context.program_folder), Skin("3"));
  // A record with no whole number after it (hand-edited) names no picture, and the window opens
  // without one.
  const struct {
    // Only 5 wraps round to 1; 2147483646 still steps up by one, while 2147483647 has no next int.
    const char* stored;
    const char* shown;  // none: no picture
  } cases[] = {{"5", "1"},         {"4", "5"},  {"1", "2"}, {"2147483646", "2147483647"},
               {"2147483647", ""}, {"1e12", ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(rt::WriteIniItem(bl, "底图路径", "记录", c.stored));
    DetailTitlesWindow window(goods, Target());
    ASSERT_TRUE(window.Create(0));
    EXPECT_EQ(window.SkinPath(), *c.shown ? Skin(c.shown) : std::string()) << c.stored;
  }
}

TEST_F(DetailTitlesWindowTest, ConfirmSetsTheThreeTitlesEmptyOnesTooAndRebuildsTheCell) {
  DetailTitlesWindow window(goods, Target());
  ASSERT_TRUE(window.Create(0));
  EXPECT_EQ(window.编辑框2.Text(), "描述2");
  window.编辑框1.SetText("材质");
  window.编辑框2.SetText("");
  window.Confirm();
  // 描述3 was never typed here: it comes from the box Create filled.
  EXPECT_EQ(rebuilt_with, (std::array<std::string, 3>{"材质", "", "描述3"}));
}

TEST_F(DetailTitlesWindowTest, ClosingThroughTheFrameChangesNothing) {
  DetailTitlesWindow window(goods, Target());
  ASSERT_TRUE(window.Create(0));
  window.编辑框1.SetText("材质");
  window.form.Close();
  EXPECT_EQ(titles[0], "描述1");
  EXPECT_EQ(rebuilt_with[0], "");
}

}  // namespace
