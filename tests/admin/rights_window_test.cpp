// The rights window driven headless: the mode's buttons, a group shown from its record, rows typed
// into its grids and saved.
#include "admin/rights_window.h"

#include <gtest/gtest.h>

#include <set>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/vouchers/voucher_changes.h"
#include "admin/rights_vocabulary.h"
#include "admin_fixture.h"
#include "core/key_settings.h"
#include "core/reconciliation.h"
#include "core/settings_file.h"
#include "core/table_schema.h"
#include "goods/windows/class_windows.h"
#include "personnel/personnel_tables.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/gdi/gdi_snapshot.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/program_tables.h"
#include "support/look_table.h"
#include "support/operator_vouchers.h"
#include "support/table_without_field.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_message_box.h"
#include "ui/core/ui_model.h"

namespace {

using namespace tarvin;

class RightsWindowTest : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    system.Start();
    admin.UseUi(system);
    ASSERT_TRUE(rt::CreateFolder(folder.File("tzrb")));
    ASSERT_TRUE(rt::CreateFolder(folder.File("lsk")));
    ASSERT_TRUE(rt::CreateFolder(folder.File("spk")));
    // The operator tables as the real first run of mode 11 makes them: the group tree of 管理员 and
    // 营业员 (copied from the data set's tree) and the administrator yyy, password 123, with every
    // right of the mode.
    MakeTemplates();
    std::string failed;
    ASSERT_TRUE(admin.FirstRunSetup(11, 1, &failed)) << failed;
  }
  void Press(ui::UiButton& button) {
    rt::test::Mouse(window.Handle(), rt::test::MouseAction::kClick, button.Left() + button.Width() / 2,
                    button.Top() + button.Height() / 2);
    rt::test::ProcessPendingEvents();
  }
  // Answers the next library box and keeps its text.
  void AnswerBox() {
    script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop&) -> std::optional<int> {
      said.push_back(system.Ui().message_boxes.back()->label.SetText());
      return 0;
    });
  }
  // 增减分组 opened from the shown window, a new group 早班 under 营业员 in its tree, not saved yet.
  CommonClassWindow& GroupEditorWithANewGroup() {
    EXPECT_TRUE(window.Create());
    window.form.Show();
    Press(window.增减分组);
    EXPECT_NE(window.group_editor, nullptr);
    CommonClassWindow& editor = *window.group_editor;
    EXPECT_EQ(editor.分类设置框.Count(), 2);
    editor.分类设置框.SetSelection(1);
    editor.AddParameterChild();
    editor.分类设置框.SetTitle(editor.分类设置框.Selection(), "早班");
    return editor;
  }
  // The window on 营业员, which has no record yet, with one empty operator row.
  void ShowSalesGroupWithARow() {
    ASSERT_TRUE(window.Create());
    window.form.Show();
    ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 1));
    rt::test::ProcessPendingEvents();
    Press(window.添加行);
  }
  // Names the first operator row, gives it a password and presses 保存, keeping what is said.
  void SaveFirstOperator(const std::string& name) {
    rt::GridSetCellText(window.姓名表.Grid(), 1, 0, name);
    rt::GridSetCellText(window.姓名表.Grid(), 1, 1, "111");
    AnswerBox();
    Press(window.保存);
  }
  std::vector<std::string> Column(rt::GridControl& grid, int column) {
    std::vector<std::string> cells;
    for (int r = 1; r < rt::GridRowCount(grid.Grid()); ++r)
      cells.push_back(rt::GridCellText(grid.Grid(), r, column));
    return cells;
  }

  // The unit list of a mode-21 installation, made by the units window's routines: the template
  // unit first run copies into hsk\1001 renamed 总店, then 分店 1002 and 三店 1003.
  void MakeUnits() {
    const std::string password(TablePassword(context).View());
    TableSchemaRegistry templates;
    RegisterUnitTemplateTables(templates, folder.File("cspz.ini"));
    std::string error;
    ASSERT_TRUE(MakeMissingTables(templates, folder.File("ys"), password, &error)) << error;
    ASSERT_TRUE(CopyFolderTree(UnitTemplateFolder(context), folder.File("hsk\\1001")));
    ASSERT_TRUE(CreateTemplateUnitList(UnitListPath(context), password));
    ASSERT_TRUE(
        ChangeUnit(admin, {"1001", std::string(kTemplateUnitName), "", "", ""}, {"1001", "总店", "", "", ""})
            .done);
    for (const auto& [code, name] : {std::pair{"1002", "分店"}, std::pair{"1003", "三店"}})
      ASSERT_TRUE(CreateUnit(admin, {code, name, "", "", ""}).done) << code;
  }

  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  RightsWindow window{system, admin, 11};
  std::vector<std::string> said;
};

// The operator tables first run makes itself, lacking a field the program relies on, are refused at
// open under the check the program's start installs: the rights window says which table lacks
// which field and lists no group or operator from it.
TEST_F(RightsWindowTest, AnOperatorTableLackingAFieldIsRefusedNamingTheTableAndTheField) {
  const testing_support::FolderSnapshot intact(folder.path());
  const struct {
    const char* table;
    const char* field;
  } cases[] = {{"tzrb\\ztfl.edb", "标题"}, {"tzrb\\pswd.edb", "分组"}, {"tzrb\\pswd.edb", "权限"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.field);
    intact.Restore();
    testing_support::WriteWithoutField(folder.File(c.table), TablePassword(context).View(), c.field);
    const std::unique_ptr<DeclaredFieldsCheck> check =
        ProgramFieldsCheck(folder.path(), [this] { return TablePassword(context); });
    said.clear();
    // The group tree's refusal, or the operators' as the window shows its first group: once.
    AnswerBox();
    RightsWindow opened{system, admin, 11};
    ASSERT_TRUE(opened.Create());
    opened.form.Show();
    rt::test::ProcessPendingEvents();
    ASSERT_EQ(said.size(), 1u);
    for (const std::string& text : said)
      EXPECT_NE(text.find("无法读取 " + std::string(c.table) + "（缺少字段“" + c.field + "”）"),
                std::string::npos)
          << rt::GbkToUtf8(text);
    EXPECT_TRUE(Column(opened.姓名表, 0).empty()) << "an operator listed from the table";
    opened.form.Close();
    rt::test::ProcessPendingEvents();
    rt::Tables().CloseAll();
  }
}

TEST_F(RightsWindowTest, ModeElevenShowsTheFirstGroupWithoutTheUnitButtonsAndGrid) {
  ASSERT_TRUE(window.Create());
  window.form.Show();
  EXPECT_EQ(window.删除.Enabled(), 0);
  EXPECT_EQ(window.导入单位.Enabled(), 0);
  EXPECT_EQ(window.核算单位设置.Enabled(), 0);
  EXPECT_NE(window.添加行.Enabled(), 0);
  EXPECT_FALSE(window.单位表.Visible());
  // Nor does the grid's caption show over the empty place.
  ui::UiLibraryInstance& ui = system.Ui();
  const ui::UiWindowRecord* shown = ui::WindowRecord(ui, ui::FindWindowIndex(ui, window.form.Handle()));
  ASSERT_NE(shown, nullptr);
  const rt::RectF caption = window.units_caption.GetRect();
  int drawn = 0;
  for (int y = static_cast<int>(caption.y); y < caption.y + caption.height; ++y) {
    for (int x = static_cast<int>(caption.x); x < caption.x + caption.width; ++x)
      drawn += rt::ReadDCPixel(shown->composition_dc, x, y) != rt::ReadDCPixel(shown->background_dc, x, y);
  }
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(window.添加行.Top(), 432);
  EXPECT_EQ(window.CurrentGroup(), "管理员");
  EXPECT_EQ(Column(window.姓名表, 0), std::vector<std::string>{"yyy"});
  EXPECT_EQ(Column(window.姓名表, 1), std::vector<std::string>{std::string(kPasswordMask)});
  const rt::GridHandle rights = window.权限表.Grid();
  ASSERT_EQ(rt::GridRowCount(rights), 47);
  EXPECT_EQ(rt::GridCellText(rights, 1, 0), "营业管理");
  EXPECT_TRUE(rt::GridCellTicked(rights, 2, 1));
  EXPECT_TRUE(rt::GridCellTicked(rights, 46, 1));
}

// The nine buttons as the system instance gives them: black at alpha 150, font style 1 and the glow
// effect 3; 保存 rounded whatever the window's frame.
TEST_F(RightsWindowTest, TheNineButtonsHaveTheLookTheirInstanceGives) {
  ASSERT_TRUE(window.Create());
  window.form.Show();
  const ui::UiButton* buttons[] = {&window.保存,         &window.增减分组,     &window.删除,
                                   &window.导入单位,     &window.核算单位设置, &window.选择全部权限,
                                   &window.关闭全部权限, &window.添加行,       &window.删除行};
  int place = 0;
  for (const ui::UiButton* button : buttons) {
    SCOPED_TRACE(++place);
    EXPECT_EQ(button->Look().text_colour, ui::ColorToArgb(0x000000, 150));
    EXPECT_EQ(button->Look().font_style, 1);
    EXPECT_EQ(button->Look().text_effect, 3);
  }
  EXPECT_EQ(window.保存.Look().rounded, true);
  EXPECT_TRUE(window.保存.rounded());
}

// The same look read from the window as drawn, by caption, from the window's table of looks.
TEST_F(RightsWindowTest, EveryButtonLooksAsItsTableRowSays) {
  ASSERT_TRUE(window.Create());
  window.form.Show();
  std::vector<look_table::LookRow> rows;
  for (const char* caption : {"保存", "增减分组", "删除", "导入单位", "核算单位设置", "选择全部权限",
                              "关闭全部权限", "添加行", "删除行"}) {
    rows.push_back(
        {look_table::Part::kButton, caption, look_table::Look::kTextColour, look_table::At(0, 150)});
    rows.push_back({look_table::Part::kButton, caption, look_table::Look::kFontStyle, 1});
  }
  // Outside mode 21 the unit buttons are not drawn.
  for (const char* caption : {"删除", "导入单位", "核算单位设置"})
    rows.push_back({look_table::Part::kButton, caption, look_table::Look::kEnabled, 0});
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), rows));
}

// The rights grid's rows from the mode's vocabulary: each area's row yellow across both cells, each
// operation's name on white (the window tells the kinds apart by that colour).
TEST_F(RightsWindowTest, EveryRightsRowLooksAsItsTableRowSays) {
  ASSERT_TRUE(window.Create());
  window.form.Show();
  std::string vocabulary;
  std::vector<std::string> areas;
  ASSERT_TRUE(RightsVocabularyForMode(vocabulary, areas, 11));
  std::vector<look_table::LookRow> rows;
  int row = 1;
  for (const std::string& area : rt::Split(vocabulary, "*")) {
    rows.push_back(look_table::Cells("权限表", {row, 0, row, 1}, look_table::Look::kBackground, 0x00FFFF));
    ++row;
    for (std::size_t n = rt::Split(area, "|").size(); n > 0; --n, ++row)
      rows.push_back(look_table::Cell("权限表", row, 0, look_table::Look::kBackground, 0xFFFFFF));
  }
  ASSERT_EQ(row, rt::GridRowCount(window.权限表.Grid())) << "a row for each area and operation";
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), rows));
}

TEST_F(RightsWindowTest, ANewGroupTypedInAndGivenEveryRightIsSavedAndShownAgain) {
  ASSERT_TRUE(window.Create());
  window.form.Show();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(window.CurrentGroup(), "营业员");
  EXPECT_TRUE(Column(window.姓名表, 0).empty()) << "a group without a record shows no operators";
  EXPECT_FALSE(rt::GridCellTicked(window.权限表.Grid(), 2, 1));
  Press(window.添加行);
  Press(window.添加行);
  rt::GridSetCellText(window.姓名表.Grid(), 1, 0, "甲");
  rt::GridSetCellText(window.姓名表.Grid(), 1, 1, "111");
  rt::GridSetCellText(window.姓名表.Grid(), 2, 0, "乙");
  rt::GridSetCellText(window.姓名表.Grid(), 2, 1, "222");
  Press(window.选择全部权限);
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said, std::vector<std::string>{"添加成功"});
  EXPECT_EQ(Column(window.姓名表, 1),
            (std::vector<std::string>{std::string(kPasswordMask), std::string(kPasswordMask)}));

  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "甲|乙");
  EXPECT_TRUE(VerifyOperatorPassword(stored, "乙", "222"));
  EXPECT_EQ(stored.operations, AllRightsOfMode(11).names);
  EXPECT_EQ(stored.rights, AllRightsOfMode(11).flags) << "every operation 1, every area 0";

  // 删除行 and 关闭全部权限, saved: one operator, no rights.
  ASSERT_TRUE(rt::test::ClickGridCell(window.姓名表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  Press(window.删除行);
  Press(window.关闭全部权限);
  AnswerBox();
  Press(window.保存);
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "乙");
  EXPECT_TRUE(VerifyOperatorPassword(stored, "乙", "222"));
  EXPECT_EQ(stored.rights.find('1'), std::string::npos);
}

// A cashier whose takings are still open (收银交班 has not moved them) is not dropped from her group:
// 收银交班 would list her with nobody to hand over for. Once handed over, she is.
TEST_F(RightsWindowTest, ACashierWithOpenTakingsIsNotDeleted) {
  ASSERT_EQ(SaveOperatorGroup(context, "营业员", {{"甲", "1", "", ""}, {"乙", "2", "", ""}},
                              RightsRowsForMode(11), 11)
                .outcome,
            GroupSaveOutcome::kSaved);
  TableSchemaRegistry ledgers;
  RegisterReconciliationTables(ledgers);
  ASSERT_TRUE(MakeMissingTables(ledgers, folder.path(), TablePassword(context).View()));
  const std::string takings = ReconciliationLedgerPath(folder.path(), kIncomingLedger);
  {
    rt::TableFile ledger;
    ASSERT_TRUE(ledger.Open(takings, TablePassword(context).View()));
    ReconciliationRecord sale;
    sale.单据编号 = "LS250301t1";
    sale.收款人 = "甲";
    sale.应收金额 = sale.现收金额 = 50;
    ASSERT_TRUE(AppendReconciliationRecord(ledger, sale));
  }
  ASSERT_TRUE(window.Create());
  window.form.Show();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickGridCell(window.姓名表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  Press(window.删除行);
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said,
            std::vector<std::string>{"发现操作员“甲”尚有未交班的收银，不能删除\n请先在收银交班中为其交班"});
  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "甲|乙");

  // The handover moved her takings into the archive.
  {
    rt::TableFile ledger;
    ASSERT_TRUE(ledger.Open(takings, TablePassword(context).View()));
    ASSERT_TRUE(ledger.RemoveAll());
  }
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said.back(), "添加成功");
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "乙");
}

// A renamed operator keeps his vouchers: the save that renames 甲 in 营业员's name grid carries the
// new name into the 制单 of every voucher he made, in every unit's books and every year, so only
// he (as 丙 now) may change them in the voucher window. Taken out of the grid then, he is kept while
// a voucher he made by hand stands, with the way forward; one renamed to a name another operator has
// is refused.
TEST_F(RightsWindowTest, ARenamedOperatorTakesHisVouchersInEveryUnitAndIsKeptWhileHeMadeAny) {
  context.key_holders = KeyHolderRegistry();
  RegisterProgramKeyHolders(context.key_holders);
  ASSERT_EQ(SaveOperatorGroup(context, "营业员", {{"甲", "1", "", ""}, {"乙", "2", "", ""}},
                              RightsRowsForMode(11), 11)
                .outcome,
            GroupSaveOutcome::kSaved);
  MakeUnits();
  // A voucher of 甲 in 总店's books this year and in 分店's last year, as the voucher window saves
  // them; a voucher of 乙 beside them.
  const int year = rt::Today().Year();
  const auto voucher = [&](const char* unit, int in_year, const std::string& maker) {
    context.accounting_folder = folder.File(unit);
    const VoucherKey key{in_year, 3, 1 + static_cast<int>(maker == "乙")};
    ASSERT_TRUE(testing_support::SaveHandMadeVoucher(AccountingModule(context), key, maker))
        << rt::GbkToUtf8(rt::TableLastError());
  };
  voucher("hsk\\1001", year, "甲");
  voucher("hsk\\1002", year - 1, "甲");
  voucher("hsk\\1002", year - 1, "乙");
  const auto makers = [&](const char* unit) {
    std::multiset<std::string> names;
    for (const std::vector<std::string>& row : Records(std::string(unit) + "\\pz.edb"))
      names.insert(row[19]);  // 制单
    return names;
  };

  ASSERT_TRUE(window.Create());
  window.form.Show();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.姓名表.Handle(), 1, 0, "乙"));
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said.back(), "同一分组中姓名不能重复：乙");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.姓名表.Handle(), 1, 0, "yyy"));
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said.back(), "已有操作员“yyy”，请换用其他姓名");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.姓名表.Handle(), 1, 0, "丙"));
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said.back(), "添加成功");
  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "丙|乙");
  EXPECT_EQ(makers("hsk\\1001"), (std::multiset<std::string>{"丙", "丙"}));
  EXPECT_EQ(makers("hsk\\1002"), (std::multiset<std::string>{"丙", "丙", "乙", "乙"}));

  // 丙 taken out of the grid: his vouchers keep him.
  ASSERT_TRUE(rt::test::ClickGridCell(window.姓名表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  Press(window.删除行);
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said.back(), "发现操作员“丙”已制作凭证，不能删除\n" + std::string(kOwnVouchersWayForward));
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "丙|乙");
}

// 한 has no GBK form: stored, it would read "?" and the password saved would not be the one typed.
// The cell refuses it as it is typed, with the run time's message, and keeps what it held.
TEST_F(RightsWindowTest, ANameOrPasswordWithACharacterOutsideGbkIsRefusedInItsCell) {
  ShowSalesGroupWithARow();
  const rt::GridHandle names = window.姓名表.Grid();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.姓名表.Handle(), 1, 0, "甲"));
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.姓名表.Handle(), 1, 1, "abc"));
  const std::u8string refusal = u8"“한”无法保存，请换用其他字符";
  for (const int column : {1, 0}) {
    const std::string kept = rt::GridCellText(names, 1, column);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    ASSERT_TRUE(rt::test::ClickGridCell(window.姓名表.Handle(), 1, column));
    rt::SetFocus(window.姓名表.Handle());
    rt::test::TypeUtf8Text(window.姓名表.Handle(), "\xed\x95\x9c");
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(script.Seen().back().utf8_text, std::string(refusal.begin(), refusal.end()));
    EXPECT_EQ(rt::GridCellText(names, 1, column), kept);
  }
  // A "?" typed as such is a character like any other.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.姓名表.Handle(), 1, 1, "a?c"));
  said.clear();
  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said, std::vector<std::string>{"添加成功"});
  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "甲");
  EXPECT_TRUE(VerifyOperatorPassword(stored, "甲", "a?c"));
}

// 增减分组 edits tzrb\ztfl.edb itself (it opens and closes the table for each load and save); the
// rights window's tree shows what was saved once the editor closes.
TEST_F(RightsWindowTest, TheGroupEditorSavesTheOperatorGroupTreeAndTheRightsTreeFollows) {
  CommonClassWindow& editor = GroupEditorWithANewGroup();
  EXPECT_EQ(editor.标签2.Caption(), "   登录权限分组");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor.SaveParameterTree();
  EXPECT_EQ(script.Seen().back().text, "完成");
  EXPECT_EQ(Records("tzrb\\ztfl.edb").size(), 3u);
  EXPECT_EQ(Records("tzrb\\ztfl.edb")[2][0], "早班");
  EXPECT_TRUE(rt::FileExists(folder.File("lsk\\ggfl.dat")));
  editor.form.Destroy();
  EXPECT_EQ(window.一级分类框.Count(), 3);
  // A group whose tree item has children shows nothing of its own.
  window.一级分类框.SetSelection(1);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window.CurrentGroup(), "管理员");
  window.一级分类框.SetSelection(2);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window.CurrentGroup(), "营业员\\早班");
}

// 增减分组 pressed again while its window is open brings that window forward with the group typed
// there and not saved yet.
TEST_F(RightsWindowTest, TheGroupEditorOpenedAgainKeepsTheGroupTypedThere) {
  const std::vector<std::string> typed = rt::test::ShownTexts(GroupEditorWithANewGroup().form.Handle());
  Press(window.增减分组);
  ASSERT_NE(window.group_editor, nullptr);
  EXPECT_EQ(window.group_editor->分类设置框.Count(), 3);
  EXPECT_EQ(rt::test::ShownTexts(window.group_editor->form.Handle()), typed);
}

// A tree saved empty leaves the rights window's tree empty too, offering no group that is gone. It
// is saved so only while no group has operators: 管理员 keeps yyy until his name is taken out.
TEST_F(RightsWindowTest, AGroupTreeSavedEmptyEmptiesTheRightsTree) {
  // yyy taken out of 管理员 by hand: the rights window keeps an operator with 管理员权, so only an
  // older build's or a damaged operator table leaves every group empty.
  {
    rt::TableFile operators;
    ASSERT_TRUE(Open(operators, "tzrb\\pswd.edb"));
    ASSERT_TRUE(operators.First());
    ASSERT_TRUE(operators.Write(kNamesField, ""));
    ASSERT_TRUE(operators.Write(kPasswordsField, ""));
  }
  ASSERT_TRUE(window.Create());
  window.form.Show();
  Press(window.增减分组);
  ASSERT_NE(window.group_editor, nullptr);
  CommonClassWindow& editor = *window.group_editor;
  while (editor.分类设置框.Count() > 0) {
    editor.分类设置框.SetSelection(0);
    editor.DeleteParameterItem();
  }
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor.SaveParameterTree();
  EXPECT_EQ(script.Seen().back().text, "完成");
  EXPECT_TRUE(Records("tzrb\\ztfl.edb").empty());
  EXPECT_TRUE(Records("tzrb\\pswd.edb").empty()) << "the deleted group's rights went with it";
  EXPECT_EQ(window.一级分类框.Count(), 0) << "the rights window shows the tree as saved";
  EXPECT_EQ(window.CurrentGroup(), "");
  editor.form.Destroy();
  EXPECT_EQ(window.一级分类框.Count(), 0);
}

// A group renamed and saved in the editor while the rights window shows it: the window's tree is
// the saved one at once, the group shown and the operator's own group follow the new path with
// what was typed into the grids, and 保存 then writes under that path, not a record of the old.
TEST_F(RightsWindowTest, AGroupRenamedInTheEditorIsFollowedByTheWindowAndItsNextSave) {
  context.operator_group = "管理员";
  ASSERT_TRUE(window.Create());
  window.form.Show();
  ASSERT_EQ(window.CurrentGroup(), "管理员");
  Press(window.添加行);
  rt::GridSetCellText(window.姓名表.Grid(), 2, 0, "甲");
  rt::GridSetCellText(window.姓名表.Grid(), 2, 1, "111");
  Press(window.增减分组);
  ASSERT_NE(window.group_editor, nullptr);
  CommonClassWindow& editor = *window.group_editor;
  editor.分类设置框.SetTitle(0, "店长");
  editor.分类设置框.SetSelection(1);
  editor.AddParameterChild();
  editor.分类设置框.SetTitle(editor.分类设置框.Selection(), "早班");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor.SaveParameterTree();
  EXPECT_EQ(script.Seen().back().text, "完成");
  EXPECT_EQ(window.一级分类框.Count(), 3);
  EXPECT_EQ(window.一级分类框.Title(0), "店长");
  EXPECT_EQ(window.一级分类框.Selection(), 0);
  EXPECT_EQ(window.CurrentGroup(), "店长");
  EXPECT_EQ(window.OwnGroup(), "店长");
  EXPECT_EQ(Column(window.姓名表, 0), (std::vector<std::string>{"yyy", "甲"}));

  AnswerBox();
  Press(window.保存);
  EXPECT_EQ(said, std::vector<std::string>{"添加成功"});
  const auto groups = Records("tzrb\\pswd.edb");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0][0], "店长");
  EXPECT_EQ(groups[0][1], "yyy|甲");

  // A second rename in the same editor is measured from what the first save wrote.
  editor.分类设置框.SetTitle(0, "老板");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor.SaveParameterTree();
  EXPECT_EQ(Records("tzrb\\pswd.edb")[0][0], "老板");
  EXPECT_EQ(window.OwnGroup(), "老板");
}

// A group's title typed in place takes no more than an operator's 分组 holds (30 bytes, not the
// tree's 40), and no "\\", which parts the group paths 分组 keeps.
TEST_F(RightsWindowTest, AGroupTitleTakesTheWidthOfTheOperatorsGroupField) {
  ASSERT_TRUE(window.Create());
  window.form.Show();
  Press(window.增减分组);
  ASSERT_NE(window.group_editor, nullptr);
  rt::TreeBox& tree = window.group_editor->分类设置框;
  EXPECT_EQ(tree.MaxLength(), 30);
  ASSERT_TRUE(tree.BeginLabelEdit(1));
  rt::test::KeyPress(tree.Handle(), 'A', rt::MK_CONTROL);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  rt::test::TypeText(tree.Handle(), "早班\\" + std::string(32, 'a'));
  rt::test::ProcessPendingEvents();
  rt::test::KeyPress(tree.Handle(), rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(tree.Title(1), "早班" + std::string(26, 'a'));
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_FALSE(script.Seen().empty());
  EXPECT_EQ(script.Seen().back().text, "标题中不能有分隔符“\\”");
}

// An operator's 分组 keeps the group's whole path in 30 bytes: under 营业员 (6 bytes and "\\") a
// title takes 23, and the group so named can be given operators.
TEST_F(RightsWindowTest, AGroupTitleTakesTheRoomItsParentsPathLeaves) {
  ASSERT_TRUE(window.Create());
  window.form.Show();
  Press(window.增减分组);
  ASSERT_NE(window.group_editor, nullptr);
  CommonClassWindow& editor = *window.group_editor;
  rt::TreeBox& tree = editor.分类设置框;
  tree.SetSelection(1);
  editor.AddParameterChild();
  const int added = tree.Selection();
  const auto retitle = [&](int item, const std::string& title) {
    ASSERT_TRUE(tree.BeginLabelEdit(item));
    rt::test::KeyPress(tree.Handle(), 'A', rt::MK_CONTROL);
    rt::test::TypeText(tree.Handle(), title);
    rt::test::KeyPress(tree.Handle(), rt::VK_RETURN);
    rt::test::ProcessPendingEvents();
  };
  const std::string fifteen = "一二三四五六七八九十甲乙丙丁戊";  // 30 bytes, as the tree's field takes
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  retitle(added, fifteen);
  ASSERT_FALSE(script.Seen().empty());
  EXPECT_EQ(script.Seen().back().text, "分类“营业员\\" + fifteen + "”的路径超过30个字节，请缩短分类名称");
  EXPECT_NE(tree.Title(added), fifteen);
  const std::string room = "一二三四五六七八九十甲a";  // 23 bytes
  retitle(added, room);
  EXPECT_EQ(tree.Title(added), room);
  // Renaming the parent longer would push its child's path past the field.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  retitle(1, "营业员甲");
  EXPECT_EQ(tree.Title(1), "营业员");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor.SaveParameterTree();
  EXPECT_EQ(script.Seen().back().text, "完成");
  editor.form.Destroy();

  window.一级分类框.SetSelection(2);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(window.CurrentGroup(), "营业员\\" + room);
  Press(window.添加行);
  SaveFirstOperator("甲");
  EXPECT_EQ(said, std::vector<std::string>{"添加成功"});
  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "营业员\\" + room, stored));
  EXPECT_EQ(stored.names, "甲");
}

// A name goes whole into every document's 综合, whose items are joined by "$": the name cell
// refuses it as it is typed, and a name set otherwise is refused at the save.
TEST_F(RightsWindowTest, AnOperatorsNameWithTheSummarysSeparatorIsRefused) {
  ShowSalesGroupWithARow();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::ClickGridCell(window.姓名表.Handle(), 1, 0));
  rt::SetFocus(window.姓名表.Handle());
  rt::test::TypeText(window.姓名表.Handle(), "张$三");
  rt::test::KeyPress(window.姓名表.Handle(), rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  ASSERT_FALSE(script.Seen().empty());
  EXPECT_EQ(script.Seen().back().text, "姓名中不能有分隔符“$”");
  EXPECT_EQ(rt::GridCellText(window.姓名表.Grid(), 1, 0), "张三");
  SaveFirstOperator("张$三");
  EXPECT_EQ(said, std::vector<std::string>{"“张$三”中不能有分隔符“$”，请修改"});
  OperatorGroupRecord stored;
  EXPECT_FALSE(ReadGroupRecord(context, "营业员", stored));
}

// The tree file and the table tell one tree: when the file cannot be written (a folder stands in its
// place) the table is not touched, and the editor says why before its own words, never an empty box.
TEST_F(RightsWindowTest, AGroupTreeWhoseFileCannotBeWrittenLeavesTheTableAndSaysWhy) {
  CommonClassWindow& editor = GroupEditorWithANewGroup();
  const auto before = Records("tzrb\\ztfl.edb");
  rt::RemoveFile(folder.File("lsk\\ggfl.dat"));
  ASSERT_TRUE(rt::CreateFolder(folder.File("lsk\\ggfl.dat")));
  // One box: the file and why, then the word.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor.SaveParameterTree();
  ASSERT_GE(script.Seen().size(), 1u);
  const std::string said = script.Seen().back().text;
  EXPECT_EQ(said.rfind("无法写入 lsk\\ggfl.dat", 0), 0u) << rt::GbkToUtf8(said);
  EXPECT_TRUE(said.ends_with("，保存失败")) << rt::GbkToUtf8(said);
  EXPECT_EQ(Records("tzrb\\ztfl.edb"), before);

  // A table that refuses the tree gets the file put back as it was.
  ASSERT_TRUE(rt::RemoveFolderTree(folder.File("lsk\\ggfl.dat")));
  folder.Write("lsk\\ggfl.dat", "前一棵树");
  editor.分类设置框.SetTitle(editor.分类设置框.Selection(), std::string(70, 'x'));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor.SaveParameterTree();
  EXPECT_EQ(script.Seen().back().text.find("“标题”最多"), 0u);
  EXPECT_TRUE(script.Seen().back().text.ends_with("，保存失败"));
  EXPECT_EQ(Records("tzrb\\ztfl.edb"), before);
  EXPECT_EQ(folder.Read("lsk\\ggfl.dat"), "前一棵树");
}

// The module hands back the operator's own rights as stored, whichever group the window saved.
TEST_F(RightsWindowTest, OpeningTheWindowGivesBackTheOperatorsOwnRights) {
  context.operator_group = "管理员";
  ASSERT_EQ(SaveOperatorGroup(context, "营业员", {{"甲", "1", "", ""}}, RightsRowsForMode(11), 11).outcome,
            GroupSaveOutcome::kSaved);
  RightsList rights;
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(rt::GetWindowTextString(loop.window), "操作员权限设置");
    return 0;
  });
  admin.OpenRightsWindow(11, rights);
  EXPECT_EQ(admin.RightsWindowMode(), 11);
  EXPECT_EQ(rights.names.size(), 46u);
  EXPECT_EQ(rights.flags,
            RightsOfRecord({"", "", "", AllRightsOfMode(11).names, AllRightsOfMode(11).flags}).flags);
}

// In mode 21 the two unit buttons open the accounting-unit windows, modal over the rights window.
TEST_F(RightsWindowTest, ModeTwentyOneOpensTheUnitWindowsFromItsButtons) {
  // The unit list 设置核算单位 shows, as a mode-21 first run makes it.
  tarvin::TableSchemaRegistry units;
  units.Register({"tzrb\\hsdw", tarvin::AccountingUnitFields(), {}});
  ASSERT_TRUE(tarvin::MakeMissingTables(units, folder.path(), TablePassword(context).View()));
  RightsWindow units_window{system, admin, 21};
  ASSERT_TRUE(units_window.Create());
  units_window.form.Show();
  std::vector<std::string> opened;
  const auto expect_window = [&] {
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
      opened.push_back(rt::GetWindowTextString(loop.window));
      EXPECT_EQ(rt::GetParent(loop.window), units_window.Handle());
      return 0;
    });
  };
  const auto press = [&](ui::UiButton& button) {
    rt::test::Mouse(units_window.Handle(), rt::test::MouseAction::kClick, button.Left() + button.Width() / 2,
                    button.Top() + button.Height() / 2);
    rt::test::ProcessPendingEvents();
  };
  expect_window();
  press(units_window.核算单位设置);
  rt::GridMoveCursor(units_window.姓名表.Grid(), 1, 0);
  expect_window();
  press(units_window.导入单位);
  EXPECT_EQ(opened, (std::vector<std::string>{"设置核算单位", "导入可核算单位"}));
}

// 删除行 moves the name grid's cursor onto the next operator: the units grid shows that operator's
// units, so an import or a unit delete afterwards changes their units only.
TEST_F(RightsWindowTest, AfterADeletedOperatorRowTheUnitsGridBelongsToTheRowNowChosen) {
  MakeUnits();
  ASSERT_EQ(SaveOperatorGroup(context, "营业员",
                              {{"甲", "1", "", "总店!1001&分店!1002"}, {"乙", "2", "", "分店!1002"}},
                              RightsRowsForMode(21), 21)
                .outcome,
            GroupSaveOutcome::kSaved);
  admin.unit_windows.open_unit_import = [](AccountableUnitsTarget& target, rt::HWND) {
    ImportTickedUnits({{"三店", "1003", true}}, target);
  };
  RightsWindow units_window{system, admin, 21};
  ASSERT_TRUE(units_window.Create());
  units_window.form.Show();
  ASSERT_TRUE(rt::test::ChooseTreeItem(units_window.一级分类框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickGridCell(units_window.姓名表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Column(units_window.单位表, 0), (std::vector<std::string>{"总店", "分店"}));
  units_window.DeleteOperatorRow();
  ASSERT_EQ(rt::GridCursorRow(units_window.姓名表.Grid()), 1);
  EXPECT_EQ(Column(units_window.单位表, 0), std::vector<std::string>{"分店"});
  units_window.ImportUnits();
  AnswerBox();
  units_window.Save();
  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "营业员", stored));
  EXPECT_EQ(stored.names, "乙");
  EXPECT_EQ(stored.units, "分店!1002&三店!1003") << "乙 never gets 甲's 总店";

  // Deleting the last row leaves no operator chosen and nothing in the units grid.
  ASSERT_TRUE(rt::test::ClickGridCell(units_window.姓名表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  units_window.DeleteOperatorRow();
  EXPECT_TRUE(Column(units_window.单位表, 0).empty());
}

// The units window rewrites operators' unit texts (here: a deleted unit's pair is gone); the group
// on screen is read again even while the tree stands on an item with children, so a save
// afterwards never writes the old texts back.
TEST_F(RightsWindowTest, AfterTheUnitsWindowTheGroupOnScreenIsReadAgainWhateverTheTreeShows) {
  MakeUnits();
  std::vector<RightsRow> all = RightsRowsForMode(21);
  for (RightsRow& row : all) row.granted = true;
  ASSERT_EQ(SaveOperatorGroup(context, "管理员", {{"yyy", "123", "", "分店!1002"}}, all, 21).outcome,
            GroupSaveOutcome::kSaved);
  {
    // 营业员\早班 added in the group editor and saved there.
    CommonClassWindow& editor = GroupEditorWithANewGroup();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    editor.SaveParameterTree();
    editor.form.Destroy();
    window.form.Destroy();
  }
  admin.unit_windows.open_accounting_units = [this](rt::HWND) {
    rt::TableFile operators;
    EXPECT_TRUE(Open(operators, "tzrb\\pswd.edb") && operators.First() && operators.Write(kUnitsField, ""));
    return true;
  };
  RightsWindow units_window{system, admin, 21};
  ASSERT_TRUE(units_window.Create());
  units_window.form.Show();
  ASSERT_EQ(units_window.CurrentGroup(), "管理员");
  units_window.一级分类框.SetSelection(1);
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(units_window.一级分类框.HasChildren(1));
  ASSERT_EQ(units_window.CurrentGroup(), "管理员");
  units_window.OpenUnitsWindow();
  AnswerBox();
  units_window.Save();
  EXPECT_EQ(said, std::vector<std::string>{"添加成功"});
  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "管理员", stored));
  EXPECT_EQ(stored.units, "");
  EXPECT_TRUE(VerifyOperatorPassword(stored, "yyy", "123"));
}

}  // namespace

// The unit pairs the window holds are checked at its save against the unit list as it is then: a
// unit 核算单位设置 deleted meanwhile refuses the save, naming it, and the way forward (its row
// deleted in 单位表) saves; a unit renamed meanwhile is stored under its new name.
TEST_F(RightsWindowTest, AUnitDeletedOrRenamedWhileTheWindowHoldsItsPairIsNotSavedBack) {
  MakeUnits();
  admin.unit_windows.open_unit_import = [](AccountableUnitsTarget& target, rt::HWND) {
    ImportTickedUnits({{"分店", "1002", true}, {"三店", "1003", true}}, target);
  };
  RightsWindow units_window{system, admin, 21};
  ASSERT_TRUE(units_window.Create());
  units_window.form.Show();
  ASSERT_EQ(units_window.CurrentGroup(), "管理员");
  ASSERT_TRUE(rt::test::ClickGridCell(units_window.姓名表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  units_window.ImportUnits();
  ASSERT_EQ(Column(units_window.单位表, 0), (std::vector<std::string>{"分店", "三店"}));
  // Elsewhere, while the pairs wait unsaved: 三店 deleted, 分店 renamed.
  ASSERT_TRUE(tarvin::DeleteUnit(admin, "1003").done);
  ASSERT_TRUE(ChangeUnit(admin, {"1002", "分店", "", "", ""}, {"1002", "新分店", "", "", ""}).done);
  AnswerBox();
  units_window.Save();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0],
            "操作员“yyy”的核算单位“三店”已不存在，不能保存\n"
            "请在单位表中删除该单位，或用“导入单位”重新选择后再保存");
  OperatorGroupRecord stored;
  ASSERT_TRUE(ReadGroupRecord(context, "管理员", stored));
  EXPECT_EQ(stored.units, "") << "nothing saved";
  rt::GridMoveCursor(units_window.单位表.Grid(), 2, 0);
  units_window.DeleteUnit();
  AnswerBox();
  units_window.Save();
  EXPECT_EQ(said.back(), "添加成功");
  ASSERT_TRUE(ReadGroupRecord(context, "管理员", stored));
  EXPECT_EQ(stored.units, "新分店!1002");
}
