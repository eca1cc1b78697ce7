// The engine's key indexes never change an answer: every lookup gives what an unindexed table
// gives, and the indexes are made, kept and checked as the engine makes them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "raw_sql.h"
#include "refused_writes.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/table/table_keys.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;
using rt::TableFile;
using rt::TableFilter;

const std::vector<rt::FieldDesc>& Fields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"商品编号", FieldType::Text, 8}, {"助记码", FieldType::Text, 6}, {"总条码", FieldType::Memo},
      {"年", FieldType::Integer},       {"月", FieldType::Integer},     {"号", FieldType::Double},
  };
  return fields;
}

// Texts from a few bytes, so prefixes share bytes: GBK characters whose trail byte equals a lead
// byte ("\x81\x81"), a trail byte equal to the next character's lead, 0xFF bytes and ASCII.
std::string RandomText(std::mt19937& random, int max_pieces) {
  static const char* const pieces[] = {"\x81\x81", "\x81\x40", "\xB0\xA1", "\xA1\x81", "\xFF",
                                       "\xFF\xFF", "A",        "a",        "0",        " "};
  std::string text;
  const int n = std::uniform_int_distribution<int>(0, max_pieces)(random);
  for (int i = 0; i < n; ++i) text += pieces[std::uniform_int_distribution<int>(0, 9)(random)];
  return text;
}

struct Row {
  std::string code, quick, barcode;
  int year, month;
  double number;
};

std::vector<Row> RandomRows(std::mt19937& random, int n) {
  std::vector<Row> rows;
  for (int i = 0; i < n; ++i) {
    rows.push_back({RandomText(random, 3), RandomText(random, 3), RandomText(random, 2),
                    std::uniform_int_distribution<int>(2023, 2024)(random),
                    std::uniform_int_distribution<int>(1, 3)(random),
                    static_cast<double>(std::uniform_int_distribution<int>(0, 50)(random))});
  }
  return rows;
}

void Fill(const std::string& path, const std::vector<Row>& rows, std::mt19937 random) {
  ASSERT_TRUE(rt::CreateTable(path, Fields()));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Begin());
  for (const Row& r : rows) ASSERT_TRUE(t.Append({r.code, r.quick, r.barcode, r.year, r.month, r.number}));
  ASSERT_TRUE(t.Commit());
  // Deleted records are still records every lookup meets.
  ASSERT_TRUE(t.Begin());
  for (int n = 1; n <= t.RecordCount(); ++n) {
    if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
      ASSERT_TRUE(t.Goto(n) && t.MarkDeleted());
    }
  }
  ASSERT_TRUE(t.Commit());
}

// Every record a filter accepts, as Find steps through them, and their count.
std::vector<int> Found(TableFile& t, const TableFilter& filter) {
  std::vector<int> out;
  for (bool f = t.First() && t.Find(filter); f; f = t.Next() && t.Find(filter))
    out.push_back(t.RecordNumber());
  out.push_back(t.Count(filter));
  return out;
}

bool HasIndex(const std::string& path, const std::string& name) {
  TableFile t;  // the file is read plain here
  std::string bytes;
  EXPECT_TRUE(rt::ReadFileBytes(path, bytes));
  return bytes.find("CREATE INDEX " + name + " ON") != std::string::npos;
}

class KeyIndexOracle : public ::testing::TestWithParam<int> {};

TEST_P(KeyIndexOracle, IndexedAndUnindexedTablesGiveTheSameAnswers) {
  testing_support::TempFolder folder;
  std::mt19937 random(static_cast<unsigned>(GetParam()));
  const std::vector<Row> rows = RandomRows(random, 400);
  const std::string indexed = folder.File("indexed.edb");
  const std::string plain = folder.File("plain.edb");
  Fill(indexed, rows, random);
  {
    const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
    Fill(plain, rows, random);
    rt::SetIndexedKeys(keys);
  }
  ASSERT_TRUE(HasIndex(indexed, "ix_c1"));
  ASSERT_TRUE(HasIndex(indexed, "ix_c4_c5"));
  ASSERT_FALSE(HasIndex(plain, "ix_c1"));
  TableFile a;
  TableFile b;
  ASSERT_TRUE(a.Open(indexed, ""));
  {
    const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
    ASSERT_TRUE(b.Open(plain, ""));
    rt::SetIndexedKeys(keys);
  }
  for (int i = 0; i < 60; ++i) {
    const Row& probe = rows[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 399)(random))];
    const std::string prefix = RandomText(random, 2);
    const std::vector<TableFilter> filters = {
        TableFilter().Equals("商品编号", probe.code),
        TableFilter().Equals("商品编号", RandomText(random, 3)),
        TableFilter().Equals("总条码", probe.barcode),
        TableFilter().StartsWith("助记码", prefix),
        TableFilter().StartsWith("商品编号", probe.code.substr(0, probe.code.size() / 2 + 1)),
        TableFilter().StartsWith("商品编号", prefix).Equals("年", probe.year),
        TableFilter().Equals("年", probe.year).Equals("月", probe.month),
    };
    for (std::size_t f = 0; f < filters.size(); ++f) {
      SCOPED_TRACE("filter " + std::to_string(f) + " prefix bytes " + std::to_string(prefix.size()));
      EXPECT_EQ(Found(a, filters[f]), Found(b, filters[f]));
    }
    const TableFilter month = TableFilter().Equals("年", probe.year).Equals("月", probe.month);
    EXPECT_EQ(a.Max("号", month), b.Max("号", month));
    std::vector<int> listed_a;
    std::vector<int> listed_b;
    const auto list_into = [](std::vector<int>& out) {
      return [&out](const TableFile& t) {
        out.push_back(t.RecordNumber());
        return true;
      };
    };
    EXPECT_EQ(a.Count({TableFilter().StartsWith("助记码", prefix), list_into(listed_a)}),
              b.Count({TableFilter().StartsWith("助记码", prefix), list_into(listed_b)}));
    EXPECT_EQ(listed_a, listed_b);
  }
}

// The listed fields of every record a filter accepts, read as the cursor reads them.
std::vector<rt::FieldRow> CursorRows(TableFile& t, const TableFilter& filter,
                                     const std::vector<std::string>& fields) {
  std::vector<rt::FieldRow> rows;
  for (bool f = t.First() && t.Find(filter); f; f = t.Next() && t.Find(filter)) {
    rt::FieldRow& row = rows.emplace_back();
    row.record = t.RecordNumber();
    for (const std::string& field : fields) row.values.push_back(t.Read(field));
  }
  return rows;
}

TEST_P(KeyIndexOracle, OnePassReadsGiveWhatTheCursorReadsOfEachRecord) {
  testing_support::TempFolder folder;
  std::mt19937 random(static_cast<unsigned>(GetParam()));
  const std::vector<Row> rows = RandomRows(random, 400);
  const std::string path = folder.File("indexed.edb");
  Fill(path, rows, random);
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  const std::vector<std::vector<std::string>> field_lists = {
      {"商品编号", "号", "总条码", "年", "助记码"}, {"月"}, {}};
  for (int i = 0; i < 25; ++i) {
    const Row& probe = rows[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 399)(random))];
    const std::string prefix = RandomText(random, 2);
    std::vector<TableFilter> filters = {
        TableFilter().StartsWith("助记码", prefix),
        TableFilter().StartsWith("助记码", probe.quick),
        TableFilter().StartsWith("商品编号", prefix).Equals("年", probe.year),
        TableFilter().Equals("商品编号", probe.code),
    };
    if (i == 0) filters.emplace_back();  // every record
    for (std::size_t f = 0; f < filters.size(); ++f) {
      for (const std::vector<std::string>& fields : field_lists) {
        SCOPED_TRACE("filter " + std::to_string(f) + " fields " + std::to_string(fields.size()));
        ASSERT_TRUE(t.Goto(7));
        const std::optional<std::vector<rt::FieldRow>> read = t.ReadFields(fields, filters[f]);
        ASSERT_TRUE(read.has_value()) << rt::GbkToUtf8(rt::TableLastError());
        EXPECT_EQ(t.RecordNumber(), 7);
        EXPECT_EQ(*read, CursorRows(t, filters[f], fields));
      }
    }
  }
  EXPECT_FALSE(t.ReadFields({"号", "无此字段"}).has_value());
  EXPECT_FALSE(t.ReadFields({"号"}, {TableFilter(), [](const TableFile&) { return true; }}).has_value());
}

// A purge that moves tens of thousands of records takes them out and back instead of renumbering
// them in place: the records, their order and numbers, the cursor, every index and the schema
// come out as a purge of a few records leaves them, and inside a change a rollback undoes it.
TEST(KeyIndex, ALargePurgeKeepsOrderNumbersCursorAndIndexes) {
  testing_support::TempFolder folder;
  std::mt19937 random(7);
  const std::vector<Row> rows = RandomRows(random, 30000);
  const std::string path = folder.File("lines.edb");
  Fill(path, rows, random);
  const std::vector<std::string> fields = {"商品编号", "助记码", "总条码", "年", "月", "号"};
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  // Only a few records go near the start, so nearly every record moves.
  ASSERT_TRUE(t.Recall(TableFilter()));
  for (int n : {3, 4, 900, 17000, 29999}) ASSERT_TRUE(t.Goto(n) && t.MarkDeleted());
  const std::optional<std::vector<rt::FieldRow>> before = t.ReadFields(fields);
  ASSERT_TRUE(before.has_value());
  std::vector<std::vector<rt::Value>> expected;
  for (const rt::FieldRow& row : *before)
    if (row.record != 3 && row.record != 4 && row.record != 900 && row.record != 17000 && row.record != 29999)
      expected.push_back(row.values);

  // Inside a change, the purge is undone with the change.
  std::string bytes_before;
  t.Close();
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes_before));
  {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{path, ""}}));
    ASSERT_TRUE(change.Table(path).Purge()) << rt::GbkToUtf8(rt::TableLastError());
    EXPECT_EQ(change.Table(path).RecordCount(), 29995);
    ASSERT_TRUE(change.Rollback());
  }
  std::string bytes_after;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes_after));
  EXPECT_TRUE(bytes_after == bytes_before);

  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Goto(20000));
  const std::string on = t.ReadText("商品编号");
  ASSERT_TRUE(t.Purge()) << rt::GbkToUtf8(rt::TableLastError());
  EXPECT_EQ(t.RecordCount(), 29995);
  EXPECT_EQ(t.RecordNumber(), 19996);  // four records before it went
  EXPECT_EQ(t.ReadText("商品编号"), on);
  const std::optional<std::vector<rt::FieldRow>> after = t.ReadFields(fields);
  ASSERT_TRUE(after.has_value());
  ASSERT_EQ(after->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ((*after)[i].record, static_cast<int>(i) + 1);
    ASSERT_EQ((*after)[i].values, expected[i]) << i;
  }
  EXPECT_TRUE(t.Check()) << rt::GbkToUtf8(rt::TableLastError());
  EXPECT_TRUE(HasIndex(path, "ix_c1"));
  EXPECT_TRUE(HasIndex(path, "ix_c4_c5"));
  // Indexed lookups find what a scan of the expected records finds, at the new numbers.
  for (int i = 0; i < 20; ++i) {
    const std::size_t k = std::uniform_int_distribution<std::size_t>(0, expected.size() - 1)(random);
    const std::string code = expected[k][0].ToText();
    std::vector<int> scanned;
    for (std::size_t j = 0; j < expected.size(); ++j)
      if (expected[j][0].ToText() == code) scanned.push_back(static_cast<int>(j) + 1);
    scanned.push_back(static_cast<int>(scanned.size()));
    EXPECT_EQ(Found(t, TableFilter().Equals("商品编号", code)), scanned);
  }
  t.Close();
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.RecordCount(), 29995);
  ASSERT_TRUE(t.Append({"新", "", "", 2025, 1, 1}));
  EXPECT_EQ(t.RecordNumber(), 29996);
}

// Inside a change, a purge of one table goes through while another table of the change is being
// read (its cursor holds a statement of the shared connection), rebuilt or renumbered in place.
TEST(KeyIndex, APurgeInAChangeGoesThroughWhileAnotherTableIsRead) {
  for (const int size : {25000, 60}) {
    SCOPED_TRACE(size);
    testing_support::TempFolder folder;
    std::mt19937 random(11);
    const std::string lines = folder.File("lines.edb");
    const std::string other = folder.File("other.edb");
    Fill(lines, RandomRows(random, size), random);
    Fill(other, RandomRows(random, 50), random);
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{lines, ""}, {other, ""}}));
    TableFile& reading = change.Table(other);
    ASSERT_TRUE(reading.First());
    const std::string first_code = reading.ReadText("商品编号");
    ASSERT_TRUE(reading.Next());
    TableFile& purged = change.Table(lines);
    ASSERT_TRUE(purged.Recall(TableFilter()));
    ASSERT_TRUE(purged.Goto(2) && purged.MarkDeleted());
    ASSERT_TRUE(purged.Purge()) << rt::GbkToUtf8(rt::TableLastError());
    EXPECT_EQ(purged.RecordCount(), size - 1);
    EXPECT_EQ(reading.RecordNumber(), 2);
    ASSERT_TRUE(reading.First());
    EXPECT_EQ(reading.ReadText("商品编号"), first_code);
    ASSERT_TRUE(change.Commit()) << rt::GbkToUtf8(rt::TableLastError());
    TableFile reopened;
    ASSERT_TRUE(reopened.Open(lines, ""));
    EXPECT_EQ(reopened.RecordCount(), size - 1);
    EXPECT_TRUE(reopened.Check()) << rt::GbkToUtf8(rt::TableLastError());
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyIndexOracle, ::testing::Values(1, 2, 3, 4));

TEST(KeyIndex, AnOlderTableGetsItsIndexesOnceWhenOpenedAndKeepsThemInStep) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("spkc.edb");
  {
    const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
    ASSERT_TRUE(rt::CreateTable(path, Fields()));
    rt::SetIndexedKeys(keys);
  }
  ASSERT_FALSE(HasIndex(path, "ix_c1"));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_TRUE(HasIndex(path, "ix_c1"));
  EXPECT_TRUE(HasIndex(path, "ix_c2"));
  EXPECT_TRUE(HasIndex(path, "ix_c3"));
  EXPECT_TRUE(HasIndex(path, "ix_c4_c5"));
  ASSERT_TRUE(t.Append({"A1", "q", "", 2024, 1, 7}));
  ASSERT_TRUE(t.Append({"B2", "qq", "", 2024, 1, 9}));
  ASSERT_TRUE(t.Goto(1) && t.Write("商品编号", rt::Value("C3")));
  EXPECT_EQ(t.Count(TableFilter().Equals("商品编号", "A1")), 0);
  EXPECT_EQ(t.Count(TableFilter().Equals("商品编号", "C3")), 1);
  EXPECT_EQ(t.Max("号", TableFilter().Equals("年", 2024).Equals("月", 1)), 9);
  ASSERT_TRUE(t.Goto(1) && t.MarkDeleted() && t.Purge());
  EXPECT_TRUE(t.First() && t.Find(TableFilter().Equals("商品编号", "B2")));
  EXPECT_EQ(t.RecordNumber(), 1);
  EXPECT_TRUE(t.Check()) << rt::GbkToUtf8(rt::TableLastError());
}

// A scratch table filled in bulk goes without the key indexes, and stays so: its opens, a re-key and
// a purge make none, while its lookups still give the right records.
TEST(KeyIndex, ACopyMadeWithoutKeyIndexesNeverGetsThem) {
  testing_support::TempFolder folder;
  const std::string source = folder.File("spkc.edb");
  ASSERT_TRUE(rt::CreateTable(source, Fields()));
  {
    TableFile t;
    ASSERT_TRUE(t.Open(source, ""));
    ASSERT_TRUE(t.Append({"A1", "q", "", 2024, 1, 7}));
    ASSERT_TRUE(t.Append({"B2", "qq", "", 2024, 1, 9}));
    ASSERT_TRUE(t.CreateEmptyCopy(folder.File("with.edb")));
    ASSERT_TRUE(t.CreateEmptyCopy(folder.File("scratch.edb"), "", TableFile::KeyIndexes::kNone));
    ASSERT_TRUE(t.CopyTo(folder.File("copied.edb"), TableFilter().Equals("商品编号", "B2"), {}, "",
                         TableFile::KeyIndexes::kNone));
  }
  EXPECT_TRUE(HasIndex(folder.File("with.edb"), "ix_c1"));
  const std::string scratch = folder.File("scratch.edb");
  const auto expect_none = [&](const std::string& path = {}) {
    for (const char* index : {"ix_c1", "ix_c2", "ix_c3", "ix_c4_c5"})
      EXPECT_FALSE(HasIndex(path.empty() ? scratch : path, index)) << index;
  };
  expect_none();
  {
    // A filtered copy made so: its records, and no index at its open either.
    TableFile copied;
    ASSERT_TRUE(copied.Open(folder.File("copied.edb"), ""));
    EXPECT_EQ(copied.RecordCount(), 1);
    EXPECT_EQ(copied.ReadText("商品编号"), "B2");
  }
  expect_none(folder.File("copied.edb"));
  {
    TableFile t;
    ASSERT_TRUE(t.Open(scratch, ""));
    ASSERT_TRUE(t.AppendFrom(source, "", {}));
    ASSERT_TRUE(t.AppendFrom(source, "", {}));
    EXPECT_EQ(t.Count(TableFilter().Equals("商品编号", "B2")), 2);
    EXPECT_EQ(t.Max("号", TableFilter().Equals("年", 2024).Equals("月", 1)), 9);
    ASSERT_TRUE(t.ChangePassword("pw"));
    ASSERT_TRUE(t.Goto(1) && t.MarkDeleted() && t.Purge());
    ASSERT_TRUE(t.ChangePassword(""));
    EXPECT_TRUE(t.Check()) << rt::GbkToUtf8(rt::TableLastError());
  }
  TableFile again;
  ASSERT_TRUE(again.Open(scratch, ""));
  EXPECT_EQ(again.RecordCount(), 3);
  EXPECT_TRUE(again.First() && again.Find(TableFilter().Equals("商品编号", "A1")));
  EXPECT_EQ(again.RecordNumber(), 2);
  expect_none();
}

TEST(KeyIndex, TheSchemaCheckAcceptsOnlyIndexesAsTheEngineMakesThem) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"CREATE INDEX ix_c4_c5 ON records(c4, c5, rid)", true},
      {"CREATE INDEX ix_c2_c1 ON records(c2, c1, rid)", true},
      {"CREATE INDEX ix_c4_c5 ON records(c5, c4, rid)", false},
      {"CREATE INDEX ix_c4_c4 ON records(c4, c4, rid)", false},
      {"CREATE INDEX ix_c4_c5 ON records(c4, c5)", false},
      {"CREATE INDEX ix_c04 ON records(c4, rid)", false},
      {"CREATE INDEX ix_c4_c5 ON records(c4, c5 * 2, rid)", false},
      {"CREATE INDEX ix_c4_c5 ON records(c4, c5, rid) WHERE c4 > 0", false},
  };
  for (const auto& [sql, accepted] : cases) {
    SCOPED_TRACE(sql);
    testing_support::TempFolder folder;
    const std::string path = folder.File("t.edb");
    {
      const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
      ASSERT_TRUE(rt::CreateTable(path, Fields()));
      rt::SetIndexedKeys(keys);
    }
    table_test::RunSql(path, sql);
    TableFile t;
    const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
    EXPECT_EQ(t.Open(path, ""), accepted) << rt::GbkToUtf8(rt::TableLastError());
    rt::SetIndexedKeys(keys);
  }
}

}  // namespace

// A key is never cut into another record's key: a text longer than an indexed field holds is
// refused, naming the field, and the table stays as it was; other texts are cut as before.
TEST(KeyIndex, ATextTooLongForAnIndexedFieldIsRefusedAndNothingChanges) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("keys.edb");
  const std::vector<rt::FieldDesc> fields = {
      {"商品编号", FieldType::Text, 4}, {"名称", FieldType::Text, 4}, {"编号", FieldType::Text, 4}};
  ASSERT_TRUE(rt::CreateTable(path, fields));
  const std::string wide = folder.File("wide.edb");
  table_test::MakeWideSource(wide, {{"商品编号", FieldType::Text, 8}, {"编号", FieldType::Text, 8}},
                             {{"A1", "B1"}, {"A2345", "B2"}});
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  // 编号 is indexed through an index file of the caller's.
  ASSERT_TRUE(t.OpenIndex(folder.File("keys.enx"), "编号"));
  ASSERT_TRUE(t.Append({"A1", "衬衫", "B1"}));
  const auto contents = [&] {
    std::vector<std::string> texts;
    for (bool more = t.First(); more; more = t.Next())
      for (const char* field : {"商品编号", "名称", "编号"}) texts.push_back(t.ReadText(field));
    return texts;
  };
  const std::string five = "A2345";
  const std::string two_characters_and_a_half = "衬衫A";  // 5 bytes: a cut would keep 衬衫
  table_test::ExpectWritesRefused(
      {
          {"append",
           [&] {
             return t.Append({five, "", ""});
           },
           "商品编号"},
          {"write", [&] { return t.Goto(1) && t.Write("商品编号", rt::Value(two_characters_and_a_half)); },
           "商品编号"},
          {"write with a routine",
           [&] {
             return t.Goto(1) && t.Write("编号", rt::ValueRoutine([&](const TableFile&) { return five; }));
           },
           "编号"},
          {"write two fields",
           [&] {
             return t.Goto(1) && t.Write({{"名称", rt::Value("帽")}, {"编号", five}});
           },
           "编号"},
          {"write every record",
           [&] {
             return t.WriteAll({{"商品编号", five}});
           },
           "商品编号"},
          {"append from a wider table", [&] { return t.AppendFrom(wide, ""); }, "商品编号"},
      },
      4, contents);
  // Inside a change the write is refused the same way, and the change goes on.
  t.Close();
  {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{path, ""}}));
    TableFile& in_change = change.Table(path);
    EXPECT_FALSE(in_change.Append({five, "", ""}));
    EXPECT_TRUE(in_change.Append({"A2", "", "B2"}));
    ASSERT_TRUE(change.Commit());
  }
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.RecordCount(), 2);
  // A field no index reads is not cut either.
  ASSERT_TRUE(t.Goto(1));
  const std::string name = t.ReadText("名称");
  EXPECT_FALSE(t.Write("名称", rt::Value(two_characters_and_a_half)));
  EXPECT_EQ(t.ReadText("名称"), name);
  // Texts that fit, and numbers, are written.
  ASSERT_TRUE(t.Goto(1) && t.Write({{"商品编号", rt::Value("衬衫")}, {"编号", rt::Value(1234)}}));
  EXPECT_EQ(t.ReadText("编号"), "1234");
}

// A document's lines are found by goods and party and carry no index by party alone (every
// posting's backups copy the file whole); headers, which hold no goods, are found by party.
TEST(KeyIndexes, AKeyMarkedWithoutAFieldStaysOffTablesHoldingIt) {
  testing_support::TempFolder folder;
  const std::string headers = folder.File("headers.edb");
  const std::string lines = folder.File("lines.edb");
  ASSERT_TRUE(
      rt::CreateTable(headers, {{"单据号", rt::FieldType::Text, 20}, {"单位名", rt::FieldType::Text, 40}}));
  ASSERT_TRUE(rt::CreateTable(lines, {{"单据号", rt::FieldType::Text, 20},
                                      {"单位名", rt::FieldType::Text, 40},
                                      {"编号", rt::FieldType::Text, 20}}));
  EXPECT_TRUE(HasIndex(headers, "ix_c2"));
  EXPECT_TRUE(HasIndex(lines, "ix_c3_c2"));
  EXPECT_FALSE(HasIndex(lines, "ix_c2"));
}
