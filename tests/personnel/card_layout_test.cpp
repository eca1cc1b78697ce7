// The registration card's layout pair: the built-in default written when missing, the fields the
// editor finds on it, and a designer save that replaces both files or neither.
#include "personnel/card_layout.h"

#include <gtest/gtest.h>

#include "personnel_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "support/kill_vfs.h"

namespace {

using namespace tarvin;

class CardLayoutTest : public personnel_test::PersonnelFixture {
 protected:
  ~CardLayoutTest() override {
    rt::DestroyGrid(card);
    rt::DestroyGrid(reference);
  }
  std::string Folder() const { return context.personnel_folder; }
  void Load() {
    ASSERT_TRUE(rt::GridLoadFile(card, rt::JoinPath(Folder(), kCardFile)));
    ASSERT_TRUE(rt::GridLoadFile(reference, rt::JoinPath(Folder(), kReferenceCardFile)));
  }
  std::string Bytes(std::string_view name) const {
    std::string bytes;
    rt::ReadFileBytes(rt::JoinPath(Folder(), name), bytes);
    return bytes;
  }
  rt::GridHandle card = rt::CreateGrid();
  rt::GridHandle reference = rt::CreateGrid();
};

TEST_F(CardLayoutTest, TheDefaultCardNamesRosterFieldsWithTheirTypes) {
  ASSERT_TRUE(WriteDefaultCardsIfMissing(Folder()));
  Load();
  EXPECT_EQ(rt::GridRowCount(card), 42);
  EXPECT_EQ(rt::GridColumnCount(card), 7);
  EXPECT_EQ(rt::GridCellText(card, 0, 0), "人 事 档 案 卡");
  const std::vector<CardField> fields = CardFields(card, reference);
  ASSERT_EQ(fields.size(), 30u);  // 26 label-value pairs and four clause blocks
  // Every label names a field of the roster, and the reference gives that field's type.
  rt::TableFile roster;
  ASSERT_TRUE(module.OpenPersonnelTable(module.RosterPath(), roster));
  for (const CardField& field : fields) {
    SCOPED_TRACE(field.name);
    int found = 0;
    for (int n = 1; n <= roster.FieldCount(); ++n)
      if (roster.FieldName(n) == field.name) found = n;
    ASSERT_GT(found, 0);
    EXPECT_EQ(field.code, static_cast<int>(roster.Field(found).type));
    EXPECT_EQ(rt::GridCellRole(card, field.row, field.column), 2);
    EXPECT_EQ(rt::GridCellText(card, field.row, field.column), "");
  }
  EXPECT_EQ(fields[17].name, "电子邮件");
  EXPECT_EQ(rt::GridMergedRange(card, fields[17].row, fields[17].column), (rt::GridBlock{6, 5, 6, 6}));
  const CardField photo = CardPhotoCell(reference);
  EXPECT_EQ(photo.row, 1);
  EXPECT_EQ(photo.column, 6);
  EXPECT_EQ(rt::GridCellPictureMode(card, 1, 6), 3);  // stored as the designer stores it
  EXPECT_EQ(rt::GridMergedRange(card, 1, 6), (rt::GridBlock{1, 6, 5, 6}));
  // Every line of the card is drawn, and the card prints on one page.
  constexpr int kBox =
      rt::kGridBorderLeft | rt::kGridBorderTop | rt::kGridBorderRight | rt::kGridBorderBottom;
  int boxed = 0;
  for (int r = 0; r < 42; ++r)
    for (int c = 0; c < 7; ++c) boxed += rt::GridCellBorders(card, r, c) == kBox;
  EXPECT_EQ(boxed, 42 * 7);
  EXPECT_EQ(rt::GridPrintLayout(card).pages.size(), 1u);

  // A card already there is kept.
  rt::GridSetCellText(card, 1, 0, "工号");
  ASSERT_TRUE(rt::GridSaveFile(card, rt::JoinPath(Folder(), kCardFile)));
  ASSERT_TRUE(WriteDefaultCardsIfMissing(Folder()));
  Load();
  EXPECT_EQ(CardFields(card, reference)[0].name, "工号");
}

TEST_F(CardLayoutTest, ADesignerSaveReplacesBothFilesOrNeither) {
  ASSERT_TRUE(WriteDefaultCardsIfMissing(Folder()));
  Load();
  const std::string card_before = Bytes(kCardFile);
  const std::string reference_before = Bytes(kReferenceCardFile);
  // The designer moves 性别 into 民族's place, and its code with it.
  rt::GridSetCellText(card, 2, 0, "性别");
  rt::GridSetCellText(reference, 2, 0, "性别");
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    EXPECT_FALSE(SaveCardLayouts(card, reference, Folder(), Folder(),
                                 [failing](int rename) { return rename == failing; }));
    EXPECT_EQ(Bytes(kCardFile), card_before);
    EXPECT_EQ(Bytes(kReferenceCardFile), reference_before);
    EXPECT_FALSE(rt::FileExists(rt::JoinPath(Folder(), "drk.grd.new")));
    EXPECT_FALSE(rt::FileExists(rt::JoinPath(Folder(), "drk.grd.old")));
  }
  ASSERT_TRUE(SaveCardLayouts(card, reference, Folder(), Folder()));
  Load();
  EXPECT_EQ(CardFields(card, reference)[3].name, "性别");
  EXPECT_EQ(CardFields(card, reference)[3].code, 10);
}

// Killed at any step, then the next start's finish killed at any of its own, then a whole finish:
// both files old or both new, and nothing staged or journaled left. The first kills are a sample:
// every 4th operation and each of the last 8 (the moves and the commit).
TEST_F(CardLayoutTest, ASaveKilledAndItsFinishKilledLeavesBothFilesOldOrBothNew) {
  ASSERT_TRUE(WriteDefaultCardsIfMissing(Folder()));
  Load();
  rt::GridSetCellText(card, 2, 0, "性别");
  rt::GridSetCellText(reference, 2, 0, "性别");
  rt::Tables().CloseAll();
  using State = std::vector<std::string>;
  testing_support::ExpectBeforeOrAfterAtEveryDoubleKill<State>(
      Folder(),
      [this] {
        testing_support::CountFileChanges();
        return SaveCardLayouts(card, reference, Folder(), Folder());
      },
      [this] {
        testing_support::CountFileChanges();
        return rt::FinishTableChanges(Folder(), "");
      },
      [this] { EXPECT_TRUE(rt::FinishTableChanges(Folder(), "")) << rt::TableLastError(); },
      [this] {
        State state = {Bytes(kCardFile), Bytes(kReferenceCardFile)};
        for (const std::string& name : rt::ListFiles(Folder()))
          if (!rt::IsTableWorkFile(name)) state.push_back(name);
        rt::Tables().CloseAll();
        return state;
      },
      {}, testing_support::FirstKills{4, 8});
}

}  // namespace
