#pragma once
// A program folder with the personnel tables as the data set ships them, keyed with a table
// password of a test context, and the personnel module over it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/shared_context.h"
#include "core/table_schema.h"
#include "personnel/departments.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_entry.h"
#include "personnel/personnel_tables.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace personnel_test {

using Employee = std::vector<std::pair<std::string, std::string>>;

class PersonnelFixture : public ::testing::Test {
 protected:
  PersonnelFixture() {
    context.key_text = "test-key";
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData("表密码", context.key_text);
    tarvin::SetFolderValues(context, folder.path());
    // The roster's names are keys: its 修改 and 删除 go through the registry's holders.
    tarvin::RegisterPersonnelKeyHolders(context.key_holders);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterPersonnelTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    rt::CreateFolder(folder.File("lsk"));
  }

  std::string Password() const { return std::string(tarvin::TablePassword(context).View()); }

  // The card of an employee of these field texts, as the record editor reads it from its cells.
  static tarvin::CardRecord CardOf(const Employee& values) {
    tarvin::CardRecord card;
    for (const auto& [field, text] : values) {
      if (field == "部门") {
        card.department = text;
      } else if (field == "照片") {
        card.photo = text;
      } else {
        card.values.emplace_back(field, text);
      }
    }
    return card;
  }
  // An employee of these field texts, saved as the record editor's 保存 saves a card; the others
  // blank.
  void AddEmployee(const Employee& values) {
    std::string error;
    ASSERT_EQ(tarvin::SaveEmployeeAsNew(context, {module.RosterPath()}, CardOf(values), error),
              tarvin::RecordOutcome::kDone)
        << error;
  }
  // A record of a roster kept before numbers were checked, which may share its 档案编号: no window
  // writes one now, so it is appended as such a roster holds it.
  void AddUncheckedEmployee(const Employee& values) {
    rt::TableFile roster;
    ASSERT_TRUE(roster.Open(module.RosterPath(), Password())) << rt::TableLastError();
    ASSERT_TRUE(roster.AppendBlank());
    for (const auto& [field, text] : values) ASSERT_TRUE(roster.Write(field, text)) << field;
  }

  // Departments saved as the department window's 保存 saves its tree: each title at its level (1
  // the top), in list order.
  void SaveDepartmentTree(const std::vector<std::pair<std::string, int>>& items) {
    rt::Form holder;
    rt::TreeBox tree;
    ASSERT_TRUE(holder.Create("部门", "部门") && tree.Create(holder.Handle(), "树型框1", 0, 0, 200, 300));
    std::vector<int> parents = {-1};
    for (const auto& [title, level] : items) {
      parents.resize(static_cast<std::size_t>(level));
      parents.push_back(tree.AddItem(parents[static_cast<std::size_t>(level) - 1], title));
    }
    std::string error;
    ASSERT_TRUE(tarvin::SaveDepartments({module.DepartmentsPath(), module.RosterPath(),
                                         module.ScratchFile("cmfl.dat"), module.ScratchFile("lssj.edb")},
                                        Password(), tree, {}, error))
        << error;
  }

  // The texts of one field, record by record.
  std::vector<std::string> Column(const std::string& path, const std::string& field) const {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, Password())) << rt::TableLastError();
    std::vector<std::string> texts;
    for (bool more = table.First(); more; more = table.Next()) texts.push_back(table.ReadText(field));
    return texts;
  }

  std::vector<std::string> FieldNames(const std::string& path) const {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, Password())) << rt::TableLastError();
    std::vector<std::string> names;
    for (const rt::FieldDesc& field : table.Fields()) names.push_back(field.name);
    return names;
  }

  testing_support::TempProgramFolder folder;
  tarvin::SharedContext context;
  tarvin::PersonnelModule module{context};
};

// The same with a form holding a tree box, for the tree windows' saves.
class PersonnelTreeFixture : public PersonnelFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Create("测试", "测试"));
    ASSERT_TRUE(tree.Create(form.Handle(), "树型框1", 0, 0, 200, 300));
  }
  rt::Form form;
  rt::TreeBox tree;
};

}  // namespace personnel_test
