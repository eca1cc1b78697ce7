#pragma once
// The commission settings as their windows save them, for the commission tests: the roster through
// the record editor's 保存, commission people through 提成人管理, ratios and associations through
// 业务附加管理 and sales-total bands through 按销售总额设置提成标准. Each window is made, typed
// into and saved as a person would; its one box is answered and must say the save was done.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commission/commission_entry.h"
#include "commission/settings/business_attachment_window.h"
#include "commission/settings/commission_people_window.h"
#include "commission/settings/sales_total_bands_window.h"
#include "core/sub_application_module.h"
#include "personnel/employee_records.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/win/testing/win_testing.h"

namespace commission_writers {

using TextRows = std::vector<std::vector<std::string>>;

// Runs `save`, whose one box must say `said`.
template <typename Save>
void ExpectSaid(rt::test::ModalScript& script, std::string_view said, Save save) {
  std::optional<std::string> text;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& l) -> std::optional<int> {
    text = l.text;
    return rt::kAnswerOk;
  });
  save();
  EXPECT_EQ(text.value_or("(no box)"), said);
}

// Employees saved as the record editor's 保存 saves a card, numbered on from the roster's records
// (00, 01 …).
inline void AddEmployees(const tarvin::SubApplicationModule& module, const std::vector<std::string>& names) {
  const std::string roster = rt::JoinPath(module.Context().personnel_folder, "hmc.edb");
  int count = 0;
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(roster, module.TablePassword().View())) << rt::TableLastError();
    count = table.RecordCount();
  }
  for (const std::string& name : names) {
    tarvin::CardRecord card;
    card.values = {{"档案编号", "0" + std::to_string(count++)}, {"姓名", name}};
    std::string error;
    ASSERT_EQ(tarvin::SaveEmployeeAsNew(module.Context(), {roster}, card, error),
              tarvin::RecordOutcome::kDone)
        << name << ": " << error;
  }
}

// 提成人管理: each name chosen in the roster list and added (with its scheme typed into its row
// when given), then 保存. The names must be on the roster.
struct Person {
  std::string name, scheme;
};
inline void AddCommissionPeople(tarvin::CommissionModule& module, rt::test::ModalScript& script,
                                const std::vector<Person>& people) {
  tarvin::CommissionPeopleWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.提成人表.Grid();
  for (const Person& person : people) {
    const int listed = window.列表框1.FindItem(person.name);
    ASSERT_GE(listed, 0) << person.name << ": the window picks people from the roster";
    window.列表框1.SetListIndex(listed);
    window.AddPerson();
    if (!person.scheme.empty()) rt::GridSetCellText(grid, rt::GridRowCount(grid) - 1, 1, person.scheme);
  }
  ExpectSaid(script, "保存成功！", [&] { window.SaveCommissionPeople(); });
}
// 提成人管理: every person deleted, then 保存.
inline void RemoveCommissionPeople(tarvin::CommissionModule& module, rt::test::ModalScript& script) {
  tarvin::CommissionPeopleWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.提成人表.Grid();
  while (rt::GridRowCount(grid) > 1) {
    rt::GridMoveCursor(grid, 1, 0);
    window.DeletePerson();
  }
  ExpectSaid(script, "保存成功！", [&] { window.SaveCommissionPeople(); });
}

// 业务附加管理's 比例表 saved with these rows ({类别, 起点, 最高, 降低主体, 分成比例}) over whatever
// fcbl.edb held: every band after the first deleted, the two rows that stay emptied, then the fixed
// row and the bands typed in their labels' order. 增加 labels each band by the grid's rows and never
// renumbers, so a band after a gap is reached by adding the ones between and deleting them; the
// first band is always there.
inline void SaveRatios(tarvin::CommissionModule& module, rt::test::ModalScript& script,
                       const TextRows& rows) {
  ASSERT_GE(rows.size(), 2u);
  ASSERT_EQ(rows[0][0], "固定比例");
  ASSERT_EQ(rows[1][0], "分段比例1");
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.比例表.Grid();
  while (rt::GridRowCount(grid) > 4) {
    rt::GridMoveCursor(grid, rt::GridRowCount(grid) - 1, 1);
    window.DeleteBand();
  }
  for (int row : {2, 3})
    for (int column = 1; column < 5; ++column)
      if (tarvin::AttachmentRatioCellEditable(row, column)) rt::GridSetCellText(grid, row, column, "");
  std::vector<std::string> labels;
  for (const auto& row : rows) labels.push_back(row[0]);
  const std::string last = labels.back();
  while (rt::GridCellText(grid, rt::GridRowCount(grid) - 1, 0) != last) {
    ASSERT_LT(rt::GridRowCount(grid), 40) << last << ": no band the window labels";
    window.AddBand();
  }
  for (int row = rt::GridRowCount(grid) - 1; row > 3; --row) {
    if (std::find(labels.begin(), labels.end(), rt::GridCellText(grid, row, 0)) != labels.end()) continue;
    rt::GridMoveCursor(grid, row, 1);
    window.DeleteBand();
  }
  ASSERT_EQ(rt::GridRowCount(grid), static_cast<int>(rows.size()) + 2);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + 2;
    ASSERT_EQ(rt::GridCellText(grid, row, 0), rows[r][0]);
    for (int column = 1; column < 5; ++column) {
      const std::string& typed = rows[r][static_cast<std::size_t>(column)];
      if (typed.empty()) continue;
      ASSERT_TRUE(tarvin::AttachmentRatioCellEditable(row, column))
          << rows[r][0] << " column " << column << ": a cell the window takes no typing in";
      rt::GridSetCellText(grid, row, column, typed);
    }
  }
  ExpectSaid(script, "保存成功！", [&] { window.SaveRatios(); });
}

// 业务附加管理's 关联表 saved with these associations ({附加对象名称, 相关提成人, 分成方式}) in place
// of what glyg.edb held: every row deleted, each association added with 增加 and its cells typed
// (a person from the list the window offers, a way 固定比例 or 分段比例), then 保存.
inline void SaveAssociations(tarvin::CommissionModule& module, rt::test::ModalScript& script,
                             const TextRows& rows) {
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  const std::vector<std::string>& offered = module.PeopleLists().commission_people;
  const rt::GridHandle grid = window.关联表.Grid();
  while (rt::GridRowCount(grid) > 1) {
    rt::GridMoveCursor(grid, 1, 0);
    window.DeleteAssociation();
  }
  for (const auto& typed : rows) {
    ASSERT_TRUE(typed[1].empty() || std::find(offered.begin(), offered.end(), typed[1]) != offered.end())
        << typed[1] << ": the person cell offers the commission people";
    ASSERT_TRUE(typed[2].empty() || typed[2] == "固定比例" || typed[2] == "分段比例") << typed[2];
    window.AddAssociation();
    const int row = rt::GridRowCount(grid) - 1;
    for (int column = 0; column < 3; ++column)
      rt::GridSetCellText(grid, row, column, typed[static_cast<std::size_t>(column)]);
  }
  ExpectSaid(script, "保存成功！", [&] { window.SaveAssociations(); });
}

// 按销售总额设置提成标准: each band added with 按钮2 and typed ({最低, 最高, 提成比例} as typed),
// then 按钮1.
inline void AddSalesTotalBands(const tarvin::SubApplicationModule& module, rt::test::ModalScript& script,
                               const TextRows& bands) {
  tarvin::SalesTotalBandsWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.总额提成高级表.Handle();
  for (const auto& band : bands) {
    window.AddRow();
    const int row = rt::GridRowCount(grid) - 1;
    for (int column = 0; column < 3; ++column)
      rt::GridSetCellText(grid, row, column, band[static_cast<std::size_t>(column)]);
  }
  ExpectSaid(script, "完成", [&] { window.SaveSalesTotalBands(); });
}

}  // namespace commission_writers
