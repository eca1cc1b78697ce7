/*
 * Lays down a small data set and reads it back as a map from path to text. A test takes the map
 * before and after a whole-data operation and compares the two. SetUp writes through WriteTable,
 * and DataState reads the tables through TableValue, so both must agree on which field holds the
 * value.
 */
#include "whole_data_fixture.h"

#include "admin/data_folders.h"
#include "core/settings_file.h"
#include "goods/goods_record.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"
#include "support/library_boxes.h"
#include "ui/core/ui_message_box.h"

namespace admin_test {

void WholeDataTest::SetUp() {
  system.Start();
  admin.UseUi(system);
  // Each value carries its own path, as 现在的dzk\dz.edb does in dzk\dz.edb, so one table standing in
  // another's place shows.
  for (const char* table :
       {"hsk\\pz.edb", "spk\\spkc.edb", "dzk\\dz.edb", "xsk\\aspltt.edb", "tzrb\\pswd.edb"})
    WriteTable(table, std::string("现在的") + table);
  folder.Write("gzk\\旧工资", "a loose payroll file");
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(),
                                    "备份目录", "备注", "现在的设置"));
}

void WholeDataTest::WriteTable(const std::string& path, const std::string& value) {
  ASSERT_TRUE(rt::CreateFolder(rt::FolderPart(folder.File(path))));
  // The goods table is the shop's, with the fields a restore asks of it; the value stands first.
  const std::vector<rt::FieldDesc> fields = rt::EndsWith(path, "spkc.edb")
                                                ? tarvin::BuildGoodsFieldList()
                                                : std::vector<rt::FieldDesc>{{"值", rt::FieldType::Text, 40}};
  ASSERT_TRUE(rt::CreateTable(folder.File(path), fields));
  rt::TableFile table;
  ASSERT_TRUE(table.Open(folder.File(path), ""));
  // One value for each field of the list; in the goods table those after the first stay default.
  std::vector<rt::Value> values(fields.size());
  values.front() = value;
  ASSERT_TRUE(table.Append(values));
  ASSERT_TRUE(table.ChangePassword(tarvin::TablePassword(context).View()));
}

std::string WholeDataTest::TableValue(const std::string& path) {
  rt::TableFile table;
  // An unreadable table and an emptied one get different markers, so neither passes for the value
  // written.
  if (!Open(table, path)) return "<unreadable>";
  return table.First() ? table.ReadText(1) : "<empty>";
}

std::map<std::string, std::string> WholeDataTest::DataState() {
  std::map<std::string, std::string> state;
  std::vector<std::string> folders(std::begin(tarvin::kTransferredFolders),
                                   std::end(tarvin::kTransferredFolders));
  for (const std::string& name : folders) {
    for (const std::string& file : FilesBelow(folder.File(name))) {
      const std::string path = name + "\\" + file;
      // Only the first record's first field stands for a table; other files count with their whole
      // content.
      state[path] = rt::EndsWith(path, ".edb") ? TableValue(path) : folder.Read(path);
    }
  }
  // The settings file lies directly in the program folder, outside the folders walked above, so
  // the one entry SetUp wrote is added here.
  state["tzrb.ini"] = tarvin::ReadIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(),
                                           "备份目录", "备注");
  return state;
}

void WholeDataTest::ExpectBox(int answer) {
  testing_support::ExpectLibraryBox(script, system.Ui(), answer, {texts, icons, beeps_seen});
}

}  // namespace admin_test
