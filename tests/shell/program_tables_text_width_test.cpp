// Every Text field of every table the program declares takes a text of its width whole and refuses
// a longer one with the field and its width named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table_schema.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "shell/program_tables.h"
#include "support/temp_folder.h"

namespace {

// Builds a real table file for each registered schema and tries its Text fields at the declared
// width and one byte over. Widths count bytes of GBK text, where 王 takes two.
TEST(ProgramTablesTextWidth, EveryTextFieldHoldsItsWidthWholeAndRefusesMore) {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  ASSERT_FALSE(registry.Tables().empty());
  testing_support::TempFolder folder;
  int fields_seen = 0;
  for (const tarvin::TableSchema& schema : registry.Tables()) {
    SCOPED_TRACE(rt::GbkToUtf8(schema.path));
    const std::string path = folder.File("t.edb");
    ASSERT_TRUE(rt::CreateTable(path, schema.fields)) << rt::GbkToUtf8(rt::TableLastError());
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    int written = 0;
    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
      const rt::FieldDesc& field = schema.fields[i];
      if (field.type != rt::FieldType::Text) continue;
      ++fields_seen;
      SCOPED_TRACE(rt::GbkToUtf8(field.name));
      // A full row in which the field under test is the one value set; the others stay default
      // values.
      const auto row = [&](std::string text) {
        std::vector<rt::Value> values(schema.fields.size());
        values[i] = std::move(text);
        return values;
      };
      const std::size_t width = static_cast<std::size_t>(field.length);
      // Width 10 gives ten 'a' and five 王; an odd width cannot be filled exactly by two-byte
      // characters.
      std::vector<std::string> fit = {std::string(width, 'a')};
      if (width % 2 == 0) fit.push_back(rt::Repeat("王", width / 2));
      for (const std::string& text : fit) {
        EXPECT_TRUE(table.Append(row(text))) << rt::GbkToUtf8(rt::TableLastError());
        ++written;
        EXPECT_EQ(table.ReadText(field.name), text);
      }
      const std::string said = "“" + field.name + "”最多" + std::to_string(width) + "个字节";
      // Both are width + 1 bytes. At width 10 the second is nine 'a' and 王, so a cut at 10 would
      // split the character. The width must be at least 1, or width - 1 wraps around.
      for (const std::string& text : {std::string(width + 1, 'a'), std::string(width - 1, 'a') + "王"}) {
        EXPECT_FALSE(table.Append(row(text)));
        EXPECT_EQ(rt::TableLastError(), said) << rt::GbkToUtf8(rt::TableLastError());
      }
    }
    // written adds up over the table's Text fields, so the count is compared once, after the last
    // field.
    EXPECT_EQ(table.RecordCount(), written) << "a refused text wrote nothing";
  }
  // Fails if the loops found hardly any Text fields to check.
  EXPECT_GT(fields_seen, 100);
}

}  // namespace
