/*
 * Builds, stores and adapts the personnel card as two grids of one layout: the card itself, and a
 * reference whose value cells hold field type codes and which marks the photo cell.
 * BuildDefaultCard lays out either grid, and ApplySavedCardAttributes then derives the card's
 * roles from its texts. CardFields reads label and value pairs back through those roles, so they
 * must be set before it runs. FollowRosterFields and RemakeCardPair use these pairs to bring the
 * codes in line with the roster, and SaveCardLayouts replaces both files within one change.
 */
#include "personnel/card_layout.h"

#include <algorithm>

#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// A label at column `label` and its value block from `first` to `last` (0-based), one row high.
struct CardPair {
  int row;
  const char* name;
  int label;
  int first;
  int last;
  // Goes into the reference grid only, in the cell where FollowRosterFields and RemakeCardPair
  // later write the roster field's type number.
  int code;
};

// Pairs in rows 1 to 5 end at column 5 because the photo block takes column 6 there. From row 6 on
// the values may reach column 6, as 电子邮件 does with its block 5 to 6.
constexpr CardPair kPairs[] = {
    {1, "档案编号", 0, 1, 1, 10},     {1, "姓名", 2, 3, 3, 10},         {1, "性别", 4, 5, 5, 10},
    {2, "民族", 0, 1, 1, 10},         {2, "出生年月", 2, 3, 3, 8},      {2, "籍贯", 4, 5, 5, 10},
    {3, "婚况", 0, 1, 1, 10},         {3, "部门", 2, 3, 3, 12},         {3, "身高", 4, 5, 5, 10},
    {4, "在职职位", 0, 1, 1, 10},     {4, "入本单位时间", 2, 3, 3, 8},  {4, "体重", 4, 5, 5, 10},
    {5, "文化程度", 0, 1, 1, 10},     {5, "所学专业", 2, 3, 3, 10},     {5, "职称", 4, 5, 5, 10},
    {6, "手机号码", 0, 1, 1, 10},     {6, "住宅电话", 2, 3, 3, 10},     {6, "电子邮件", 4, 5, 6, 10},
    {7, "毕业学校", 0, 1, 3, 10},     {7, "参加工作时间", 4, 5, 6, 8},  {8, "银行帐号", 0, 1, 2, 10},
    {8, "养老保险帐号", 3, 4, 6, 10}, {9, "医疗保险帐号", 0, 1, 2, 10}, {9, "身份证号码", 3, 4, 6, 10},
    {10, "家庭住址", 0, 1, 2, 10},    {10, "户口所在地", 3, 4, 6, 10},
};

// The clause blocks: a label joined down its rows in column 1, the value block beside it.
struct ClauseBlock {
  const char* name;
  int top;
  int bottom;
};
// Both ends are inclusive and the blocks follow each other without a gap, from row 11 under the
// last pair to row 41, the last of the 42 rows.
constexpr ClauseBlock kClauses[] = {
    {"个人简历", 11, 20}, {"家庭成员", 21, 27}, {"奖惩记录", 28, 34}, {"培训记录", 35, 41}};

// Sizes in tenths of a millimetre, as the card is printed; the grid takes pixels at 96 dpi.
int Pixels(int tenths_of_mm) { return (tenths_of_mm * 96 + 127) / 254; }

// Pixels adds 127, half of 254, to round to the nearest pixel: the title row's 141 gives (13536 +
// 127) / 254 = 53, and a row of 60 gives 23. A change in the number of rows needs this table, the
// clause blocks and the fixed 42 and 41 in BuildDefaultCard changed together.
int RowTenths(int row) {
  if (row == 0) return 141;
  if (row <= 8 || row == 10) return 60;
  if (row == 9) return 61;
  if (row <= 32) return 58;
  if (row <= 38) return 59;
  return 57;
}

std::string Sibling(std::string_view path, std::string_view tag) {
  return std::string(path) + std::string(tag);
}

}  // namespace

void BuildDefaultCard(rt::GridHandle grid, bool reference) {
  constexpr int kColumnTenths[] = {263, 257, 254, 311, 257, 245, 303};
  rt::GridClear(grid);
  rt::GridSetColumnCount(grid, 7);
  rt::GridSetRowCount(grid, 42);
  rt::GridSetFixedRows(grid, 0);
  rt::GridSetFixedColumns(grid, 0);
  for (int c = 0; c < 7; ++c) rt::GridSetColumnWidth(grid, c, Pixels(kColumnTenths[c]));
  for (int r = 0; r < 42; ++r) rt::GridSetRowHeight(grid, r, Pixels(RowTenths(r)));
  rt::GridSetCellText(grid, 0, 0, "人 事 档 案 卡");
  rt::GridMerge(grid, 0, 0, 0, 6);
  rt::GridSetAlignment(grid, 0, 0, 0, 6, 2);
  rt::GridSetFontSize(grid, 0, 0, 0, 6, 16);
  // The card's value cells stay empty on purpose: ApplySavedCardAttributes tells a value from a
  // label by its empty text.
  auto code_text = [&](int code) { return reference ? std::to_string(code) : std::string(); };
  for (const CardPair& pair : kPairs) {
    rt::GridSetCellText(grid, pair.row, pair.label, pair.name);
    rt::GridSetCellRole(grid, pair.row, pair.label, pair.row, pair.label, 1);
    rt::GridSetCellText(grid, pair.row, pair.first, code_text(pair.code));
    // The role covers the whole value block, not just its first cell, so the read-only pass at the
    // end leaves all of the block open to typing.
    rt::GridSetCellRole(grid, pair.row, pair.first, pair.row, pair.last, 2);
    if (pair.last > pair.first) rt::GridMerge(grid, pair.row, pair.first, pair.row, pair.last);
  }
  for (const ClauseBlock& clause : kClauses) {
    rt::GridSetCellText(grid, clause.top, 0, clause.name);
    rt::GridSetCellRole(grid, clause.top, 0, clause.bottom, 0, 1);
    rt::GridMerge(grid, clause.top, 0, clause.bottom, 0);
    rt::GridSetCellText(grid, clause.top, 1, code_text(12));
    rt::GridSetCellRole(grid, clause.top, 1, clause.bottom, 6, 2);
    rt::GridMerge(grid, clause.top, 1, clause.bottom, 6);
  }
  // The photo area: column 7, rows 2 to 6, its picture stretched over the block.
  rt::GridSetCellText(grid, 1, 6, kPhotoLabel);
  rt::GridMerge(grid, 1, 6, 5, 6);
  rt::GridSetCellPictureMode(grid, 1, 6, 5, 6, 1);
  rt::GridSetAlignment(grid, 1, 6, 5, 6, 2);
  // Every line of the card is drawn, on screen and in print.
  rt::GridSetBorders(grid, 0, 0, 41, 6, rt::kGridBorderAll);
  ApplyCardPrintSetup(grid);
  // The labels are the card's fixed part.
  for (int r = 0; r < 42; ++r)
    for (int c = 0; c < 7; ++c)
      if (rt::GridCellRole(grid, r, c) != 2) rt::GridSetReadOnly(grid, r, c, r, c, true);
}

// Works from the texts alone: an empty cell becomes an editable value, a filled one a read-only
// label. The photo cell is filled too, so it is recognised by the reference's text at the same
// place and gets role 0, which keeps CardFields from taking it for a label. Both grids must
// therefore have the same layout.
void ApplySavedCardAttributes(rt::GridHandle card, rt::GridHandle reference) {
  constexpr int kLabelRole = 1;
  constexpr int kValueRole = 2;
  constexpr int kSavedPictureMode = 3;  // at the block's top left, as the editor shows the photo
  for (int r = 0; r < rt::GridRowCount(card); ++r) {
    for (int c = 0; c < rt::GridColumnCount(card); ++c) {
      const bool empty = rt::GridCellText(card, r, c).empty();
      const bool photo = !empty && rt::GridCellText(reference, r, c) == kPhotoLabel;
      rt::GridSetReadOnly(card, r, c, r, c, !empty && !photo);
      if (photo) {
        rt::GridSetCellRole(card, r, c, r, c, 0);
        rt::GridSetCellPictureMode(card, r, c, r, c, kSavedPictureMode);
      } else {
        rt::GridSetCellRole(card, r, c, r, c, empty ? kValueRole : kLabelRole);
      }
    }
  }
}

void ApplyCardPrintSetup(rt::GridHandle card) {
  rt::GridSetPrintOption(card, rt::kGridPrintFit, 3);
  rt::GridSetPrintOption(card, rt::kGridPrintOrientation, 1);
}

// Owns both grids for one scope, so the early returns of the functions that use it still destroy
// them.
ScratchCards::ScratchCards() : card(rt::CreateGrid()), reference(rt::CreateGrid()) {}
ScratchCards::~ScratchCards() {
  rt::DestroyGrid(card);
  rt::DestroyGrid(reference);
}

bool WriteDefaultCardsIfMissing(std::string_view folder, std::string* error) {
  const std::string card = rt::JoinPath(folder, kCardFile);
  if (rt::FileExists(card)) return true;
  const ScratchCards grids;
  BuildStoredDefaultCards(grids);
  // The card is written last because its presence alone makes the next call return early. If
  // either write fails before the card file exists, the next call tries the pair again.
  for (const auto& [grid, path] :
       {std::pair{grids.reference, rt::JoinPath(folder, kReferenceCardFile)}, std::pair{grids.card, card}}) {
    if (!rt::GridSaveFile(grid, path)) {
      if (error != nullptr) *error = std::string(kCardWriteFailure) + path;
      return false;
    }
  }
  return true;
}

void BuildStoredDefaultCards(const ScratchCards& grids) {
  BuildDefaultCard(grids.reference, true);
  BuildDefaultCard(grids.card, false);
  // Stored as the designer stores a card, so a design saved unchanged keeps its bytes.
  ApplySavedCardAttributes(grids.card, grids.reference);
}

// For 手机号码 at row 6, column 0, the value column is 0 + 1 = 1 and the reference holds "10" there,
// which gives {手机号码, 6, 1, 10}. The column returned is the value's, not the label's.
std::vector<CardField> CardFields(rt::GridHandle card, rt::GridHandle reference) {
  std::vector<CardField> fields;
  const int rows = rt::GridRowCount(card);
  const int columns = rt::GridColumnCount(card);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (rt::GridCellRole(card, r, c) != 1) continue;
      const rt::GridBlock block = rt::GridMergedRange(card, r, c);
      if (block.top != r || block.left != c) continue;  // a covered cell of the label's block
      const std::string name = rt::GridCellText(card, r, c);
      const int value = block.right + 1;
      // The title counts as a label once ApplySavedCardAttributes has run, but its block ends at
      // column 6, so the value would be column 7 of 7 and it is dropped here.
      if (name.empty() || value >= columns) continue;
      fields.push_back({name, r, value, rt::TextToInt(rt::GridCellText(reference, r, value))});
    }
  }
  return fields;
}

// sources runs parallel to new_fields and holds the old name each new field came from. If 手机号码
// becomes 联系电话, the entry with source 手机号码 puts the new name in both grids and its type number in
// the reference. A field that is no one's source any more leaves name and code empty, which clears
// its label. Returns whether any cell was changed.
bool FollowRosterFields(rt::GridHandle card, rt::GridHandle reference,
                        const std::vector<rt::FieldDesc>& old_fields,
                        const std::vector<rt::FieldDesc>& new_fields,
                        const std::vector<std::string>& sources) {
  bool changed = false;
  for (const CardField& label : CardFields(card, reference)) {
    const bool was_field = std::any_of(old_fields.begin(), old_fields.end(),
                                       [&label](const rt::FieldDesc& f) { return f.name == label.name; });
    // A label that was no roster field before is the card's own wording and stays.
    if (!was_field) continue;
    std::string name;
    std::string code;
    for (std::size_t k = 0; k < new_fields.size() && k < sources.size(); ++k) {
      if (sources[k] != label.name) continue;
      name = new_fields[k].name;
      code = std::to_string(static_cast<int>(new_fields[k].type));
      break;
    }
    // label.column is the value's column, so the label's block ends one to its left. A label
    // merged over columns 1 and 2 has its value at 3; the range found from column 2 gives 1, where
    // the text is kept.
    const int label_column = rt::GridMergedRange(card, label.row, label.column - 1).left;
    if (name == label.name && rt::GridCellText(reference, label.row, label.column) == code) continue;
    for (const rt::GridHandle grid : {card, reference})
      rt::GridSetCellText(grid, label.row, label_column, name);
    rt::GridSetCellText(reference, label.row, label.column, code);
    changed = true;
  }
  return changed;
}

// The first match row by row wins; without one the returned name is empty.
CardField CardPhotoCell(rt::GridHandle reference) {
  for (int r = 0; r < rt::GridRowCount(reference); ++r)
    for (int c = 0; c < rt::GridColumnCount(reference); ++c)
      if (rt::GridCellText(reference, r, c) == kPhotoLabel) return {std::string(kPhotoLabel), r, c, 0};
  return {};
}

bool SaveCardLayouts(rt::GridHandle card, rt::GridHandle reference, std::string_view folder,
                     std::string_view journal_folder, const std::function<bool(int rename)>& fail,
                     std::string* failure) {
  // The file being written and why it was not: the change's reason, or the file layer's when the
  // design itself could not be written.
  const auto unwritten = [failure](const std::string& path) {
    if (failure != nullptr)
      *failure =
          FileUnwritten(path, rt::TableLastError().empty() ? rt::FileLastError() : rt::TableLastError());
    return false;
  };
  const std::string card_path = rt::JoinPath(folder, kCardFile);
  rt::TableChange change;
  if (!change.Open({}, journal_folder)) return unwritten(card_path);
  int rename = 0;
  // Each file goes through the same steps, and the first that fails skips the rest: set a leftover
  // ".new" aside, write the grid to ".new", set the old file aside, move the new one into its
  // place. The old file is thus untouched until its replacement is fully written. `fail`, when
  // given, is asked between writing and replacing, with 1 for the card and 2 for the reference,
  // and true stops the save.
  for (const auto& [grid, name] : {std::pair{card, kCardFile}, std::pair{reference, kReferenceCardFile}}) {
    const std::string path = rt::JoinPath(folder, name);
    const std::string staged = Sibling(path, ".new");
    if ((rt::FileExists(staged) && !change.SetAside(staged)) ||
        !change.Build({staged}, [&] { return rt::GridSaveFile(grid, staged); }) || (fail && fail(++rename)) ||
        (rt::FileExists(path) && !change.SetAside(path)) || !change.MovePath(staged, path))
      return unwritten(path);
  }
  // Committed only after both files are in place, so a new card is not kept beside an old
  // reference. A failed commit concerns both but is reported under the card's path.
  return change.Commit() || unwritten(card_path);
}

bool RemakeCardPair(std::string_view folder, std::string_view journal_folder,
                    const std::vector<rt::FieldDesc>& roster_fields, bool* from_card, std::string* error) {
  const ScratchCards grids;
  const std::string card_path = rt::JoinPath(folder, kCardFile);
  // The card file is loaded into both grids, so the new reference takes over its layout and photo
  // label. If either load fails, the default pair is built over whatever was loaded.
  const bool card_loads =
      rt::GridLoadFile(grids.card, card_path) && rt::GridLoadFile(grids.reference, card_path);
  if (card_loads) {
    // The card's labels and layout as stored; the codes beside the labels as the roster has them.
    for (const CardField& label : CardFields(grids.card, grids.reference)) {
      // Stays empty for a label that matches no roster field, which also overwrites any text the
      // card file had in that value cell.
      std::string code;
      for (const rt::FieldDesc& field : roster_fields)
        if (field.name == label.name) code = std::to_string(static_cast<int>(field.type));
      rt::GridSetCellText(grids.reference, label.row, label.column, code);
    }
  } else {
    BuildStoredDefaultCards(grids);
  }
  // Set before saving, so the caller learns which source was used even when the save fails.
  if (from_card != nullptr) *from_card = card_loads;
  return SaveCardLayouts(grids.card, grids.reference, folder, journal_folder, {}, error);
}

}  // namespace tarvin
