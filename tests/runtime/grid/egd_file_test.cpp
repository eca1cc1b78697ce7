// The .egd file: a report template kept whole, texts as UTF-8, and damaged files refused with the
// grid left as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "grid_fixture.h"
#include "print_pages.h"
#include "runtime/files/files.h"
#include "runtime/grid/egd_format.h"
#include "runtime/grid/egd_text.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/grid/grid_print.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

namespace {

using grid_testing::TestGrid;
using ::testing::ElementsAre;
using testing_support::TempFolder;

// A statement template as the report editor builds it: a header row and a row-number column,
// merged and formatted headings, formula texts in the body, and most settings changed from their
// defaults.
void BuildTemplate(rt::GridHandle g) {
  // The size comes first: the calls below reach row 6 and column 4, which a 2 x 2 grid handed in
  // by a test does not have.
  rt::GridSetColumnCount(g, 5);
  rt::GridSetRowCount(g, 7);
  rt::GridSetFixedRows(g, 1);
  rt::GridSetFixedColumns(g, 1);
  const char* heads[] = {"0", "资产", "期末余额", "负债", "期末余额"};
  for (int c = 0; c < 5; ++c) rt::GridSetCellText(g, 0, c, heads[c]);
  for (int r = 1; r < 7; ++r) rt::GridSetCellText(g, r, 0, std::to_string(r));
  rt::GridSetCellText(g, 1, 1, "资产负债表");
  // The range takes in row 1 from column 1 to column 4. The heading was written to its first cell,
  // the one a merged range shows.
  rt::GridMerge(g, 1, 1, 1, 4);
  rt::GridSetCellText(g, 2, 1, "货币资金");
  // A real tab and a single backslash: the file parts its fields with tabs and writes escapes with
  // a backslash, so both must be escaped on saving and restored on loading.
  rt::GridSetCellText(g, 2, 2, "期末!1001\t+1002\\1");
  // A line break inside a cell must not end the cell's line in the file.
  rt::GridSetCellText(g, 3, 2, "多行\r\n文字");
  rt::GridSetCellLogical(g, 4, 3, true);
  // The length is given because the bytes hold a zero, at which a plain C string would end: six
  // letters and digits plus four bytes make 10. The 0xFF is not valid UTF-8 either, so a picture
  // cannot go through the text conversion.
  rt::GridSetCellPicture(g, 4, 4, std::string("GIF89a\0\x01\x02\xff", 10));
  rt::GridSetFontStyle(g, 0, 1, 0, 4, rt::kGridBold | rt::kGridItalic);
  rt::GridSetFontName(g, 1, 1, 1, 1, "黑体");
  rt::GridSetFontSize(g, 1, 1, 1, 1, 16);
  rt::GridSetAlignment(g, 0, 0, 1, 4, 2);
  rt::GridSetTextColour(g, 2, 2, 5, 2, 0x0000FF);
  rt::GridSetBackColour(g, 5, 1, 5, 4, 0xDEF7FE);
  rt::GridSetDiagonals(g, 6, 1, 2);
  rt::GridSetMargin(g, 2, 1, 3, 4, 5);
  rt::GridSetReadOnly(g, 6, 0, 6, 4, true);
  rt::GridSetColumnWidth(g, 0, 39);
  // A width of 0 is a setting to keep, not a sign that the column has no width of its own.
  rt::GridSetColumnWidth(g, 3, 0);
  rt::GridSetRowHeight(g, 1, 30);
  rt::GridSetColumnKind(g, 2, rt::kGridColumnNumber);
  rt::GridSetColumnDecimals(g, 2, 3);
  rt::GridSetColumnKind(g, 3, rt::kGridColumnCheckBox);
  rt::GridSetColumnKind(g, 4, rt::kGridColumnCurrency);
  rt::GridSetColumnCurrency(g, 4, 4, "US$");
  // Column 1 is never made a date column; its date format must be kept all the same.
  rt::GridSetColumnDateFormat(g, 1, 7);
  rt::GridSetColumnPictureMode(g, 4, 5);
  rt::GridAddListItem(g, "样品一");
  // The empty item must survive as an item, so the loaded list is expected to count 2.
  rt::GridAddListItem(g, "");
  rt::GridSetZebra(g, 1, 0xF0F0F0, 0xFFFFFF);
  rt::GridSetLineStyle(g, 1);
  rt::GridSetColour(g, rt::GridColour::kLines, 0x808080);
  rt::GridSetColour(g, rt::GridColour::kHighlight, 0xFAE6D5);
  rt::GridSetColour(g, rt::GridColour::kSelectionText, 0x0000FF);
  rt::GridSetDefaultFont(g, "微软雅黑", 10);
  rt::GridSetEditable(g, false);
  rt::GridSetBlockSelection(g, false);
  rt::GridSetRowResizing(g, false);
  // Column 2 is summed over rows 2 to 5 and the result goes to row 6.
  rt::GridSetColumnSum(g, 2, 2, 5, 6);
  // Column 4 takes column 2 divided by column 3, row by row.
  rt::GridSetColumnFormula(g, 4, 2, '/', 3);
  rt::GridSetPrintTitle(g, "资产负债表", "黑体", 18, true, 3);
  // Each margin gets a value of its own, 11 to 17, so two margins swapped in the file would show.
  for (int k = 1; k <= 7; ++k) rt::GridSetPrintMargin(g, k, 10 + k);
  // 0xFF000000 is 4278190080, more than a signed 32-bit number can hold, so a reader that narrows
  // options would change it.
  rt::GridSetPrintOption(g, 25, 0xFF000000);
  rt::GridSetPrintOption(g, 26, 2);
  rt::GridSetColumnPrintOption(g, 1, 100, 1);
  // The cursor is moved off its starting place so that the test can see that loading does not
  // bring it back.
  rt::GridMoveCursor(g, 2, 2);
}

// Saves the grid and returns the file's bytes, which the tests compare to tell whether two grids
// hold the same. A failed save is recorded but does not stop the test, so the read below still
// runs.
std::string Saved(rt::GridHandle g, const TempFolder& folder, const char* name) {
  EXPECT_TRUE(rt::GridSaveFile(g, folder.File(name)));
  return folder.Read(name);
}

// Compares in three ways. Saving the loaded grid must give the same bytes, the printed pages must
// match, and the getters must return what BuildTemplate set. The getters are needed because a
// setting that the writer left out would be missing from both files alike.
TEST(EgdFile, ATemplateComesBackUnchanged) {
  TempFolder folder;
  TestGrid original(2, 2);
  BuildTemplate(original);
  const std::string first = Saved(original, folder, "资产负债表.egd");

  // Starts at another size than the template, so loading has to resize the grid.
  TestGrid loaded(2, 2);
  ASSERT_TRUE(rt::GridLoadFile(loaded, folder.File("资产负债表.egd")));
  EXPECT_EQ(Saved(loaded, folder, "again.egd"), first);
  EXPECT_EQ(grid_testing::Describe(rt::GridPrintLayout(loaded)),
            grid_testing::Describe(rt::GridPrintLayout(original)));

  EXPECT_EQ(rt::GridRowCount(loaded), 7);
  EXPECT_EQ(rt::GridFixedColumns(loaded), 1);
  // The cells covered by the merge read as empty; the heading stands once, in the first of them.
  EXPECT_THAT(TestGrid::ReadRowOf(loaded, 1), ElementsAre("1", "资产负债表", "", "", ""));
  EXPECT_EQ(rt::GridCellText(loaded, 2, 2), "期末!1001\t+1002\\1");
  EXPECT_EQ(rt::GridCellText(loaded, 3, 2), "多行\r\n文字");
  EXPECT_TRUE(rt::GridCellTicked(loaded, 4, 3));
  EXPECT_EQ(rt::GridCellPicture(loaded, 4, 4), std::string("GIF89a\0\x01\x02\xff", 10));
  // Asked from a covered cell, column 3, the answer is still the whole range.
  EXPECT_EQ(rt::GridMergedRange(loaded, 1, 3), (rt::GridBlock{1, 1, 1, 4}));
  EXPECT_EQ(rt::GridCellFontStyle(loaded, 0, 2), rt::kGridBold | rt::kGridItalic);
  EXPECT_EQ(rt::GridCellFontName(loaded, 1, 1), "黑体");
  // This cell has no font name of its own, so it shows the grid's default font, which must
  // therefore have come back too.
  EXPECT_EQ(rt::GridCellFontName(loaded, 2, 1), "微软雅黑");
  EXPECT_EQ(rt::GridCellAlignment(loaded, 0, 3), 2);
  EXPECT_EQ(rt::GridCellTextColour(loaded, 4, 2), 0x0000FFu);
  EXPECT_EQ(rt::GridCellBackColour(loaded, 5, 3), 0xDEF7FEu);
  EXPECT_EQ(rt::GridCellDiagonals(loaded, 6, 1), 2);
  EXPECT_EQ(rt::GridCellMargin(loaded, 3, 4), 5);
  EXPECT_TRUE(rt::GridCellReadOnly(loaded, 6, 2));
  EXPECT_EQ(rt::GridColumnWidth(loaded, 3), 0);
  EXPECT_EQ(rt::GridRowHeight(loaded, 1), 30);
  EXPECT_EQ(rt::GridColumnDecimals(loaded, 2), 3);
  EXPECT_EQ(rt::GridColumnCurrencyPrefix(loaded, 4), "US$");
  EXPECT_EQ(rt::GridColumnDateFormat(loaded, 1), 7);
  EXPECT_EQ(rt::GridListItem(loaded, 0), "样品一");
  EXPECT_EQ(rt::GridListCount(loaded), 2);
  EXPECT_EQ(rt::GridLineStyle(loaded), 1);
  EXPECT_FALSE(rt::GridEditable(loaded));
  EXPECT_FALSE(rt::GridBlockSelection(loaded));
  EXPECT_EQ(rt::GridPrintTitle(loaded), "资产负债表");
  EXPECT_EQ(rt::GridPrintMargin(loaded, 7), 17);
  EXPECT_EQ(rt::GridPrintOption(loaded, 25), 0xFF000000);
  EXPECT_EQ(rt::GridColumnPrintOption(loaded, 1, 100), 1);
  EXPECT_EQ(rt::GridCursorRow(loaded), -1);  // the cursor is not kept
  // The formulas came back live.
  rt::GridSetCellText(loaded, 5, 2, "2.5");
  // Writing row 5 makes the sum run again. Rows 2 to 4 of the column hold no number, so 2.5 is the
  // whole total.
  EXPECT_EQ(rt::GridCellText(loaded, 6, 2), "2.5");
}

TEST(EgdFile, SettingsAtTheirLimitsComeBack) {
  // Whatever the calls accept, the file must hold and give back.
  TempFolder folder;
  TestGrid g(3, 2);
  EXPECT_TRUE(rt::GridSetFontSize(g, 0, 0, 0, 0, 1000));
  // The refused size must leave the 1000 set just before, which is read back after loading.
  EXPECT_FALSE(rt::GridSetFontSize(g, 0, 0, 0, 0, 1001));
  EXPECT_TRUE(rt::GridSetMargin(g, 1, 1, 1, 1, 1000));
  EXPECT_TRUE(rt::GridSetDefaultFont(g, "宋体", 1000));
  // The largest 32-bit signed number; the file must hold it without overflow.
  EXPECT_TRUE(rt::GridSetColumnWidth(g, 1, 2147483647));
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_TRUE(rt::GridSetPrintMargin(g, 3, -2147483647 - 1));
  // The option's number may be negative, and its value takes the full 64-bit range.
  EXPECT_TRUE(rt::GridSetPrintOption(g, -5, INT64_MIN));
  EXPECT_TRUE(rt::GridSetColumnSum(g, 0, 7, -20, 2));  // a reversed span: nothing summed
  EXPECT_TRUE(rt::GridSetTextColour(g, 2, 0, 2, 0, 0xFFFFFF));
  const std::string file = Saved(g, folder, "limits.egd");
  TestGrid loaded(2, 2);
  ASSERT_TRUE(rt::GridLoadFile(loaded, folder.File("limits.egd")));
  EXPECT_EQ(Saved(loaded, folder, "again.egd"), file);
  EXPECT_EQ(rt::GridCellFontSize(loaded, 0, 0), 1000);
  EXPECT_EQ(rt::GridPrintOption(loaded, -5), INT64_MIN);
  // With nothing to sum, the result cell still gets a value: row 2 reads 0 rather than empty.
  EXPECT_EQ(rt::GridCellText(loaded, 2, 0), "0");
}

// Cuts off the last line, the one with the checksum. The search starts at size - 2 to step over
// the file's closing line feed, finds the line feed before the last line and keeps it. For the
// eight bytes of "a", line feed, "end", tab, "X", line feed, it finds position 1 and returns the
// first two. The file must end in a line feed.
std::string BodyOf(const std::string& file) { return file.substr(0, file.rfind('\n', file.size() - 2) + 1); }

// The text of a grid as an earlier version wrote it: the header's version, and formats without
// what later versions added (version 2 role and picture mode, version 3 border edges).
std::string AsVersion(const std::string& file, int version) {
  std::string body;
  std::size_t start = 0;
  while (start < file.size()) {
    // Relies on each line ending in a line feed, as saved files do; start then moves just past it.
    const std::size_t end = file.find('\n', start);
    std::string line = file.substr(start, end - start);
    start = end + 1;
    // The old checksum line is left out, since the changed body needs a new one. A search with
    // rfind from position 0 matches at the very start or not at all, so it tests for a prefix.
    if (line.rfind("end\t", 0) == 0) break;
    if (line.rfind("TARVIN-EGD\t", 0) == 0) line = "TARVIN-EGD\t" + std::to_string(version);
    if (line.rfind("format\t", 0) == 0) {
      // format number size style text back alignment diagonals margin read-only [role mode] [borders] font
      std::vector<std::string> fields;
      // Splits at tabs. The last field has no tab after it, so the end of the line stands in for
      // one, and the next start then lies past the end and stops the loop. The test is <= so that
      // an empty last field is still collected.
      for (std::size_t at = 0, tab; at <= line.size(); at = tab + 1) {
        tab = line.find('\t', at);
        if (tab == std::string::npos) tab = line.size();
        fields.push_back(line.substr(at, tab - at));
      }
      // Counting the word "format" as field 0, role is 10, picture mode 11, borders 12 and the
      // font 13. Version 1 loses fields 10 to 12 and version 2 only field 12; the font moves down
      // behind what is left.
      fields.erase(fields.begin() + (version == 1 ? 10 : 12), fields.begin() + 13);
      line.clear();
      // Puts a tab before each field but the first. This works because field 0 is the word
      // "format" and never empty.
      for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    }
    body += line + "\n";
  }
  // Signs the rewritten text, so that the loader judges its version and records rather than
  // stopping at a wrong checksum.
  return rt::grid::WithChecksum(body);
}
std::string AsVersionOne(const std::string& file) { return AsVersion(file, 1); }

TEST(EgdFile, CardCellsKeepTheirRolePictureModeAndScaleAndOlderFilesStillRead) {
  TempFolder folder;
  TestGrid card(4, 3);
  rt::GridSetCellText(card, 0, 0, "姓名");
  ASSERT_TRUE(rt::GridSetCellRole(card, 0, 0, 0, 0, 1));
  ASSERT_TRUE(rt::GridSetCellRole(card, 0, 1, 0, 1, 2));
  // The picture mode is set on the three cells of column 2 that the merge below joins into one.
  ASSERT_TRUE(rt::GridSetCellPictureMode(card, 1, 2, 3, 2, 3));
  rt::GridMerge(card, 1, 2, 3, 2);
  rt::GridSetReadOnly(card, 2, 0, 2, 0, true);
  // A display scale of 0 is accepted, and must come back as 0 rather than turn into the usual 100.
  ASSERT_TRUE(rt::GridSetDisplayScale(card, 0));
  const std::string file = Saved(card, folder, "drk.grd");
  TestGrid loaded(1, 1);
  ASSERT_TRUE(rt::GridLoadFile(loaded, folder.File("drk.grd")));
  EXPECT_EQ(Saved(loaded, folder, "again.grd"), file);
  EXPECT_EQ(rt::GridCellRole(loaded, 0, 0), 1);
  EXPECT_EQ(rt::GridCellRole(loaded, 0, 1), 2);
  // A cell that was given no role reads 0.
  EXPECT_EQ(rt::GridCellRole(loaded, 1, 1), 0);
  EXPECT_EQ(rt::GridCellPictureMode(loaded, 1, 2), 3);
  EXPECT_EQ(rt::GridDisplayScale(loaded), 0);

  // The same card as the earlier version wrote it: no scale record, formats without the two.
  rt::GridSetDisplayScale(card, 100);
  // Role and picture mode go back to 0, the value of a cell without them, so dropping their fields
  // for version 1 loses nothing and the files can be compared below.
  rt::GridSetCellRole(card, 0, 0, 0, 1, 0);
  rt::GridSetCellPictureMode(card, 1, 2, 3, 2, 0);
  const std::string older = AsVersionOne(Saved(card, folder, "plain.grd"));
  folder.Write("old.grd", older);
  ASSERT_TRUE(rt::GridLoadFile(loaded, folder.File("old.grd")));
  EXPECT_EQ(rt::GridCellText(loaded, 0, 0), "姓名");
  EXPECT_TRUE(rt::GridCellReadOnly(loaded, 2, 0));
  EXPECT_EQ(rt::GridMergedRange(loaded, 2, 2), (rt::GridBlock{1, 2, 3, 2}));
  // The grid held scale 0 from the load before. The older file has no record of a scale, so
  // loading must reset it to 100 instead of leaving what was there.
  EXPECT_EQ(rt::GridDisplayScale(loaded), 100);
  // Saving a grid read from the older file writes the current version, byte for byte as the card
  // itself is saved.
  EXPECT_EQ(Saved(loaded, folder, "again.grd"), Saved(card, folder, "plain.grd"));
  // Records of the later version are refused in an older file.
  folder.Write("mixed.grd", AsVersionOne(file));
  // AsVersionOne trims only the format lines, so the record of scale 0 is still in this file, and
  // version 1 does not know it.
  EXPECT_FALSE(rt::GridLoadFile(loaded, folder.File("mixed.grd")));
}

TEST(EgdFile, BordersComeBackAndFilesWithoutThemStillRead) {
  TempFolder folder;
  TestGrid card(5, 4, 0);
  rt::GridSetCellText(card, 0, 0, "人事卡");
  rt::GridMerge(card, 0, 0, 0, 3);
  ASSERT_TRUE(rt::GridSetBorders(card, 0, 0, 0, 3, rt::kGridBorderAll));
  // 53 is 1 + 4 + 16 + 32: the left and right sides and the lines between columns and between
  // rows. The block is a single row, so there are no lines between rows to draw.
  ASSERT_TRUE(rt::GridSetBorders(card, 2, 0, 2, 3, 53));
  ASSERT_TRUE(rt::GridSetBorders(card, 3, 1, 4, 1, rt::kGridBorderRight));
  ASSERT_TRUE(rt::GridSetFontName(card, 3, 1, 3, 1, "黑体"));  // borders beside other formats
  const std::string file = Saved(card, folder, "drk.grd");
  TestGrid loaded(1, 1);
  ASSERT_TRUE(rt::GridLoadFile(loaded, folder.File("drk.grd")));
  EXPECT_EQ(Saved(loaded, folder, "again.grd"), file);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(rt::GridCellBorders(loaded, r, c), rt::GridCellBorders(card, r, c));
  // In the last column the left edge comes from the line between columns and the right edge from
  // the block's side.
  EXPECT_EQ(rt::GridCellBorders(loaded, 2, 3), rt::kGridBorderLeft | rt::kGridBorderRight);
  EXPECT_EQ(rt::GridCellFontName(loaded, 3, 1), "黑体");
  EXPECT_EQ(grid_testing::Describe(rt::GridPrintLayout(loaded)),
            grid_testing::Describe(rt::GridPrintLayout(card)));

  // The card as the previous version wrote it, before cells had borders.
  rt::GridSetBorders(card, 0, 0, 4, 3, 0);
  // The borders were cleared just above because a version 2 file has no field for them; with edges
  // left, the card and its older copy could not match.
  const std::string plain = Saved(card, folder, "plain.grd");
  folder.Write("old.grd", AsVersion(plain, 2));
  ASSERT_TRUE(rt::GridLoadFile(loaded, folder.File("old.grd")));
  EXPECT_EQ(rt::GridCellText(loaded, 0, 0), "人事卡");
  EXPECT_EQ(rt::GridMergedRange(loaded, 0, 2), (rt::GridBlock{0, 0, 0, 3}));
  EXPECT_EQ(rt::GridCellFontName(loaded, 3, 1), "黑体");
  EXPECT_EQ(rt::GridCellBorders(loaded, 0, 0), 0);
  // Read from version 2 and saved again, the card gives the bytes of the current version's file.
  EXPECT_EQ(Saved(loaded, folder, "again.grd"), plain);
  // Border edges in a file of the earlier version are refused.
  std::string mixed = BodyOf(file);
  // The header's text is 12 characters long: ten for the name, a tab and the digit. Only the
  // version changes, so the format lines keep their border field, one more than version 2 has.
  mixed.replace(mixed.find("TARVIN-EGD\t3"), 12, "TARVIN-EGD\t2");
  folder.Write("mixed.grd", rt::grid::WithChecksum(mixed));
  EXPECT_FALSE(rt::GridLoadFile(loaded, folder.File("mixed.grd")));
}

TEST(EgdFile, TextsAreStoredAsUtf8) {
  TempFolder folder;
  TestGrid g(2, 2);
  rt::GridSetCellText(g, 1, 1, "资产负债表");
  const std::string file = Saved(g, folder, "t.egd");
  EXPECT_EQ(file.rfind("TARVIN-EGD\t3\n", 0), 0u);
  // The text in the program is GBK, so its UTF-8 form has to be worked out before looking for it
  // in the file.
  EXPECT_NE(file.find(rt::GbkToUtf8("资产负债表")), std::string::npos);
}

// Runs the file's own escaping converters over the whole two-byte range of GBK and holds them to
// the results of the run-time's general ones.
TEST(EgdFile, TextConversionMatchesTheRunTimesConverters) {
  std::string every_character;
  // Lead bytes 0x81 to 0xFE with second bytes 0x40 to 0xFE, less 0x7F, give 126 x 190 = 23940
  // pairs. Some second bytes are 0x5C, the code of a backslash; a converter that looked at single
  // bytes would escape half a character there.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int second = 0x40; second <= 0xFE; ++second) {
      if (second == 0x7F) continue;
      every_character += static_cast<char>(lead);
      every_character += static_cast<char>(second);
    }
  }
  // Adds a single byte above ASCII, which must not be taken for the lead byte of a pair, and some
  // plain text after it.
  every_character += "\x80 plain";
  std::string utf8;
  rt::grid::AppendEscapedUtf8(utf8, every_character);
  // The input holds no tab, line break or backslash as a character, so escaping adds nothing and
  // the two results must be equal.
  EXPECT_EQ(utf8, rt::GbkToUtf8(every_character));
  std::string back;
  ASSERT_TRUE(rt::grid::AppendUnescapedGbk(back, utf8));
  // Compared with the other converter's answer, not with the input, so a pair that does not come
  // back as itself is still judged fairly: both must give the same.
  EXPECT_EQ(back, rt::Utf8ToGbk(utf8));
}

// Damages a saved file; each result must be refused and leave the grid as it was.
struct Damage {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each works from
  // the good file alone.
  std::string (*apply)(const std::string& file);
};

// Replaces the first `from` in the body and signs the file again, so only the reader's own
// checks can refuse it.
std::string Edited(const std::string& file, const std::string& from, const std::string& to) {
  std::string body = BodyOf(file);
  const std::size_t at = body.find(from);
  // An entry whose text is no longer in the file would damage nothing, so this is reported with
  // the text that was sought. The check does not stop the test, and the condition below keeps
  // replace from throwing on a position that was not found.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) body.replace(at, from.size(), to);
  return rt::grid::WithChecksum(body);
}

TEST(EgdFile, DamagedFilesAreRefusedAndTheGridStaysAsItWas) {
  TempFolder folder;
  TestGrid source(2, 2);
  BuildTemplate(source);
  const std::string good = Saved(source, folder, "good.egd");

  // Damages made directly on the bytes test the checksum and the shape of the file. Those made
  // through Edited carry a valid checksum and test the reader's own rules. In "too many cells" the
  // line of row 5, which holds just its number, grows to six cells in a grid of five columns.
  const Damage damages[] = {
      {"empty", [](const std::string&) { return std::string(); }},
      {"cut short", [](const std::string& f) { return f.substr(0, f.size() / 2); }},
      {"last line feed lost", [](const std::string& f) { return f.substr(0, f.size() - 1); }},
      {"one byte changed",
       [](const std::string& f) {
         std::string changed = f;
         // Byte 40 lies beyond the 13 bytes of the header line, and the checksum is not made
         // again, so it no longer fits the text.
         changed[40] = '#';
         return changed;
       }},
      {"foreign file", [](const std::string&) { return std::string("PK\x03\x04 not a grid\n"); }},
      {"newer version", [](const std::string& f) { return Edited(f, "TARVIN-EGD\t3", "TARVIN-EGD\t4"); }},
      {"unknown record", [](const std::string& f) { return Edited(f, "\nlist\t", "\nlistx\t"); }},
      {"missing column", [](const std::string& f) { return Edited(f, "size\t7\t5", "size\t7\t6"); }},
      {"missing row", [](const std::string& f) { return Edited(f, "cells\t7", "cells\t8"); }},
      {"merge outside",
       [](const std::string& f) { return Edited(f, "merge\t1\t1\t1\t4", "merge\t1\t1\t1\t9"); }},
      {"overlapping merge",
       [](const std::string& f) {
         // The added range covers rows 1 and 2 of column 2 and so shares the cell at row 1, column
         // 2 with the heading's range.
         return Edited(f, "merge\t1\t1\t1\t4\n", "merge\t1\t1\t1\t4\nmerge\t1\t2\t2\t2\n");
       }},
      {"unknown operator",
       [](const std::string& f) { return Edited(f, "formula\t4\t2\t/", "formula\t4\t2\t*"); }},
      {"undefined format",
       [](const std::string& f) { return Edited(f, "row-formats\t0\t", "row-formats\t0\t99\t"); }},
      {"row formats of a row outside",
       [](const std::string& f) { return Edited(f, "row-formats\t0\t", "row-formats\t99\t"); }},
      {"row formats of a negative row",
       [](const std::string& f) { return Edited(f, "row-formats\t0\t", "row-formats\t-1\t"); }},
      {"negative format",
       [](const std::string& f) { return Edited(f, "row-formats\t0\t", "row-formats\t0\t-1\t"); }},
      {"bad escape", [](const std::string& f) { return Edited(f, "\\t+1002", "\\q+1002"); }},
      {"malformed UTF-8",
       [](const std::string& f) { return Edited(f, rt::GbkToUtf8("货币资金"), "\xE8\xB4"); }},
      {"too many cells", [](const std::string& f) { return Edited(f, "\n5\n", "\n5\t\t\t\t\tx\n"); }},
      {"bad picture", [](const std::string& f) { return Edited(f, "picture\t4\t4\t", "picture\t4\t4\t*"); }},
      {"logical on text", [](const std::string& f) { return Edited(f, "logical\t4\t3", "logical\t2\t1"); }},
      {"decimals out of range",
       [](const std::string& f) { return Edited(f, "column\t2\t64\t2\t3", "column\t2\t64\t2\t11"); }},
      {"line after the end", [](const std::string& f) { return f + "list\tx\n"; }},
  };

  // The same grid takes each damaged file in turn. It differs from the template in size and text,
  // so a load that was given up halfway would show in the comparison.
  TestGrid target(3, 3);
  rt::GridSetCellText(target, 1, 1, "留着");
  const std::string before = Saved(target, folder, "before.egd");
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    folder.Write("bad.egd", damage.apply(good));
    EXPECT_FALSE(rt::GridLoadFile(target, folder.File("bad.egd")));
    // Comparing saved bytes covers whatever the file records, not just the one text set above.
    EXPECT_EQ(Saved(target, folder, "after.egd"), before);
  }
  EXPECT_FALSE(rt::GridLoadFile(target, folder.File("missing.egd")));
  // The good file must load into this very grid; otherwise the refusals above would prove nothing
  // about the damages.
  EXPECT_TRUE(rt::GridLoadFile(target, folder.File("good.egd")));
}

TEST(EgdFile, TickBoxesInARowFormulaComeBack) {
  TempFolder folder;
  TestGrid source(3, 3);
  // Column 2 takes column 0 plus column 1, row by row.
  rt::GridSetColumnFormula(source, 2, 0, '+', 1);
  rt::GridSetCellText(source, 1, 1, "5");
  // Ticking the operand runs the formula; the result cell is then a tick box of its own.
  rt::GridSetCellLogical(source, 1, 0, true);
  // Set after the formula has run, so this value replaces the formula's result in the cell.
  rt::GridSetCellLogical(source, 1, 2, false);
  rt::GridSetCellLogical(source, 2, 2, true);
  const std::string saved = Saved(source, folder, "ticks.egd");
  TestGrid target(2, 2);
  ASSERT_TRUE(rt::GridLoadFile(target, folder.File("ticks.egd")));
  EXPECT_EQ(Saved(target, folder, "again.egd"), saved);
  // The saved tick box must win over what the row formula would make of its operands, so loading
  // may not leave a calculated text here.
  EXPECT_EQ(rt::GridCellValueKind(target, 1, 2), rt::kGridValueLogical);
  EXPECT_EQ(rt::GridCellText(target, 1, 2), "假");
}

TEST(EgdFile, RandomlyDamagedFilesAreRefused) {
  TempFolder folder;
  TestGrid source(2, 2);
  BuildTemplate(source);
  const std::string good = Saved(source, folder, "good.egd");
  TestGrid target(2, 2);
  // The seed is fixed and the standard lays down this generator's sequence, so each run damages
  // the same places.
  std::mt19937 random(20240501);
  for (int i = 0; i < 300; ++i) {
    std::string bad = good;
    const std::size_t at = random() % bad.size();
    switch (i % 3) {
      case 0:  // a byte changed to another value
        // The mask runs from 1 to 255. A mask of 0 would leave the byte as it was, and the
        // undamaged file would rightly load.
        bad[at] = static_cast<char>(bad[at] ^ (1 + random() % 255));
        break;
      case 1:  // a byte lost
        bad.erase(at, 1);
        break;
      default:  // a stray byte
        bad.insert(at, 1, static_cast<char>(random() % 256));
        break;
    }
    folder.Write("bad.egd", bad);
    // Stops at the first file accepted, since the grid would then hold the template; the message
    // gives the pass and the position needed to repeat it.
    ASSERT_FALSE(rt::GridLoadFile(target, folder.File("bad.egd"))) << "damage " << i << " at " << at;
  }
  // The template has 7 rows, so 2 shows that none of the 300 attempts resized the grid.
  EXPECT_EQ(rt::GridRowCount(target), 2);
}

// A template that does not fit (a file size limit, as a full disk) is not saved: the earlier file
// keeps its bytes, nothing is left beside it and the reason names the file.
TEST(EgdFile, ASaveThatDoesNotFitKeepsTheEarlierTemplate) {
  TempFolder folder;
  TestGrid g(400, 20);
  BuildTemplate(g);
  for (int row = 1; row < 400; ++row)
    rt::GridSetCellText(g, row, 1, "第" + std::to_string(row) + "行的说明文字");
  const std::string earlier = Saved(g, folder, "资产负债表.egd");
  // Makes sure that the limit of half this size, used below, still leaves room for at least 128
  // bytes, so the save can begin before it fails.
  ASSERT_GT(earlier.size(), 256u);
  // The grid must now differ from the saved file; otherwise a file written anew could not be told
  // from one that was kept.
  rt::GridSetCellText(g, 1, 1, "改过");
  bool saved;
  {
    // The limit lives for this block only. The result is kept in a variable declared outside, so
    // that the checks below run once the limit is gone.
    const testing_support::FileSizeLimit limit(earlier.size() / 2);
    saved = rt::GridSaveFile(g, folder.File("资产负债表.egd"));
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(folder.Read("资产负债表.egd"), earlier);
  // Exactly one name in the folder: a partly written file beside the template would make the list
  // longer.
  EXPECT_EQ(rt::ListFiles(folder.path()), std::vector<std::string>{"资产负债表.egd"});
  // Compares only the start of the message, the words and the full path; what follows them is left
  // open.
  EXPECT_EQ(rt::FileLastError().rfind("无法写入文件：" + folder.File("资产负债表.egd"), 0), 0u);
}

TEST(EgdFile, SavingIntoAMissingFolderFails) {
  TempFolder folder;
  TestGrid g(2, 2);
  EXPECT_FALSE(rt::GridSaveFile(g, folder.File("grf\\资产负债表.egd")));
  // The failed save must not have created the folder on its way.
  EXPECT_FALSE(rt::FileExists(folder.File("grf")));
}

}  // namespace
