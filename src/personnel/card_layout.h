#pragma once
// The registration card's layout files in the personnel folder: drk.grd (the card as shown:
// title, label cells naming roster fields, empty value cells, the photo area) and czy.grd (the
// reference card: the same layout, each value cell holding its field's type code, "10" text, "8"
// date, "12" memo, and the photo cell "照片"). Both are grid files; a label's value cell is the
// cell right of the label's block. Label cells carry the grid's label role, value cells its value
// role.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/grid/grid_types.h"
#include "runtime/table/table_value.h"

namespace tarvin {

inline constexpr std::string_view kCardFile = "drk.grd";
inline constexpr std::string_view kReferenceCardFile = "czy.grd";
inline constexpr std::string_view kPhotoLabel = "照片";

// A card and its reference card as scratch grids (no window), destroyed with the pair.
struct ScratchCards {
  ScratchCards();
  ~ScratchCards();
  ScratchCards(const ScratchCards&) = delete;
  ScratchCards& operator=(const ScratchCards&) = delete;
  rt::GridHandle card;
  rt::GridHandle reference;
};

// Lays out the built-in default card (42 rows, 7 columns, 26 label-value pairs, the photo area,
// four clause blocks) in `grid`, the reference form when `reference` is set.
void BuildDefaultCard(rt::GridHandle grid, bool reference);
// The state a card is stored in, by the designer's 保存 and for the default card alike: every
// non-empty cell a read-only label, every empty cell an editable value cell, and the photo cell (its
// reference cell holds 照片) editable with its picture at the block's top left.
void ApplySavedCardAttributes(rt::GridHandle card, rt::GridHandle reference);
// The card's page set-up for the grid's print and preview: one card shrunk onto one portrait page.
void ApplyCardPrintSetup(rt::GridHandle card);
// The default pair as WriteDefaultCardsIfMissing stores it.
void BuildStoredDefaultCards(const ScratchCards& grids);
// Writes the default pair into `folder` when drk.grd is missing there (czy.grd is then replaced
// too). czy.grd is written first and drk.grd only after it, so a pair left unwritten is tried again
// at the next opening. False when a file could not be written, with the file named in `error`.
bool WriteDefaultCardsIfMissing(std::string_view folder, std::string* error = nullptr);
inline constexpr std::string_view kCardWriteFailure = "人事登记卡文件不能写入：";

// One label of a card: the field it names, its value cell (the block's top-left cell) and the
// type code the reference card gives it (0 when none).
struct CardField {
  std::string name;
  int row = -1;
  int column = -1;
  int code = 0;
};
// The labelled fields of a card, row by row; the photo area is not one of them.
std::vector<CardField> CardFields(rt::GridHandle card, rt::GridHandle reference);
// The photo cell (the reference cell holding "照片"); row -1 when there is none.
CardField CardPhotoCell(rt::GridHandle reference);

// The card pair after a roster rebuild from `old_fields` to `new_fields`, each new field's values
// taken from `sources` (the old field's name, empty for a new field): a label naming an old field
// takes the name of the field its values went to, in both grids, and the reference's type code
// beside it that field's type; a label naming an old field no new field takes loses its name and
// code, so no cell offers a field the roster no longer has. Other labels stay. True when a label
// changed.
bool FollowRosterFields(rt::GridHandle card, rt::GridHandle reference,
                        const std::vector<rt::FieldDesc>& old_fields,
                        const std::vector<rt::FieldDesc>& new_fields,
                        const std::vector<std::string>& sources);

// Saves the designer's pair both or neither, in one change journaled in `journal_folder` (which
// holds `folder`): each file is written under a temporary name and moved into place with the old
// one set aside, so a failure or a killed process leaves both as they were. `fail`, when set, is
// asked before each move and fails it on true (for tests). A failure names the file it was writing
// and why in `failure` ("无法写入 rsk\drk.grd（…）") when given.
bool SaveCardLayouts(rt::GridHandle card, rt::GridHandle reference, std::string_view folder,
                     std::string_view journal_folder, const std::function<bool(int rename)>& fail = {},
                     std::string* failure = nullptr);

// The way forward when a file of the pair is lost or does not load: the pair written again, both or
// neither (as SaveCardLayouts), without the shop deleting drk.grd. From the stored card drk.grd when
// it loads: the reference takes its layout and labels, each label's value cell the type code of the
// roster field (`roster_fields`) it names (none for a label no field takes, so its cell takes no
// typing); else the built-in default pair. `from_card` says which; false when a file could not be
// written, with the file and why in `error` (as SaveCardLayouts names them).
bool RemakeCardPair(std::string_view folder, std::string_view journal_folder,
                    const std::vector<rt::FieldDesc>& roster_fields, bool* from_card = nullptr,
                    std::string* error = nullptr);
// What the record editor and the designer ask with a pair that does not load.
inline constexpr std::string_view kCardRemakeQuestion = "要重新生成登记卡文件吗？";

}  // namespace tarvin
