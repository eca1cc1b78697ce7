// The demo data the first run generates is data the windows store: its business associations name
// customers whose names fit a sale's 关联人, so 业务附加管理 saves them as they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/settings/business_attachment_window.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"
#include "support/table_texts.h"

namespace {

class DemoAssociationsTest : public shell_test::ShopDayTest {};

TEST_F(DemoAssociationsTest, TheDemoAssociationsSaveUnchangedThroughTheAttachmentWindow) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::string password(tarvin::TablePassword(Context()).View());
  const std::string associations = rt::JoinPath(Context().commission_folder, "glyg.edb");
  const testing_support::TableTexts before = testing_support::ReadTableTexts(associations, password);
  ASSERT_EQ(before.size(), 1u + 9u);  // the field names, then the rows
  // Each object is a customer's name.
  const testing_support::TableTexts customers =
      testing_support::ReadTableTexts(rt::JoinPath(Context().customer_folder, "khsz.edb"), password);
  for (std::size_t r = 1; r < before.size(); ++r) {
    const std::vector<std::string>& row = before[r];
    bool found = false;
    for (const auto& customer : customers) found = found || customer.at(1) == row.at(0);
    EXPECT_TRUE(found) << rt::GbkToUtf8(row.at(0));
  }

  tarvin::BusinessAttachmentWindow window(globals->Commission());
  ASSERT_TRUE(window.Create());
  window.业务附加管理.Show();
  const std::size_t boxes = script.Seen().size();
  AnswerStandardBox();
  window.SaveAssociations();
  ASSERT_EQ(script.Seen().size(), boxes + 1);
  EXPECT_EQ(script.Seen().back().text, "保存成功！") << rt::GbkToUtf8(script.Seen().back().text);
  window.业务附加管理.Destroy();
  EXPECT_EQ(testing_support::ReadTableTexts(associations, password), before);
}

}  // namespace
