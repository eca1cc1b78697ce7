#include "dialogs/window_routines.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/random.h"
#include "support/temp_folder.h"

namespace {

TEST(WindowSkinTest, TheStoredPictureOrTheDefaultIsReadAndAPickIsStored) {
  testing_support::TempFolder program;
  ASSERT_TRUE(rt::CreateFolder(program.File("skin\\bk")));
  for (int n = 1; n <= 6; ++n)
    ASSERT_TRUE(rt::WriteFileBytes(program.File("skin\\bk\\" + std::to_string(n) + ".jpg"),
                                   "picture " + std::to_string(n)));

  EXPECT_EQ(tarvin::dialogs::ReadWindowSkin(program.path(), "科目设置", "skin\\bk\\3.jpg"), "picture 3");
  rt::SetRandomForTest([](int low, int high) {
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 6);
    return 5;
  });
  EXPECT_EQ(tarvin::dialogs::PickWindowSkin(program.path(), "科目设置"), "picture 5");
  rt::SetRandomForTest({});
  EXPECT_EQ(rt::ReadIniItem(program.File("zovo.ini"), "皮肤", "科目设置", ""),
            program.File("skin\\bk\\5.jpg"));
  EXPECT_EQ(tarvin::dialogs::ReadWindowSkin(program.path(), "科目设置", "skin\\bk\\3.jpg"), "picture 5");
  // Each window keeps its own picture; a missing file shows none.
  EXPECT_EQ(tarvin::dialogs::ReadWindowSkin(program.path(), "增减仓库", "skin\\bk\\9.jpg"), "");
}

// Where the stored picture cannot serve (no caption to store it under, a path from another program
// folder, an emptied file) the default is the window's skin, whichever way the window reads it.
TEST(WindowSkinTest, AStoredPictureThatCannotServeGivesTheDefault) {
  testing_support::TempFolder program;
  ASSERT_TRUE(rt::CreateFolder(program.File("skin\\bk")));
  ASSERT_TRUE(rt::WriteFileBytes(program.File("skin\\bk\\2.jpg"), "picture 2"));
  ASSERT_TRUE(rt::WriteFileBytes(program.File("skin\\bk\\4.jpg"), ""));
  ASSERT_TRUE(rt::WriteFileBytes(program.File("skin\\bk\\5.jpg"), "picture 5"));
  const std::string settings = program.File("zovo.ini");
  rt::WriteIniItem(settings, "皮肤", "", program.File("skin\\bk\\5.jpg"));
  rt::WriteIniItem(settings, "皮肤", "Tarvin服", "/moved/skin/bk/5.jpg");
  rt::WriteIniItem(settings, "皮肤", "统计", program.File("skin\\bk\\4.jpg"));
  for (const char* caption : {"", "Tarvin服", "统计"}) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(tarvin::dialogs::WindowSkinPath(program.path(), caption, "skin\\bk\\2.jpg"),
              program.File("skin\\bk\\2.jpg"));
    EXPECT_EQ(tarvin::dialogs::ReadWindowSkin(program.path(), caption, "skin\\bk\\2.jpg"), "picture 2");
  }
}

}  // namespace
