// A warehouse 出货仓库设置 fixes is a key tzrb.ini keeps: 仓库增减 cannot delete it while the setting
// names it (a warehouse given its code later would be the fixed one without anyone choosing it),
// and a rename reaches the name stored beside the code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/key_change.h"
#include "core/settings_file.h"
#include "documents/settings/doc_settings.h"
#include "documents/settings/document_settings.h"
#include "runtime/controls/testing/controls_testing.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::KeyKind;
using tarvin::KeyRef;

class FixedWarehouseTest : public shell_test::ShopDayTest {
 protected:
  const tarvin::KeyPath& PathOf(bool rename) {
    for (const tarvin::KeyPath& path : Context().key_holders.Paths())
      if (path.kind == KeyKind::kWarehouse && path.rename == rename) return path;
    ADD_FAILURE() << "no warehouse path";
    return Context().key_holders.Paths().front();
  }
  // Fixes the sales warehouse in 出货仓库设置 to item `index` of its list, as the owner does.
  void FixSalesWarehouse(int index) {
    tarvin::DocumentsModule module(Context());
    tarvin::DocumentSettingsWindow window(module);
    ASSERT_TRUE(window.Create());
    window.综合设置.Show();
    ASSERT_TRUE(rt::test::ChooseComboItem(window.仓库名称组合框.Handle(), index));
    AnswerStandardBox();
    window.零售设置按钮.Click();
  }
};

TEST_F(FixedWarehouseTest, AFixedWarehouseIsNotDeletedAndItsRenameReachesTheSettings) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const std::optional<KeyRef> second = Context().key_holders.SampleOf(KeyKind::kWarehouse)->add(Context(), 2);
  ASSERT_TRUE(second);
  FixSalesWarehouse(1);
  ASSERT_EQ(Setting("零售用户", "仓库编号"), second->code);

  const tarvin::KeyPathResult deleted = PathOf(false).run(Context(), *second, {});
  EXPECT_FALSE(deleted.done);
  EXPECT_EQ(deleted.message, "仓库“" + second->name + "”是综合设置中固定的销售出货仓库，不能删除\n" +
                                 std::string(tarvin::kFixedWarehouseWayForward));
  EXPECT_EQ(Setting("零售用户", "仓库编号"), second->code);
  EXPECT_TRUE(tarvin::KeyRecordNamed(Context(), KeyKind::kWarehouse, second->name).held);

  ASSERT_TRUE(PathOf(true).run(Context(), *second, "二号仓").done);
  EXPECT_EQ(Setting("零售用户", "仓库名称"), "二号仓");
  EXPECT_EQ(Setting("零售用户", "仓库编号"), second->code);

  // Another warehouse chosen there, it goes.
  FixSalesWarehouse(0);
  EXPECT_TRUE(PathOf(false).run(Context(), {second->code, "二号仓", {}}, {}).done);
}

}  // namespace
