// Every composed field any table of the program declares is joined by the one routine: found in
// the program's own table list, each of its separators is refused in an item, named, and nothing is
// joined; items free of them join as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/composed_text.h"
#include "core/table_schema.h"
#include "runtime/text/field_declaration.h"
#include "runtime/text/gbk.h"
#include "shell/program_tables.h"

namespace {

TEST(ProgramTablesComposedFields, EveryDeclaredSeparatorIsRefusedByTheJoiningRoutine) {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  int composed = 0;
  for (const tarvin::TableSchema& schema : registry.Tables()) {
    for (const rt::FieldDesc& field : schema.fields) {
      const std::string_view separators = tarvin::FieldSeparators(schema.fields, field.name);
      if (separators.empty()) continue;
      ++composed;
      SCOPED_TRACE(rt::GbkToUtf8(schema.path + " " + field.name));
      const std::vector<std::string> characters = rt::SeparatorCharacters(separators);
      // "丨" ends in the byte of "|" and "淺" in that of "\": whole characters only.
      const std::vector<std::string> plain = {"张三", "\xD8\x7C", "\xDC\x5C"};
      for (const std::string& separator : characters) {
        SCOPED_TRACE(rt::GbkToUtf8(separator));
        ASSERT_EQ(rt::SeparatorHeld(separator, separators), separator)
            << "a separator is one whole character";
        EXPECT_EQ(tarvin::JoinItems(plain, separator, separators),
                  plain[0] + separator + plain[1] + separator + plain[2]);
        for (const std::string& joining : characters) {
          const std::string item = "甲" + separator + "乙";
          std::string refusal;
          EXPECT_EQ(tarvin::JoinItems({"张三", item}, joining, separators, &refusal), std::nullopt);
          EXPECT_EQ(refusal, tarvin::SeparatorRefusal(item, separator));
          EXPECT_EQ(tarvin::SeparatorFault(item, separators), refusal);
        }
      }
    }
  }
  EXPECT_GT(composed, 0);
}

}  // namespace
