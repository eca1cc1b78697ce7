#pragma once
// Colour and size heads are keys. A pending document's line names its cell by its colour and size,
// and posting finds the cell by them (CellOfTitles); a stock matrix keeps its figures by place, so
// a head deleted with pieces or a value in its cells would drop them with no document while the
// books keep their value. So a head is not deleted while a cell of it holds stock or a value in any
// warehouse, nor deleted while a pending line names it (the goods code's holders that declare
// `cells`, each mode's drafts and orders). The editor asks at its delete, and the goods record's
// rewrite checks again inside its change (RewriteGoodsItem). A head renamed is followed instead:
// the lines that name its cells, pending or executed in any year (the holders of kGoodsHead), take
// the new title in the rewrite's change, so posting and statistics by cell still find them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/text_grid.h"
#include "goods/goods_record.h"
#include "runtime/table/table.h"

namespace tarvin {

struct SharedContext;

// A head the goods editor renamed, by its stored titles: a colour (`from.size` empty; `to.colour` its
// title now) or a size in its stored colour's row (`to.size` its title now).
struct HeadRename {
  CellTitles from;
  CellTitles to;
};
// The cells' new titles under the renames (KeyChange::heads_to): a cell's colour renamed, its size
// renamed within its colour; titles compared as line entry compares them (SameHeadTitle).
CellNameMap HeadRenameMap(std::vector<HeadRename> renames);
// The table files of the goods code's holders whose records name cells by their titles.
std::vector<HolderPlace> CellHolderPlaces(const SharedContext& context);

// A head a pending line names: the line's cell and what holds it ("在未执行的单据“XD…”中").
struct HeldCell {
  CellTitles cell;
  std::string phrase;  // or, when `unread`, the engine's reason a holder table could not be read
  bool unread = false;
};
// The first cell of the code that a record of the places names and `gone` accepts; `table` gives
// each place's open table (null: it cannot be read, which holds as the engine's reason).
std::optional<HeldCell> FirstHeldCell(const std::vector<HolderPlace>& places,
                                      const std::function<rt::TableFile*(const HolderPlace&)>& table,
                                      std::string_view code,
                                      const std::function<bool(const CellTitles&)>& gone);
// The same with each place's table opened for reading.
std::optional<HeldCell> FirstHeldCell(const SharedContext& context, std::string_view code,
                                      const std::function<bool(const CellTitles&)>& gone);

// "商品“101”的颜色“红”尺码“S”在未执行的单据“XD…”中，不能删除，请先执行或删除该单据".
std::string HeldCellRefusal(std::string_view code, const HeldCell& held);
// "颜色“红”尚有库存，不能删除，请先用单据出清其库存" (with the size when one cell is meant).
std::string HeadStockRefusal(const CellTitles& head);

// The heads and stock texts of a goods record (合计数量, 合计金额, then each warehouse's 数量 and 金额),
// as they stand before or after a rewrite.
struct StockSnapshot {
  ExtensionFlags flags;
  std::string header;
  std::string content;
  std::vector<std::string> texts;
};
StockSnapshot ReadStockSnapshot(const rt::TableFile& goods);
// A cell of the stored stock texts holding a figure other than 0 that the rewritten ones no longer
// hold (texts kept per cell before and after: quantities of a matrix item, amounts kept per cell):
// its titles. A renamed head keeps its cells' figures and drops nothing; a deleted one drops them.
std::optional<CellTitles> DroppedStockCell(const StockSnapshot& before, const StockSnapshot& after);

// Where a cell of the heads before a rewrite (its titles `was`, a whole colour with the size empty)
// stands in the heads `after`: at its titles there, a renamed head's taken through `renamed` first (the
// rewrite's KeyChange::heads_to; none without renames). What a record keeps by a cell's place (a kit's
// component, a per-cell rate) so follows the cell the lines that name it follow, even when renames
// swap two heads' titles. Row 0 (or column 0 for a cell) when `after` lacks it.
MatrixPosition CellNowAt(const StockSnapshot& after, const CellNameMap& renamed, const CellTitles& was);
// The refusal of a rename onto a title whose lines a head deleted in an earlier save left in the
// documents (KeptHeadText), for goods item `code` with the stored heads `stored`; or the table that
// could not be read. None when the stored heads have the title (the editor's own rules then) or no
// line names it.
std::optional<std::string> KeptHeadRefusal(const SharedContext& context, std::string_view code,
                                           const StockSnapshot& stored, const HeadRename& rename);
// Whether a rename takes the stored head (a colour: size empty) away from its title.
bool HeadRenamedAway(const std::vector<HeadRename>& renames, const CellTitles& stored);
// The renames whose stored head the heads `before` had and whose new title the heads `after` have,
// and not onto a title another stored head keeps: those the rewrite carries into the lines.
std::vector<HeadRename> CarriedHeadRenames(const std::vector<HeadRename>& renames,
                                           const StockSnapshot& before, const StockSnapshot& after);

}  // namespace tarvin
