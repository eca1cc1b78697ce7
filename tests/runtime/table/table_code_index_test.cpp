// The pieces of a field that lists codes (a goods item's article code per cell): once a file keeps
// them, every kind of write keeps them in step, lookups through them find exactly the records
// holding the piece, and damage to them is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "raw_sql.h"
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

const std::vector<rt::FieldDesc>& PieceTableFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"商品编号", FieldType::Text, 8}, {"总条码", FieldType::Memo}, {"数量", FieldType::Double}};
  return fields;
}

const std::vector<std::string>& GoodsCodeSeparators() {
  static const std::vector<std::string> separators = {"&", "!"};
  return separators;
}

// Codes that share bytes with each other, padded ones, a GBK character whose trail byte is "!"'s
// neighbour, and empty cells between separators.
std::string RandomCodes(std::mt19937& random) {
  static const char* const codes[] = {"A1",
                                      "A12",
                                      " A1 ",
                                      "B2",
                                      "\x81\x81",
                                      "\xB0\xA1",
                                      "",
                                      "\xA1\xA1"
                                      "C"};
  static const char* const separators[] = {"&", "!", "! &"};
  std::string text;
  const int n = std::uniform_int_distribution<int>(0, 5)(random);
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += separators[std::uniform_int_distribution<int>(0, 2)(random)];
    text += codes[std::uniform_int_distribution<int>(0, 7)(random)];
  }
  return text;
}

std::string PieceError() { return rt::GbkToUtf8(rt::TableLastError()); }

// The records whose 总条码 lists the piece, found by reading every record.
std::vector<int> PieceHolders(TableFile& t, const std::string& piece) {
  std::vector<int> out;
  for (const rt::FieldRow& row : t.ReadFields({"总条码"}).value_or(std::vector<rt::FieldRow>{})) {
    const std::vector<std::string> pieces = rt::PiecesOf(row.values[0].ToText(), GoodsCodeSeparators());
    if (std::find(pieces.begin(), pieces.end(), piece) != pieces.end()) out.push_back(row.record);
  }
  return out;
}

// The records the lookup finds, and Find's first one.
std::vector<int> FoundByPiece(TableFile& t, const std::string& piece) {
  const TableFilter filter = TableFilter().HasPiece("总条码", piece);
  std::vector<int> out;
  for (const rt::FieldRow& row : t.ReadFields({}, filter).value_or(std::vector<rt::FieldRow>{}))
    out.push_back(row.record);
  const bool found = t.First() && t.Find(filter);
  EXPECT_EQ(found ? t.RecordNumber() : 0, out.empty() ? 0 : out.front());
  EXPECT_EQ(t.Count(filter), static_cast<int>(out.size()));
  return out;
}

// The pieces as stored are those of the records, and every lookup through them finds the holders.
void ExpectPiecesInStep(TableFile& t, const char* step) {
  SCOPED_TRACE(step);
  ASSERT_TRUE(t.Check()) << PieceError();
  for (const char* piece : {"A1", "A12", "B2", "\x81\x81", "\xB0\xA1",
                            "\xA1\xA1"
                            "C",
                            "Z9"}) {
    EXPECT_EQ(FoundByPiece(t, piece), PieceHolders(t, piece)) << piece;
  }
}

bool PiecesOnDisk(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(rt::ReadFileBytes(path, bytes));
  return bytes.find("CREATE TABLE px_c2 (") != std::string::npos;
}

void FillGoodsCodes(const std::string& path, int n, std::mt19937& random) {
  ASSERT_TRUE(rt::CreateTable(path, PieceTableFields()));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Begin());
  for (int i = 1; i <= n; ++i) ASSERT_TRUE(t.Append({"G" + std::to_string(i), RandomCodes(random), i}));
  ASSERT_TRUE(t.Commit());
}

TEST(Pieces, ATextSplitsAtEverySeparatorIntoTrimmedDistinctPieces) {
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"A11!A12! &A21!A22! &!! ", {"A11", "A12", "A21", "A22"}},
      {" A31 !A31&A31", {"A31"}},
      {"", {}},
      {"! & !", {}},
      {"6901", {"6901"}},
      // A full-width space trims too; a double-byte character stays whole.
      {"\xA1\xA1X1\xA1\xA1!\xB0\xA1", {"X1", "\xB0\xA1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::PiecesOf(c.text, GoodsCodeSeparators()), c.pieces) << c.text;
}

TEST(Pieces, EveryKindOfWriteKeepsThemInStep) {
  testing_support::TempFolder folder;
  std::mt19937 random(11);
  const std::string path = folder.File("spkc.edb");
  FillGoodsCodes(path, 300, random);
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  // A handle opened before the pieces were kept writes them too.
  TableFile other;
  ASSERT_TRUE(other.Open(path, ""));
  ASSERT_TRUE(t.KeepPieces("总条码")) << PieceError();
  ASSERT_TRUE(t.KeepPieces("总条码"));
  EXPECT_TRUE(PiecesOnDisk(path));
  ExpectPiecesInStep(t, "built");

  ASSERT_TRUE(t.Goto(5) && t.Write("总条码", rt::Value("B2!A1&Z9")));
  ASSERT_TRUE(t.Goto(6) && t.Write("数量", rt::Value(1.5)));
  ASSERT_TRUE(other.Goto(7) && other.Write({{"总条码", rt::Value("A12")}, {"数量", rt::Value(2)}}));
  ASSERT_TRUE(other.Append({"G301", "A1!A1 !Z9"}));
  other.Close();
  ExpectPiecesInStep(t, "single writes and an append");

  ASSERT_TRUE(t.WriteAll({{"总条码", rt::ValueRoutine([](const TableFile& r) {
                             return rt::Value(r.ReadText("总条码") + "!Q" +
                                              std::to_string(r.RecordNumber() % 3));
                           })}}));
  ExpectPiecesInStep(t, "every record by a routine");
  for (int n = 2; n <= t.RecordCount(); n += 7) ASSERT_TRUE(t.Goto(n) && t.MarkDeleted());
  ExpectPiecesInStep(t, "marked");
  ASSERT_TRUE(t.Goto(100) && t.Purge()) << PieceError();
  ExpectPiecesInStep(t, "purged");

  // Appended from another table: all inside SQLite, and record by record through a condition.
  const std::string more = folder.File("more.edb");
  FillGoodsCodes(more, 40, random);
  ASSERT_TRUE(t.AppendFrom(more, "")) << PieceError();
  ASSERT_TRUE(t.AppendFrom(more, "", [](const TableFile& r) { return r.RecordNumber() % 2 == 0; }));
  ExpectPiecesInStep(t, "appended from another table");

  // A write group and a change across files, rolled back and committed.
  ASSERT_TRUE(t.Begin());
  ASSERT_TRUE(t.Goto(1) && t.Write("总条码", rt::Value("Z9")));
  ASSERT_TRUE(t.Rollback());
  ExpectPiecesInStep(t, "a write group rolled back");
  t.Close();
  for (const bool commit : {false, true}) {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{path, ""}, {more, ""}}));
    TableFile& goods = change.Table(path);
    ASSERT_TRUE(goods.Goto(3) && goods.Write("总条码", rt::Value("\xB0\xA1!Z9")));
    ASSERT_TRUE(goods.Append({"G999", "B2"}));
    ASSERT_TRUE(goods.Goto(4) && goods.MarkDeleted() && goods.Purge());
    ASSERT_TRUE(commit ? change.Commit() : change.Rollback());
    ASSERT_TRUE(t.Open(path, ""));
    ExpectPiecesInStep(t, commit ? "a change committed" : "a change rolled back");
    t.Close();
  }

  // Re-keyed: the new file keeps them.
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.ChangePassword("key"));
  ExpectPiecesInStep(t, "re-keyed");
  ASSERT_TRUE(t.ChangePassword(""));
  EXPECT_TRUE(PiecesOnDisk(path));
  ASSERT_TRUE(t.RemoveAll());
  ExpectPiecesInStep(t, "emptied");
}

// A purge that moves tens of thousands of records rebuilds the table from its first removed record;
// the pieces follow their records there too.
TEST(Pieces, ALargePurgeRenumbersThem) {
  testing_support::TempFolder folder;
  std::mt19937 random(5);
  const std::string path = folder.File("spkc.edb");
  FillGoodsCodes(path, 30000, random);
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.KeepPieces("总条码"));
  for (int n : {3, 4, 900, 17000, 29999}) ASSERT_TRUE(t.Goto(n) && t.MarkDeleted());
  ASSERT_TRUE(t.Purge()) << PieceError();
  EXPECT_EQ(t.RecordCount(), 29995);
  ExpectPiecesInStep(t, "a large purge");
}

TEST(Pieces, WithoutThemALookupNarrowsByTheBytes) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("spkc.edb");
  ASSERT_TRUE(rt::CreateTable(path, PieceTableFields()));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  for (const char* codes : {"A12!B2", "A1", "C3"}) ASSERT_TRUE(t.Append({"G", codes}));
  EXPECT_EQ(FoundByPiece(t, "A1"), (std::vector<int>{1, 2}));
  EXPECT_EQ(FoundByPiece(t, ""), (std::vector<int>{}));
  ASSERT_TRUE(t.KeepPieces("总条码"));
  EXPECT_EQ(FoundByPiece(t, "A1"), (std::vector<int>{2}));
  EXPECT_EQ(FoundByPiece(t, ""), (std::vector<int>{}));
}

TEST(Pieces, TheyAreMadeOnlyForADeclaredFieldAndOutsideWrites) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("spkc.edb");
  ASSERT_TRUE(rt::CreateTable(path, PieceTableFields()));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_FALSE(t.KeepPieces("商品编号"));
  EXPECT_FALSE(t.KeepPieces("无此字段"));
  ASSERT_TRUE(t.Begin());
  EXPECT_FALSE(t.KeepPieces("总条码"));
  ASSERT_TRUE(t.Rollback());
  t.Close();
  {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{path, ""}}));
    EXPECT_FALSE(change.Table(path).KeepPieces("总条码"));
  }
  EXPECT_FALSE(PiecesOnDisk(path));
}

TEST(Pieces, DamagedOrForeignPiecesAreFound) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("spkc.edb");
  ASSERT_TRUE(rt::CreateTable(path, PieceTableFields()));
  {
    TableFile t;
    ASSERT_TRUE(t.Open(path, ""));
    ASSERT_TRUE(t.Append({"G1", "A1!B2"}));
    ASSERT_TRUE(t.KeepPieces("总条码"));
  }
  // A piece that no record lists: a lookup would find the wrong goods.
  table_test::RunSql(path, "INSERT INTO px_c2 VALUES (x'5a39', 1)");
  {
    TableFile t;
    ASSERT_TRUE(t.Open(path, ""));
    EXPECT_FALSE(t.Check());
    EXPECT_NE(rt::TableLastError().find("总条码"), std::string::npos) << PieceError();
  }
  // A table of that name made otherwise is not the engine's: the file does not open.
  table_test::RunSql(path, "DROP TABLE px_c2; CREATE TABLE px_c2 (piece, rid)");
  TableFile t;
  EXPECT_FALSE(t.Open(path, ""));
}

// A field renamed away from 总条码 lists no codes any more: its pieces go with the rename, so the
// file stays whole and can take the name and its pieces back. Inside a write group or a change,
// whose rollback would bring the pieces back unseen, such a rename is refused; a rename of another
// field keeps them.
TEST(Pieces, RenamingTheFieldAwayTakesThemAlongAndTheFileStaysWhole) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("spkc.edb");
  ASSERT_TRUE(rt::CreateTable(path, PieceTableFields()));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  for (const char* codes : {"A12!B2", "A1", "C3"}) ASSERT_TRUE(t.Append({"G", codes}));
  ASSERT_TRUE(t.KeepPieces("总条码"));

  ASSERT_TRUE(t.RenameField("数量", "件数")) << PieceError();
  ASSERT_TRUE(t.RenameField("总条码", "总条码")) << PieceError();
  EXPECT_TRUE(PiecesOnDisk(path));
  ExpectPiecesInStep(t, "another field renamed");

  ASSERT_TRUE(t.Begin());
  EXPECT_FALSE(t.RenameField("总条码", "条码"));
  ASSERT_TRUE(t.Rollback());
  t.Close();
  {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{path, ""}}));
    EXPECT_FALSE(change.Table(path).RenameField("总条码", "条码"));
  }
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.FieldName(2), "总条码");
  EXPECT_TRUE(PiecesOnDisk(path));

  ASSERT_TRUE(t.RenameField("总条码", "条码")) << PieceError();
  EXPECT_FALSE(PiecesOnDisk(path));
  EXPECT_TRUE(t.Check()) << PieceError();
  ASSERT_TRUE(t.Append({"G", "A1"}));
  t.Close();
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_TRUE(t.Check()) << PieceError();
  EXPECT_EQ(t.FieldName(2), "条码");

  ASSERT_TRUE(t.RenameField("条码", "总条码"));
  ASSERT_TRUE(t.KeepPieces("总条码")) << PieceError();
  ExpectPiecesInStep(t, "renamed back");
}

}  // namespace
