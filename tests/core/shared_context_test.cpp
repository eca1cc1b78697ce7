/*
 * Follows a SharedContext through its stages: as constructed, after SetFolderValues alone, and
 * after the whole of SetUpSharedContext. Each test makes its own context, and the folder values
 * are compared as text, joined from the program folder and a short area name.
 */
#include "core/shared_context.h"

#include <gtest/gtest.h>

#include "core/data_directory.h"
#include "support/temp_folder.h"

namespace {

using tarvin::SharedContext;

TEST(SharedContextTest, StartsWithFourEmptyKeysOneEmptyAccountRowAndNoRights) {
  const SharedContext context;
  EXPECT_EQ(context.key_list, tarvin::KeyList(4));
  ASSERT_EQ(context.general_accounts.size(), 1u);
  EXPECT_EQ(context.general_accounts[0], (tarvin::GeneralAccountRow{}));
  EXPECT_TRUE(context.rights.names.empty());
  EXPECT_TRUE(context.rights.flags.empty());
  EXPECT_EQ(context.owner_window, 0u);
}

TEST(SharedContextTest, FolderValuesAreTheProgramFolderAndTheAreaName) {
  for (const std::string program : {"D:\\店", "D:\\店\\"}) {
    // A fresh context for each spelling, so values left by the first pass cannot satisfy the
    // second. With or without the closing backslash, the result is D:\店\spk with a single
    // separator.
    SharedContext context;
    tarvin::SetFolderValues(context, program);
    EXPECT_EQ(context.goods_folder, "D:\\店\\spk");
    EXPECT_EQ(context.customer_folder, "D:\\店\\khk");
    EXPECT_EQ(context.accounting_folder, "D:\\店\\hsk");
    EXPECT_EQ(context.personnel_folder, "D:\\店\\rsk");
    EXPECT_EQ(context.payroll_folder, "D:\\店\\gzk");
    EXPECT_EQ(context.commission_folder, "D:\\店\\tck");
    EXPECT_EQ(context.sales_folder, "D:\\店\\xsk");
    EXPECT_EQ(context.purchase_folder, "D:\\店\\cgk");
  }
  EXPECT_EQ(tarvin::OperatorTablePath("D:\\店"), "D:\\店\\tzrb\\pswd.edb");
  EXPECT_EQ(tarvin::MainSettingsPath("D:\\店"), "D:\\店\\tzrb.ini");
}

TEST(SharedContextTest, SetUpGivesTitleFoldersAndUsableKeysButNoPlainPassword) {
  testing_support::TempFolder program;
  SharedContext context;
  ASSERT_TRUE(tarvin::SetUpSharedContext(context, program.path()));
  EXPECT_EQ(context.product_title, "Tarvin服装鞋帽全面管理");
  EXPECT_EQ(context.goods_folder, program.File("spk"));
  const std::string settings(tarvin::SettingsPassword(context).View());
  const std::string tables(tarvin::TablePassword(context).View());
  EXPECT_FALSE(settings.empty());
  EXPECT_FALSE(tables.empty());
  // The two checks above give this loop its meaning: an empty password would differ from every
  // filled key and pass unnoticed.
  for (const std::string& item : context.key_list) {
    EXPECT_NE(item, settings);
    EXPECT_NE(item, tables);
  }
}

}  // namespace
