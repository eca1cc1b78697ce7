// The row-identity sweep over the roster's lists: the whole roster and a query result, each with a
// roster kept before numbers were checked (the twins share their 档案编号, or both have none) and
// only 档案编号 and 性别 shown. 删除 of the roster, and 修改 and 删除 of the card opened from the row,
// act on the row's record; the first record of the number (a third person the query leaves out)
// stays as it was.
#include "support/row_identity_sweep.h"

#include <gtest/gtest.h>

#include "personnel/record_editor.h"
#include "personnel/roster_window.h"
#include "roster_window_fixture.h"

namespace {

using row_identity::Twin;

class RowIdentitySweepTest : public personnel_test::RosterWindowFixture {
 protected:
  // The roster afresh: 张三 (男) first, then the twins (女), all of `number`, shown with 档案编号 and
  // 性别 only; in `query` mode the roster asked for 性别 = 女 through its 查询 window.
  std::vector<Twin> Show(const std::string& number, bool query) {
    module.CloseRoster();
    {
      rt::TableFile roster;
      EXPECT_TRUE(roster.Open(module.RosterPath(), Password()));
      EXPECT_TRUE(roster.RemoveAll());
    }
    AddUncheckedEmployee({{"档案编号", number}, {"姓名", "张三"}, {"性别", "男"}});
    AddUncheckedEmployee({{"档案编号", number}, {"姓名", "张三丰"}, {"性别", "女"}});
    AddUncheckedEmployee({{"档案编号", number}, {"姓名", "张三英"}, {"性别", "女"}});
    roster_ = &OpenRoster();
    std::vector<bool> shown;
    for (const auto& column : module.RosterColumns())
      shown.push_back(!column.empty() && (column[0] == "档案编号" || column[0] == "性别"));
    EXPECT_TRUE(module.SaveColumnVisibility(shown));
    roster_->RefreshRoster();
    if (query) QueryThroughWindow(*roster_, "性别", "女");
    const std::vector<std::string> records = Stored();
    const int first = query ? 0 : 1;
    return {{first, records[1]}, {first + 1, records[2]}};
  }
  // The shown columns of a viewer row, from the table it shows.
  std::string Shown(int row) {
    rt::TableFile source;
    EXPECT_TRUE(source.Open(roster_->SourceTable(), Password()));
    EXPECT_TRUE(source.Goto(row + 1));
    std::string text;
    for (const auto& column : module.RosterColumns())
      if (column.size() > 2 && column[2] != "0") text += column[0] + "=" + source.ReadText(column[0]) + ";";
    return text;
  }
  std::vector<std::string> Stored() {
    rt::TableFile roster;
    EXPECT_TRUE(roster.Open(module.RosterPath(), Password()));
    std::vector<std::string> records;
    for (bool more = roster.First(); more; more = roster.Next()) {
      std::string text;
      for (const rt::FieldDesc& field : roster.Fields()) text += roster.ReadText(field.name) + "|";
      records.push_back(text);
    }
    return records;
  }
  // The card of the row opened by the roster's 修改.
  tarvin::RecordEditorWindow& EditRow(int row) {
    roster_->SelectRow(row);
    roster_->RosterCommand(2);
    EXPECT_NE(roster_->Editor(), nullptr);
    return *roster_->Editor();
  }
  void Type(tarvin::RecordEditorWindow& editor, const std::string& field, const std::string& text) {
    const tarvin::CardField cell = editor.FieldCell(field);
    ASSERT_GE(cell.row, 0) << field;
    rt::GridSetCellText(editor.表格1.Grid(), cell.row, cell.column, text);
  }
  row_identity::ListWindow Window(const std::string& number, bool query) {
    const std::string name = std::string(query ? "花名册 查询结果" : "花名册") +
                             (number.empty() ? "，档案编号皆空" : "，档案编号相同");
    return {name,
            [this, number, query] { return Show(number, query); },
            [this](int row) { return Shown(row); },
            [this] { return Stored(); },
            {{"删除",
              [this](int row) {
                roster_->SelectRow(row);
                Answer();
                roster_->RosterCommand(3);
              }},
             {"花名册编辑 修改",
              [this, number](int row) {
                tarvin::RecordEditorWindow& editor = EditRow(row);
                Type(editor, "身高", "165");
                // A card without a number is refused: she takes one.
                if (number.empty()) Type(editor, "档案编号", "10009");
                Answer();
                editor.SaveCardChanges();
              },
              true},
             {"花名册编辑 删除", [this](int row) {
                tarvin::RecordEditorWindow& editor = EditRow(row);
                Answer();
                editor.DeleteCardRecord();
              }}}};
  }

  tarvin::RosterWindow* roster_ = nullptr;
};

TEST_F(RowIdentitySweepTest, EveryRosterListActsOnTheRecordOfTheRowShown) {
  std::vector<row_identity::ListWindow> windows;
  for (const bool query : {false, true})
    for (const std::string number : {"10001", ""}) windows.push_back(Window(number, query));
  row_identity::Sweep(windows);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
