// The full check of a table: whole tables pass, and damage that opening lets through is found.
#include <gtest/gtest.h>

#include <random>

#include "line_table.h"
#include "raw_sql.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::TableFile;
using table_test::Day;
using table_test::Line;

// Every field of every record as text, or "unreadable" when the engine reports an error on the way.
std::vector<std::string> Contents(TableFile& t) {
  std::vector<std::string> out;
  const int n = t.RecordCount();
  int seen = 0;
  for (t.First(); !t.AtEnd(); t.Next()) {
    ++seen;
    std::string record = t.IsDeleted() ? "*" : " ";
    for (int f = 1; f <= t.FieldCount(); ++f) record += t.Read(f).ToText() + "|";
    out.push_back(record);
  }
  if (seen != n || t.Count() != n) out.push_back("unreadable");
  return out;
}

TEST(TableCheck, WholeTablesPass) {
  testing_support::TempFolder folder;
  for (const char* password : {"", "pw"}) {
    SCOPED_TRACE(password);
    const std::string path =
        table_test::MakeLineTable(folder, "spltw.edb", table_test::NumberedLines(400), password);
    TableFile t;
    ASSERT_TRUE(t.Open(path, password));
    ASSERT_TRUE(t.OpenIndex(folder.File("spltw.enx"), "单据号"));
    ASSERT_TRUE(t.Goto(7) && t.MarkDeleted() && t.Goto(9) && t.MarkDeleted() && t.Goto(11) &&
                t.MarkDeleted());
    ASSERT_TRUE(t.Recall(rt::TableFilter().Equals("单据号", "LS11")));
    ASSERT_TRUE(t.Purge());
    ASSERT_TRUE(t.Append({Day(2024, 3, 1), "LS999", std::string(20, 'x'), 1e300, -0.0, 12, true,
                          std::string(9000, 'm'), rt::Value::FromBytes(std::string(3, '\0'))}));
    ASSERT_FALSE(t.WriteAll({{"数量", std::numeric_limits<double>::quiet_NaN()}}))
        << "no figure that is no number";
    EXPECT_TRUE(t.Check()) << table_test::ErrorText();
  }
}

TEST(TableCheck, StoredValuesTheEngineNeverWritesAreDamage) {
  const std::vector<const char*> edits = {
      "UPDATE records SET c2 = x'4c5331323334353637383930' WHERE rid = 2",    // 12 bytes fit
      "UPDATE records SET c2 = x'4c533132333435363738393031' WHERE rid = 2",  // 13 do not
      "UPDATE records SET c4 = 'text' WHERE rid = 3",
      "UPDATE records SET c4 = 9e999 WHERE rid = 3",  // an infinite 数量
      "UPDATE records SET c6 = 1.5 WHERE rid = 4",
      "UPDATE records SET c6 = 4294967296 WHERE rid = 4",
      "UPDATE records SET c7 = 2 WHERE rid = 5",
      "UPDATE records SET c8 = 17 WHERE rid = 5",
      "UPDATE records SET c1 = NULL WHERE rid = 6",
      "UPDATE records SET del = 3 WHERE rid = 1",
      "DELETE FROM records WHERE rid = 20",
  };
  testing_support::TempFolder folder;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE(edits[i]);
    const std::string path = table_test::MakeLineTable(folder, "spltw.edb", table_test::NumberedLines(30));
    table_test::RunSql(path, edits[i]);
    TableFile t;
    ASSERT_TRUE(t.Open(path, "")) << "opening stays fast and does not look at every record";
    EXPECT_EQ(t.Check(), i == 0);
    if (i > 0) {
      EXPECT_EQ(rt::TableLastError().rfind("表文件已损坏", 0), 0u) << table_test::ErrorText();
    }
  }
}

// Random damage to plain tables (a fixed seed): bytes changed at random places, a page zeroed, the
// file cut at a page. Plain tables carry no checksums, so a changed byte inside a stored value
// reads as another value; everything else must be refused when opening or found by the check, and
// a table that passes reads every record, with at most one changed record per changed byte.
TEST(TableCheck, DamageThatPassesTheCheckIsOnlyInStoredValues) {
  testing_support::TempFolder folder;
  const std::string original_path =
      table_test::MakeLineTable(folder, "good.edb", table_test::NumberedLines(600));
  std::string original;
  ASSERT_TRUE(rt::ReadFileBytes(original_path, original));
  TableFile good;
  ASSERT_TRUE(good.Open(original_path, ""));
  const std::vector<std::string> expected = Contents(good);
  const std::size_t page = 4096;
  std::mt19937 random(11);
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int i = 0; i < 1200; ++i) {
    SCOPED_TRACE("damage " + std::to_string(i));
    std::string bytes = original;
    std::size_t flips = 0;
    switch (i % 3) {
      case 0:
        flips = 1 + below(4);
        for (std::size_t k = 0; k < flips; ++k)
          bytes[below(bytes.size())] ^= static_cast<char>(1 + below(255));
        break;
      case 1:
        bytes.replace(page * below(bytes.size() / page), page, page, '\0');
        break;
      case 2:
        bytes.resize(page * below(bytes.size() / page));
        break;
    }
    folder.Write("bad.edb", bytes);
    TableFile t;
    if (!t.Open(folder.File("bad.edb"), "") || !t.Check()) continue;
    ASSERT_GT(flips, 0u) << "a zeroed page or a cut file passed the check";
    const std::vector<std::string> read = Contents(t);
    ASSERT_EQ(read.size(), expected.size());
    std::size_t changed = 0;
    for (std::size_t r = 0; r < read.size(); ++r) changed += read[r] != expected[r];
    EXPECT_LE(changed, flips);
  }
}

}  // namespace
