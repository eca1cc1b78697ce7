#include "units_fixture.h"

#include "accounting/chart/accounting_units.h"
#include "core/operator_table.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "runtime/win/system.h"
#include "ui/core/ui_message_box.h"

namespace admin_test {

UnitsTest::UnitsTest() {
  system.Start();
  tarvin::TableSchemaRegistry templates;
  tarvin::RegisterUnitTemplateTables(templates, folder.File("cspz.ini"));
  std::string error;
  EXPECT_TRUE(
      tarvin::MakeMissingTables(templates, folder.File("ys"), tarvin::TablePassword(context).View(), &error))
      << error;
  tarvin::TableSchemaRegistry lists;
  lists.Register(
      {"tzrb\\hsdw",
       tarvin::AccountingUnitFields(),
       {{1001.0, "总店", "中山路1号", "王一", "111"}, {1002.0, "分店", "北街2号", "李二", "222"}}});
  lists.Register({"tzrb\\pswd",
                  tarvin::OperatorTableFields(),
                  {{"管理员", "甲|乙", "|", "", "", rt::Value(), "总店!1001&分店!1002|分店!1002"}}});
  EXPECT_TRUE(tarvin::MakeMissingTables(lists, folder.path(), tarvin::TablePassword(context).View(), &error))
      << error;
  EXPECT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\hsk\\1001"), UnitFolder("1001")));
  EXPECT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\hsk\\1001"), UnitFolder("1002")));
}

std::string UnitsTest::OperatorUnits() {
  const std::vector<std::vector<std::string>> rows = Records("tzrb\\pswd.edb");
  return rows.empty() ? "<none>" : rows[0][6];
}

void UnitsTest::ExpectBox(int answer) {
  script.Expect(rt::ModalKind::kMessageLoop, [this, answer](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::ui::UiLibraryInstance& ui = system.Ui();
    tarvin::ui::MessageBoxState* box = ui.message_boxes.empty() ? nullptr : ui.message_boxes.back().get();
    texts.push_back(box == nullptr ? "<no box>" : box->label.SetText());
    // A box with an icon beeps with its type as it opens.
    const std::vector<rt::UINT>& beeps = rt::BeepsForTest();
    icons.push_back(beeps.size() > beeps_seen_ ? static_cast<int>(beeps.back()) : 0);
    beeps_seen_ = beeps.size();
    if (box != nullptr) {
      for (const auto& button : box->buttons) {
        if (!button || button->Tag() != std::to_string(answer)) continue;
        rt::test::Mouse(loop.window, rt::test::MouseAction::kClick, button->Left() + button->Width() / 2,
                        button->Top() + button->Height() / 2);
        return std::nullopt;
      }
    }
    rt::test::KeyPress(loop.window, rt::VK_ESCAPE);
    return std::nullopt;
  });
}

}  // namespace admin_test
