// The said-is-stored sweep (support/said_stored_sweep.h) over the registration card of 花名册编辑:
// every cell the card offers (labelled value cells, cells a dropped field left without a label, a
// row the designer inserted), given a marker and saved with 修改, is stored in its roster field or
// refused with a word; never "修改完成！" over a marker stored nowhere.
#include <gtest/gtest.h>

#include "personnel/card_layout.h"
#include "personnel/record_editor.h"
#include "personnel/roster_scheme.h"
#include "roster_window_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "support/said_stored_sweep.h"

namespace {

class SaidStoredCardTest : public personnel_test::RosterWindowFixture {};

TEST_F(SaidStoredCardTest, TheCardStoresOrRefusesEveryTextItTakes) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}});
  const std::string folder = module.Context().personnel_folder;
  ASSERT_TRUE(tarvin::WriteDefaultCardsIfMissing(folder));
  {
    // A row inserted below the title, as the designer's 下插入行 and 保存 leave it.
    const tarvin::ScratchCards cards;
    ASSERT_TRUE(rt::GridLoadFile(cards.card, rt::JoinPath(folder, tarvin::kCardFile)));
    ASSERT_TRUE(rt::GridLoadFile(cards.reference, rt::JoinPath(folder, tarvin::kReferenceCardFile)));
    for (const rt::GridHandle grid : {cards.card, cards.reference}) rt::GridInsertRow(grid, 1);
    tarvin::ApplySavedCardAttributes(cards.card, cards.reference);
    ASSERT_TRUE(tarvin::SaveCardLayouts(cards.card, cards.reference, folder, folder));
  }
  // 民族 dropped by 人事栏目设计: its label goes, its value cell stays on the card.
  tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(module.SettingsFile());
  std::erase_if(scheme.fields, [](const tarvin::RosterTableField& f) { return f.name == "民族"; });
  std::string error;
  ASSERT_TRUE(module.RebuildRoster(scheme, error)) << error;

  tarvin::RosterWindow& roster = OpenRoster();
  roster.RosterCommand(2);
  tarvin::RecordEditorWindow& editor = *roster.Editor();
  roster.SelectRow(0);
  said_stored::Window window{editor.form.Handle(), "花名册编辑", module.Context().program_folder, Password(),
                             [&] { editor.RunEditorCommand(2); }};
  window.said = [this](const rt::ModalLoop&) {
    return personnel_ui.Ui().message_boxes.back()->label.SetText();
  };
  window.answer = [this](const rt::ModalLoop&) -> std::optional<int> {
    rt::DestroyWindow(personnel_ui.Ui().message_boxes.back()->window);
    return tarvin::ui::kAnswerConfirm;
  };
  // A person starts the cell's edit and types into the box laid over it; 修改 is clicked.
  window.type_into_cell = [&](const said_stored::Entry& cell, const std::string& marker) {
    rt::test::DoubleClickGridCell(cell.control, cell.row, cell.column);
    rt::test::ProcessPendingEvents();
    rt::Control* overlays[] = {&editor.组合框1, &editor.超级编辑框1};
    for (rt::Control* overlay : overlays) {
      if (!overlay->Visible()) continue;
      rt::test::Type(overlay->Handle(), marker);
      rt::test::ProcessPendingEvents();
    }
  };
  window.save = [&] {
    rt::test::Mouse(editor.form.Handle(), rt::test::MouseAction::kClick,
                    static_cast<int>(editor.修改.Left() + editor.修改.Width() / 2),
                    static_cast<int>(editor.修改.Top() + editor.修改.Height() / 2));
    rt::test::ProcessPendingEvents();
    // A click on the title takes the overlays away, as any click on the card does.
    rt::test::ClickGridCell(editor.表格1.Handle(), 0, 0);
    rt::test::ProcessPendingEvents();
  };
  int markers = 0;
  std::vector<std::string> swept;
  const std::vector<said_stored::Fault> faults = said_stored::Sweep(window, markers, &swept);
  EXPECT_TRUE(faults.empty()) << said_stored::Lines(faults);
  // Each labelled cell of a roster text field is swept; no cell of the inserted row takes anything.
  for (const char* field : {"档案编号", "姓名", "籍贯", "个人简历"}) {
    const tarvin::CardField cell = editor.FieldCell(field);
    ASSERT_GE(cell.row, 0) << field;
    const std::string name =
        "花名册编辑/表格1(" + std::to_string(cell.row) + "," + std::to_string(cell.column) + ")";
    EXPECT_NE(std::find(swept.begin(), swept.end(), name), swept.end()) << rt::GbkToUtf8(name);
  }
  for (const std::string& name : swept)
    EXPECT_FALSE(name.starts_with("花名册编辑/表格1(1,")) << rt::GbkToUtf8(name);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
