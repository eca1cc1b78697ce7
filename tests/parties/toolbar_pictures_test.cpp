// The customer windows' toolbar buttons carry our drawn pictures, the caption under the picture on
// the high command bars and beside it on the low ones.
#include "parties/toolbar_pictures.h"

#include <gtest/gtest.h>

#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/level_window.h"
#include "parties/other_receivable_window.h"
#include "parties/supplier_window.h"
#include "parties_fixture.h"
#include "runtime/win/testing/win_testing.h"

namespace {

class ToolbarPicturesTest : public parties_test::PartiesFixture {
 protected:
  // Every captioned button has a picture the toolbar can show; captionless ones have none.
  static void ExpectPictures(rt::Toolbar& toolbar) {
    for (int i = 0; i < toolbar.ButtonCount(); ++i) {
      const std::string caption = toolbar.ButtonCaption(i);
      const std::string_view picture = tarvin::PictureForCaption(caption);
      EXPECT_EQ(picture.empty(), caption.empty()) << caption;
      if (!picture.empty()) {
        EXPECT_TRUE(toolbar.SetButtonPicture(i, picture)) << caption;
      }
    }
  }
  static int ButtonHeight(const rt::Toolbar& toolbar, int index) {
    const rt::RECT r = toolbar.ButtonRect(index);
    return r.bottom - r.top;
  }
};

TEST_F(ToolbarPicturesTest, EveryCaptionedButtonShowsAPictureWithItsCaptionUnderOrBesideIt) {
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  module.OpenCustomerModule(1);
  module.OpenCustomerModule(2);
  module.OpenCustomerModule(3);
  rt::test::ProcessPendingEvents();
  ASSERT_NE(module.Hub(), nullptr);
  ASSERT_NE(module.Suppliers(), nullptr);
  ASSERT_NE(module.OtherReceivables(), nullptr);
  tarvin::CustomerHubWindow& hub = *module.Hub();
  tarvin::CustomerEditorWindow editor(hub);
  ASSERT_TRUE(editor.Create());
  tarvin::LevelWindow levels(module, hub.form.Handle());
  ASSERT_TRUE(levels.Create());
  for (rt::Toolbar* toolbar :
       {&hub.客户工具条, &hub.工具条2, &editor.工具条1, &levels.工具条1, &module.Suppliers()->供应工具条,
        &module.Suppliers()->供应工具条1, &module.OtherReceivables()->应收工具条}) {
    SCOPED_TRACE(toolbar->Name());
    ExpectPictures(*toolbar);
  }
  rt::test::ProcessPendingEvents();
  // 45 pixels hold the caption under the picture; 24 only beside it.
  EXPECT_GE(ButtonHeight(hub.客户工具条, 0), 16 + 12);
  EXPECT_LE(ButtonHeight(hub.工具条2, 0), hub.工具条2.Height());
  EXPECT_GT(hub.工具条2.ButtonRect(0).right - hub.工具条2.ButtonRect(0).left,
            ButtonHeight(hub.工具条2, 0) + 16);
  EXPECT_TRUE(tarvin::ToolbarPicturePng("NoSuchPicture").empty());
}

}  // namespace
