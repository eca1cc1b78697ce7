// A card layout file lost or unreadable is a failure said, with a way forward through the windows:
// the record editor binds no cell and refuses 保存 and 修改 naming the file, 人事栏目设计 stops naming
// it, and the refusal and the card designer offer to write the pair again, after which all of them work.
#include <gtest/gtest.h>

#include <memory>

#include "personnel/card_layout.h"
#include "personnel/record_editor.h"
#include "personnel/roster_scheme.h"
#include "personnel/roster_window_fixture.h"
#include "personnel/setting_windows/card_designer_window.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/gbk.h"

namespace {

using tarvin::RecordEditorWindow;
using tarvin::RosterWindow;

class LostCardTest : public personnel_test::RosterWindowFixture {
 protected:
  std::string CardPath(std::string_view name) const {
    return rt::JoinPath(module.Context().personnel_folder, name);
  }
  // The designer opened as the roster's 设置卡片 opens it, its question answered and its notice seen.
  void OpenDesigner(RosterWindow& roster, int boxes) {
    Answer(boxes);
    auto designer = std::make_unique<tarvin::CardDesignerWindow>(personnel_ui, module);
    ASSERT_TRUE(designer->Create(roster.Handle()));
    designer->form.Show();
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(rt::GridRowCount(designer->Card()), 42);
  }
  bool RedesignRoster(std::string& error) {
    tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(module.SettingsFile());
    return module.RebuildRoster(scheme, error);
  }
  // 张三's card in the record editor, opened from the roster once the reference card is lost.
  RecordEditorWindow& EditorWithoutReference() {
    AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}});
    RosterWindow& roster = OpenRoster();
    EXPECT_TRUE(rt::RemoveFile(CardPath(tarvin::kReferenceCardFile)));
    roster.RosterCommand(2);
    roster.SelectRow(0);
    return *roster.Editor();
  }
  // After the pair is written again: the card binds its 姓名 cell, 修改 stores a new name and
  // 人事栏目设计 rebuilds the roster.
  void ExpectTheCardWorksAgain(RecordEditorWindow& editor) {
    EXPECT_EQ(editor.CardUnread(), "");
    const tarvin::CardField name = editor.FieldCell("姓名");
    ASSERT_GE(name.row, 0);
    EXPECT_EQ(name.code, 10);
    EXPECT_EQ(rt::GridCellText(editor.表格1.Grid(), name.row, name.column), "张三");
    EXPECT_FALSE(rt::GridCellReadOnly(editor.表格1.Grid(), name.row, name.column));
    rt::GridSetCellText(editor.表格1.Grid(), name.row, name.column, "张三丰");
    Answer();
    editor.SaveCardChanges();
    EXPECT_EQ(BoxTexts().back(), "修改完成！");
    EXPECT_EQ(Column(module.RosterPath(), "姓名"), std::vector<std::string>{"张三丰"});
    std::string error;
    EXPECT_TRUE(RedesignRoster(error)) << error;
  }
};

TEST_F(LostCardTest, ALostReferenceCardIsRefusedUntilTheDesignerWritesThePairAgain) {
  AddEmployee({{"档案编号", "10001"}, {"姓名", "张三"}});
  RosterWindow& roster = OpenRoster();  // writes the default pair
  ASSERT_TRUE(rt::RemoveFile(CardPath(tarvin::kReferenceCardFile)));
  roster.RosterCommand(2);
  RecordEditorWindow& editor = *roster.Editor();
  roster.SelectRow(0);
  const std::string refusal = "无法读取 rsk\\czy.grd（文件不存在），登记卡不能保存\n要重新生成登记卡文件吗？";
  EXPECT_EQ(editor.CardUnread(), "无法读取 rsk\\czy.grd（文件不存在）");
  // No cell is bound: the card takes no typing, and neither save stores a card of nothing.
  const rt::GridHandle card = editor.表格1.Grid();
  for (int r = 0; r < rt::GridRowCount(card); ++r)
    for (int c = 0; c < rt::GridColumnCount(card); ++c) {
      const rt::GridBlock block = rt::GridMergedRange(card, r, c);
      if (block.top < 0 || (block.top == r && block.left == c))
        EXPECT_TRUE(rt::GridCellReadOnly(card, r, c)) << r << "," << c;
    }
  // Each refusal offers the way forward; declined, nothing is written.
  Answer(1, false);
  editor.SaveCardChanges();
  editor.NewCard();
  Answer(1, false);
  editor.SaveCardAsNew();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{refusal, refusal}));
  EXPECT_FALSE(rt::FileExists(CardPath(tarvin::kReferenceCardFile)));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), std::vector<std::string>{"张三"});
  std::string error;
  EXPECT_FALSE(RedesignRoster(error));
  EXPECT_NE(error.find("czy.grd"), std::string::npos) << error;

  // The way forward: the designer writes the reference again from the stored card.
  OpenDesigner(roster, 2);
  EXPECT_EQ(BoxTexts()[2], "无法读取 rsk\\czy.grd（文件不存在），登记卡没有载入\n要重新生成登记卡文件吗？");
  EXPECT_EQ(BoxTexts()[3], "登记卡文件已按现有的登记卡重新生成");
  EXPECT_TRUE(rt::FileExists(CardPath(tarvin::kReferenceCardFile)));
  editor.LoadCardRecord();  // as the roster's row event reloads it
  ExpectTheCardWorksAgain(editor);
  EXPECT_TRUE(surprises.empty());
}

// A card that does not load (damaged) is written again from the default, with its reference.
TEST_F(LostCardTest, ADamagedCardIsWrittenAgainFromTheDefault) {
  RosterWindow& roster = OpenRoster();
  ASSERT_TRUE(rt::WriteFileBytes(CardPath(tarvin::kCardFile), "not a card"));
  OpenDesigner(roster, 2);
  EXPECT_EQ(BoxTexts().back(), "登记卡文件已按默认登记卡重新生成");
  const tarvin::ScratchCards stored;
  ASSERT_TRUE(rt::GridLoadFile(stored.card, CardPath(tarvin::kCardFile)));
  ASSERT_TRUE(rt::GridLoadFile(stored.reference, CardPath(tarvin::kReferenceCardFile)));
  EXPECT_EQ(tarvin::CardFields(stored.card, stored.reference).size(), 30u);
  std::string error;
  EXPECT_TRUE(RedesignRoster(error)) << error;
  EXPECT_TRUE(surprises.empty());
}

// The roster's own path: the record editor's refusal offers to write the pair again, and once it is
// written the card binds, 修改 stores what is typed and 人事栏目设计 works again.
TEST_F(LostCardTest, TheEditorsRefusalWritesTheLostPairAgainFromTheRoster) {
  RecordEditorWindow& editor = EditorWithoutReference();
  ASSERT_NE(editor.CardUnread(), "");
  Answer(2);
  editor.SaveCardChanges();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "无法读取 rsk\\czy.grd（文件不存在），登记卡不能保存\n要重新生成登记卡文件吗？",
                            "登记卡文件已按现有的登记卡重新生成"}));
  EXPECT_TRUE(rt::FileExists(CardPath(tarvin::kReferenceCardFile)));
  // The card is laid out anew with the shown record in it, without the roster's row event.
  ExpectTheCardWorksAgain(editor);

  // A new card over a lost pair likewise: written again from the default when the card is damaged.
  ASSERT_TRUE(rt::WriteFileBytes(CardPath(tarvin::kCardFile), "not a card"));
  editor.NewCard();
  Answer(2);
  editor.SaveCardAsNew();
  EXPECT_EQ(BoxTexts().back(), "登记卡文件已按默认登记卡重新生成");
  EXPECT_EQ(editor.CardUnread(), "");
  EXPECT_FALSE(editor.LoadedNumber().has_value());
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), std::vector<std::string>{"张三丰"});
  std::string error;
  EXPECT_TRUE(RedesignRoster(error)) << error;
  EXPECT_TRUE(surprises.empty());
}

// The reference takes its cells' types from the roster's fields: a roster that cannot be read is said
// with its file and why, and the pair is not written from no fields (every cell would take no typing).
TEST_F(LostCardTest, AnUnreadRosterIsSaidAndThePairIsNotWrittenFromNoFields) {
  RecordEditorWindow& editor = EditorWithoutReference();
  ASSERT_NE(editor.CardUnread(), "");
  std::string intact, card;
  ASSERT_TRUE(rt::ReadFileBytes(module.RosterPath(), intact));
  ASSERT_TRUE(rt::ReadFileBytes(CardPath(tarvin::kCardFile), card));
  const struct {
    const char* what;
    std::string roster;  // what stands in the roster's place; none: the file is missing
    std::string reason;  // the engine's, when known
  } cases[] = {{"cut in half", intact.substr(0, intact.size() / 2), ""}, {"missing", "", "表文件不存在"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.roster.empty()) {
      ASSERT_TRUE(rt::RemoveFile(module.RosterPath()));
    } else {
      ASSERT_TRUE(rt::WriteFileBytes(module.RosterPath(), c.roster));
    }
    const std::size_t seen = BoxTexts().size();
    Answer(2);
    editor.SaveCardChanges();
    ASSERT_EQ(BoxTexts().size(), seen + 2);
    const std::string said = BoxTexts().back();
    EXPECT_TRUE(said.starts_with("无法读取 rsk\\hmc.edb（") && said.ends_with("），登记卡文件没有重新生成"))
        << rt::GbkToUtf8(said);
    if (!c.reason.empty()) EXPECT_NE(said.find(c.reason), std::string::npos) << rt::GbkToUtf8(said);
    EXPECT_FALSE(rt::FileExists(CardPath(tarvin::kReferenceCardFile)));
    std::string now;
    ASSERT_TRUE(rt::ReadFileBytes(CardPath(tarvin::kCardFile), now));
    EXPECT_TRUE(now == card) << "the card design was written";
    EXPECT_NE(editor.CardUnread(), "");
  }
  ASSERT_TRUE(rt::WriteFileBytes(module.RosterPath(), intact));
  EXPECT_EQ(Column(module.RosterPath(), "姓名"), std::vector<std::string>{"张三"});
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
