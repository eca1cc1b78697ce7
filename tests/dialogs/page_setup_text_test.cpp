// The page setup text: how any stored value becomes ten items, how the writer joins them, and
// the paper table.
#include "dialogs/page_setup_text.h"

#include <gtest/gtest.h>

#include "runtime/ini/ini.h"
#include "support/temp_folder.h"

namespace {

using namespace tarvin::dialogs;

// Covers the text form of a page set-up in both directions and the paper sizes that go with it.
// Parse cuts a stored text at its commas, fills up with empty items and drops what follows the
// tenth; Format joins the items again or refuses. ReadPageSetup fetches the text from the settings
// file and parses it, with a default for a missing key.
TEST(PageSetupText, AnyStoredValueBecomesExactlyTenItems) {
  const struct {
    const char* stored;
    PageSetupItems items;
  } cases[] = {
      {"20,20,15,15,8,5,0,A4,21.0,29.7", {"20", "20", "15", "15", "8", "5", "0", "A4", "21.0", "29.7"}},
      {"20,20,15,15,8,5,1,B5", {"20", "20", "15", "15", "8", "5", "1", "B5", "", ""}},
      {"1,2,3,4,5,6,0,A4,21.0,29.7,a,b,c,d", {"1", "2", "3", "4", "5", "6", "0", "A4", "21.0", "29.7"}},
      {"", {}},
      {"20,20", {"20", "20"}},
  };
  for (const auto& c : cases) EXPECT_EQ(PageSetupText::Parse(c.stored), c.items) << c.stored;
}

TEST(PageSetupText, TheWriterJoinsWithCommasAndDropsEverySpace) {
  EXPECT_EQ(PageSetupText::Format({"15", " 20", "15", "15", "8", "5", "1", "Letter Small", "27.94", "21.59"}),
            "15,20,15,15,8,5,1,LetterSmall,27.94,21.59");
  // Ten empty items still give their nine commas, so the positions survive a later Parse.
  EXPECT_EQ(PageSetupText::Format({}), ",,,,,,,,,");
  std::string refusal;
  // A comma inside an item would read back as two items and push the sizes one place on, so
  // nothing is returned and the reason goes to the optional second argument.
  EXPECT_EQ(PageSetupText::Format({"15", "20", "15", "15", "8", "5", "1", "A4,横", "21.0", "29.7"}, &refusal),
            std::nullopt);
  EXPECT_EQ(refusal, "“A4,横”中不能有分隔符“,”，请修改");
}

TEST(PageSetupText, AMissingKeyReadsAsTheDefault) {
  testing_support::TempFolder folder;
  EXPECT_EQ(ReadPageSetup(folder.File("zovo.ini"), "库存总表"), PageSetupText::Parse(kPageSetupDefault));
  ASSERT_TRUE(rt::WriteIniItem(folder.File("zovo.ini"), "库存总表", "边距文本", "10,10"));
  EXPECT_EQ(ReadPageSetup(folder.File("zovo.ini"), "库存总表")[1], "10");
  // The default stands in for a missing key only; a short stored text is not topped up from it.
  EXPECT_EQ(ReadPageSetup(folder.File("zovo.ini"), "库存总表")[2], "");
}

TEST(PaperSizeTable, GivesTheSizeTextsExchangedInLandscape) {
  const struct {
    const char* name;
    bool landscape;
    // Width first, then height, in centimetres.
    PaperSizeTexts size;
  } cases[] = {
      {"A5", false, {"14.8", "21.0"}},
      {"A5", true, {"21.0", "14.8"}},
      {"A4", true, {"29.7", "21.0"}},
      {"A7", false, {"7.4", "10.5"}},
      {"Letter Small", false, {"21.59", "27.94"}},
      {"LetterSmall", false, {"21.59", "27.94"}},
      {"A4 Small", true, {"29.7", "20.99"}},
      {"Ledger", false, {"43.18", "27.94"}},
      {"Ledger", true, {"27.94", "43.18"}},
      {"16K", false, {"18.4", "26.0"}},
      {"Executive", false, {"默认", "默认"}},
      {"a4", true, {"默认", "默认"}},
      {" A4", false, {"默认", "默认"}},
      {"自定义", false, {"默认", "默认"}},
  };
  // Names match exactly apart from the spelling without its space, which is how Format stores
  // "Letter Small"; "a4" and " A4" get 默认 like an unknown paper. Landscape merely swaps the two
  // texts, so Ledger, wide by itself, turns narrow.
  for (const auto& c : cases) EXPECT_EQ(PaperSizeTable(c.name, c.landscape), c.size) << c.name << c.landscape;
}

}  // namespace
