// 数据转移: out.fg holds the operator tables, the data folders with dzk, and keys.ini; an import
// replaces the data, re-keyed, and a failed one leaves the data and the name out.fg as they were.
#include "admin/transfer_window.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/archive/zip_archive.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"
#include "whole_data_fixture.h"

namespace {

using tarvin::TransferWindow;
using tarvin::ui::kAnswerConfirm;

class TransferWindowTest : public admin_test::WholeDataTest {
 protected:
  void SetUp() override {
    WholeDataTest::SetUp();
    admin.OpenTransferWindow();
    window = admin.OpenedTransferWindow();
    ASSERT_NE(window, nullptr);
  }
  void Export(const std::string& to) {
    window->编辑框1.SetText(to);
    ExpectBox();
    window->ExportData();
  }
  void Import(const std::string& from) {
    window->SwitchPage(TransferWindow::kImportPage);
    window->编辑框2.SetText(from);
    ExpectBox(kAnswerConfirm);
    ExpectBox();
    window->ImportData();
  }

  TransferWindow* window = nullptr;
  testing_support::TempFolder target;
};

TEST_F(TransferWindowTest, OnlyTheChosenPagesStartButtonIsEnabled) {
  EXPECT_TRUE(window->按钮8.Enabled());
  EXPECT_FALSE(window->按钮9.Enabled());
  window->SwitchPage(TransferWindow::kImportPage);
  window->SwitchPage(7);
  EXPECT_FALSE(window->按钮8.Enabled());
  EXPECT_TRUE(window->按钮9.Enabled());
  window->SwitchPage(TransferWindow::kExportPage);
  EXPECT_TRUE(window->按钮8.Enabled());
  EXPECT_FALSE(window->按钮9.Enabled());
  rt::test::ExpectDialogCancel(script);
  window->编辑框1.SetText("x");
  window->ChooseExportFolder();
  EXPECT_EQ(window->编辑框1.Text(), "");
}

// The heading and the two location captions as the system instance gives them.
TEST_F(TransferWindowTest, TheHeadingAndCaptionsHaveTheirColoursAndSizes) {
  const tarvin::ui::UiLabelOptions& heading = window->heading.Look();
  EXPECT_EQ(heading.text_colour, tarvin::ui::ColorToArgb(0xFFFFFF, 200));
  EXPECT_EQ(heading.font_size, 16.0f);
  EXPECT_EQ(heading.font_style, 1);
  EXPECT_EQ(heading.alignment, 1);
  for (const tarvin::ui::UiLabel* caption : {&window->import_caption, &window->export_caption}) {
    EXPECT_EQ(caption->Look().text_colour, tarvin::ui::ColorToArgb(0x000000, 200));
    EXPECT_EQ(caption->Look().font_size, 11.0f);
  }
}

TEST_F(TransferWindowTest, OutFgHoldsTheOperatorTablesTheDataFoldersWithDzkAndTheKeys) {
  target.Write("导出\\out.fg", "an older export");
  // The chosen folder is the shop's: a folder zc of its own there is neither packed nor removed.
  target.Write("导出\\zc\\mine.txt", "the shop's own file");
  folder.Write("lsk\\zc\\stale.txt", "left by a killed run");
  Export(target.File("导出"));
  EXPECT_EQ(texts.back(), "数据导出到" + target.File("导出") + "成功");
  rt::ZipArchive zip;
  std::vector<std::string> entries;
  ASSERT_TRUE(zip.ListEntries(target.File("导出\\out.fg"), entries));
  const std::set<std::string> names(entries.begin(), entries.end());
  for (const char* expected : {"tzrb/pswd.edb", "dzk/dz.edb", "jgk/", "hsk/pz.edb", "keys.ini"})
    EXPECT_EQ(names.count(expected), 1u) << expected;
  EXPECT_EQ(names.count("tzrb.ini"), 0u);
  EXPECT_EQ(names.count("stale.txt") + names.count("mine.txt") + names.count("zc/mine.txt"), 0u);
  EXPECT_EQ(target.Read("导出\\zc\\mine.txt"), "the shop's own file");
  EXPECT_FALSE(rt::FileExists(folder.File("lsk\\zc")));
}

// A failed export says its reason, as a failed import does: here the folder is a file.
TEST_F(TransferWindowTest, AFailedExportSaysWhy) {
  target.Write("不是文件夹", "a file");
  Export(target.File("不是文件夹"));
  const std::string failed = "数据导出到" + target.File("不是文件夹") + "失败（";
  EXPECT_TRUE(rt::StartsWith(texts.back(), failed)) << texts.back();
  EXPECT_GT(texts.back().size(), failed.size() + std::string("）").size()) << "the reason is said";
  EXPECT_EQ(target.Read("不是文件夹"), "a file");
  // The export's staging is cleared whole before it packs, and an out.fg there with it.
  Export(folder.File("lsk\\zc"));
  EXPECT_EQ(texts.back(), "导出位置不能位于程序的工作文件夹之中，请另选位置");
  EXPECT_FALSE(rt::FileExists(folder.File("lsk\\zc")));
}

TEST_F(TransferWindowTest, AnImportReplacesTheDataAndAFailedOneKeepsItAndTheName) {
  Export(target.File("导出"));
  const auto exported = DataState();
  WriteTable("hsk\\pz.edb", "后来的凭证");
  WriteTable("dzk\\dz.edb", "后来的对账");
  const auto later = DataState();

  admin.FailDataSwapMoveForTest(3);
  Import(target.File("导出"));
  admin.FailDataSwapMoveForTest(0);
  EXPECT_TRUE(rt::StartsWith(texts.back(), "导入失败（")) << texts.back();
  EXPECT_EQ(DataState(), later);
  EXPECT_TRUE(rt::FileExists(target.File("导出\\out.fg"))) << "named out.fg again for the next try";

  Import(target.File("导出"));
  EXPECT_EQ(texts.back(), "导入成功");
  EXPECT_EQ(DataState(), exported);
  EXPECT_TRUE(rt::FileExists(target.File("导出\\out.fg")));
  EXPECT_FALSE(rt::FileExists(target.File("导出\\out.zip")));
}

TEST_F(TransferWindowTest, AnImportWithoutAFolderOrOutFgIsRefused) {
  window->SwitchPage(TransferWindow::kImportPage);
  ExpectBox();
  window->ImportData();
  window->编辑框2.SetText(target.path());
  ExpectBox();
  window->ImportData();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "尚未选择文件路径");
  EXPECT_EQ(texts[1], "所选择的目录不正确，请更换");
}

}  // namespace
