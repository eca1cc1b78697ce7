#pragma once
// A program folder with the installation's keys, the shipped cspz.ini and the template data set
// ys made from the declared tables (with sample records where a test needs them), and the data
// tools' module on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/admin_entry.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"
#include "ui/instances/ui_instances.h"

namespace admin_test {

struct DataFolder {
  DataFolder();

  // Makes ys from the template unit's, the personnel and the payroll declarations, each table
  // with the records `extra` gives for its path (values in field order).
  void MakeTemplates(
      const std::vector<std::pair<std::string, std::vector<std::vector<rt::Value>>>>& extra = {});
  // Opens a table of the program folder ("hsk\pz.edb") with the table password.
  bool Open(rt::TableFile& table, const std::string& path);
  std::vector<std::vector<std::string>> Records(const std::string& path);

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  // The system windows' instance (started by the tests that use it) outlives the module, whose
  // windows keep posting to it until they go.
  tarvin::ui::SystemUi system;
  tarvin::AdminModule admin{context};
};

class AdminTest : public testing::Test, public DataFolder {};

// The files below `folder`, its sub-folders' included, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& folder);

}  // namespace admin_test
