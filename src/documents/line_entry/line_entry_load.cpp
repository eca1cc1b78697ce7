// The line-entry window's load, its category tree and goods navigator, and its close.
#include <algorithm>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "documents/doc_texts.h"
#include "documents/documents_entry.h"
#include "documents/line_entry/line_entry_listing.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/posting/stored_document.h"
#include "documents/window/doc_hot_keys.h"
#include "documents/window/document_window.h"
#include "goods/category_path.h"
#include "goods/category_tree.h"
#include "goods/goods_record.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kEntryButtonCaptions = "删除行，保存，帮助，详情，退出";
constexpr std::string_view kEntryActions =
    "分类筛选商品/商品明细导航/商品编辑表/货号框/快捷框/名称框/系列编号框/保存";

}  // namespace

// The order of these fields is a contract. CopyCategoryGoods tests index 10, and
// AddLineFromNavigator reads the navigator by the same positions, for example 4 for the flags, 10
// and 11 for stock, 13 for the picture. Inserting or moving a field means changing those numbers
// too. Warehouse "01" yields "K01数量" and "K01金额".
std::vector<std::string> NavigatorFields(std::string_view warehouse_code) {
  std::string k(1, 'K');
  k.append(warehouse_code);
  return {"分类",     "商品编号", "商品名称", "单位",     "扩展方式", "表头",   "合计数量",
          "合计金额", "价格",     "内容",     k + "数量", k + "金额", "总条码", "图片"};
}

std::vector<std::string> EntryButtonCaptions() { return rt::Split(kEntryButtonCaptions, "，"); }

void LineEntryWindow::LineEntryLoad() {
  DocumentState& s = module_.State();
  // While loading_ is set, OpenSelectedCategory returns at once, so selecting tree items during
  // the load lists no goods.
  loading_ = true;
  document_.EnableToolbar(false);
  ShowEntryHotKeyCaptions();
  RegisterDocHotKeys(module_, 明细窗体.Handle(), 明细标签.Handle(), DocHotKeyKind::kLineEntry);
  {
    // The block limits the password holder and the open category table to the filling of the tree.
    const rt::ScopedSecret password = module_.TablePassword();
    rt::TableFile categories;
    const std::string path = rt::JoinPath(module_.Context().goods_folder, "spxl.edb");
    if (categories.Open(path, password.View()))
      LoadCategoryTree(明细分类框, categories,
                       rt::JoinPath(module_.Context().program_folder, kCategoryTreeFile));
    else
      rt::StandardMessageBox(UnreadText(TableUnread(path), "商品分类不能列出"), rt::kBoxOk | rt::kBoxCritical,
                             {}, 明细窗体.Handle());
  }
  InitGoodsNavigator();
  LayOutLineGrid(单据编辑表.Grid());
  DeclareLineColumns(单据编辑表.Grid());
  if (!s.draft.Content().empty()) FillLinesFromContent(单据编辑表.Grid(), s.draft.Content());
  明细分类框.SetFocus();
  if (明细分类框.Count() > 0) 明细分类框.SetSelection(0);
  const rt::GridHandle navigator = 明细导航表.Grid();
  rt::GridSetFontStyle(navigator, 0, 0, 0, kEntryNavigatorColumns - 1, 1);
  rt::GridSetAlignment(navigator, 0, 1, 0, 2, 2);
  help_file_ = rt::JoinPath(module_.Context().program_folder, "软件说明\\物流说明.hlp");
  help_context_ = 11;
  综合框.SetToolTip("输入内容，回车确认，可以定位指定商品。");
  计量标签.SetCaption(document_.CurrencyUnit());
  合计标签.SetCaption(document_.BottomCell(0, 3));
  loading_ = false;
  // A one-item tree has no second item to open.
  if (明细分类框.Count() > 1) {
    // The guard keeps the selection itself from opening the category; the explicit call after it
    // then does so once, with loading_ cleared.
    loading_ = true;
    明细分类框.SetSelection(1);
    loading_ = false;
    OpenSelectedCategory();
  }
  quantity_choices_.clear();
  for (int i = 1; i <= 100; ++i) quantity_choices_.push_back(std::to_string(i));
  rt::GridMoveCursor(单据编辑表.Grid(), document_.CurrentLineRow(), line_col::kName);
  综合框.SetFocus();
  组合框1.SetListIndex(2);
  if (rt::ReadIniItem(ZovoPath(), "明细条码方式", "条码显示", "2") == "1")
    ShowQuickSearch(quick_mode::kArticleCode);
  else
    快捷分组框.SetVisible(false);
  if (rt::ReadIniItem(ZovoPath(), "详情图片方式", "详情", "2") == "1") {
    // Shape "1" gives layout 2 and shape "2" gives layout 3. With another value neither the layout
    // nor the button caption is set here.
    const std::string shape = rt::ReadIniItem(ZovoPath(), "详情图片方式", "图形", "1");
    if (shape == "1" || shape == "2") {
      ApplyDetailLayout(shape == "1" ? 2 : 3);
      按钮4.SetCaption("=>");
    }
  } else {
    ApplyDetailLayout(1);
    按钮4.SetCaption("<=");
  }
  详情框.SetVisible(rt::ReadIniItem(ZovoPath(), "明细详情方式", "详情显示", "1") == "1");
  // The layout comes before the buttons because MakeCommandButtons places them from the line
  // grid's left edge and width.
  LayoutLineEntry();
  MakeCommandButtons();
}

void LineEntryWindow::MakeCommandButtons() {
  const int w = 超级按钮2.Width();
  // Six widths plus 10 leave room for the template button and five copies with a gap of 2 before
  // each copy. With a grid at left 0, width 1000 and w = 60, the template stands at 630, the
  // copies start at 692, 754, 816, 878 and 940, and the last one ends at 1000, flush with the
  // grid.
  超级按钮2.Move(单据编辑表.Left() + 单据编辑表.Width() - 6 * w - 10, 2);
  const std::vector<std::string> captions = EntryButtonCaptions();
  // Dropping the earlier copies first keeps a second call from stacking new buttons on old ones.
  command_buttons_.clear();
  for (std::size_t t = 1; t <= captions.size(); ++t) {
    auto button = std::make_unique<rt::Button>();
    // A copy that cannot be created is skipped, but its place stays empty, because positions and
    // captions follow t and not the number of buttons made.
    if (!button->CreateCopyOf(超级按钮2)) continue;
    button->Move(超级按钮2.Left() + (w + 2) * static_cast<int>(t), 超级按钮2.Top());
    button->SetCaption(captions[t - 1]);
    button->SetVisible(true);
    command_buttons_.push_back(std::move(button));
  }
}

void LineEntryWindow::ShowEntryHotKeyCaptions() {
  const std::vector<std::string> names =
      rt::Split(rt::ReadIniItem(ZovoPath(), "商品单据快捷", "明细名", "F1/F2/F3/F4/F5/F6/F7/F8"), "/");
  const std::vector<std::string> actions = rt::Split(kEntryActions, "/");
  std::string caption;
  // Actions and key names are paired by position, giving for example "分类筛选商品/F1". If the setting
  // holds fewer names than there are actions, the remaining actions show nothing after the slash.
  for (std::size_t i = 0; i < actions.size(); ++i)
    caption += "  " + actions[i] + "/" + (i < names.size() ? names[i] : std::string());
  明细快捷框.SetCaption(caption);
}

void LineEntryWindow::InitGoodsNavigator() {
  const rt::GridHandle g = 明细导航表.Grid();
  rt::GridSetFixedRows(g, 1);
  rt::GridSetFixedColumns(g, 0);
  rt::GridSetRowCount(g, 1);
  rt::GridSetColumnCount(g, kEntryNavigatorColumns);
  rt::GridSetCellText(g, 0, 1, "编号");
  rt::GridSetCellText(g, 0, 2, "名称");
  const int width = 明细导航表.Width();
  // Every column starts at width zero and only 1 and 2 are widened, to 30 and 60 percent. The
  // hidden columns still carry the record's other fields, which AddLineFromNavigator needs.
  for (int c = 0; c < kEntryNavigatorColumns; ++c) rt::GridSetColumnWidth(g, c, 0);
  rt::GridSetColumnWidth(g, 1, width * 30 / 100);
  rt::GridSetColumnWidth(g, 2, width * 60 / 100);
  for (int c : {1, 2}) MarkColumnFieldless(明细导航表, c, kShownOnly);
}

void LineEntryWindow::OpenSelectedCategory() {
  if (loading_) return;
  const int item = 明细分类框.Selection();
  if (item < 0) return;
  // A category with children is only expanded; goods are listed for a leaf.
  if (明细分类框.HasChildren(item))
    明细分类框.Expand(item);
  else
    ListCategoryGoods();
}

void LineEntryWindow::ListCategoryGoods() {
  // The busy flag shuts out a second listing or lookup while one runs. Each way out below has to
  // set it back to idle, or later listings and BeginLookup would keep refusing.
  if (EntryBusyFlag() != kEntryIdle) return;
  DocumentState& s = module_.State();
  SetEntryBusyFlag(kEntryListing);
  module_.Wait().WaitWindowOpen(明细窗体.Handle(), 时钟1.Handle(), document_.Handle());
  selected_category_path_ = CategoryPathOf(明细分类框, 明细分类框.Selection());
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string scratch = rt::JoinPath(module_.ScratchFolder(), "lsmxxzk.edb");
  const std::string goods = rt::JoinPath(module_.Context().goods_folder, "spkc.edb");
  const CategoryListing listing = CopyCategoryGoods(goods, password.View(), scratch, selected_category_path_,
                                                    s.choice.Warehouse(), s.setup.Mode(), s.identity.Type());
  if (listing == CategoryListing::kNoWarehouse || listing == CategoryListing::kUnread) {
    SetEntryBusyFlag(kEntryIdle);
    // No goods of another category stay listed under this one.
    rt::GridSetRowCount(明细导航表.Grid(), 1);
    rt::StandardMessageBox(listing == CategoryListing::kUnread
                               ? UnreadText(TableUnread(goods), "商品不能列出")
                               : "仓库数据不存在",
                           rt::kBoxOk | rt::kBoxCritical, {}, 明细窗体.Handle());
    return;
  }
  const rt::GridHandle navigator = 明细导航表.Grid();
  rt::GridSetRowCount(navigator, 1);
  rt::TableFile listed;
  if (listing != CategoryListing::kCopied || !listed.Open(scratch, password.View())) {
    // The scratch table the listing goes through could not be made or read: an empty list would
    // say the category holds no goods.
    SetEntryBusyFlag(kEntryIdle);
    rt::StandardMessageBox(listing != CategoryListing::kCopied
                               ? TableUnwritten(scratch) + "，商品不能列出"
                               : UnreadText(TableUnread(scratch), "商品不能列出"),
                           rt::kBoxOk | rt::kBoxCritical, {}, 明细窗体.Handle());
    return;
  }
  {
    // One row more than the records, as row 0 holds the captions. Table fields count from one and
    // grid columns from zero, so column 4 receives field 5, "扩展方式".
    rt::GridSetRowCount(navigator, listed.RecordCount() + 1);
    int row = 1;
    for (bool more = listed.First(); more; more = listed.Next(), ++row)
      for (int c = 0; c < kEntryNavigatorColumns; ++c)
        rt::GridSetCellText(navigator, row, c, listed.ReadText(c + 1));
  }
  listed.Close();
  明细分类框.SetFocus();
  SetEntryBusyFlag(kEntryIdle);
}

void LineEntryWindow::LineEntryClosed() {
  // A repeated close does nothing, so the document window is handed back its controls once.
  if (closed_) return;
  closed_ = true;
  rt::Tables().CloseAll();
  // Line entry's keys are given up before the document window registers its own again in
  // LineEntryClosed.
  UnregisterDocHotKeys(module_);
  document_.EnableToolbar(true);
  // The document window refills its lines from the content text, sums them, gives its header
  // controls back and takes its own keys again.
  document_.LineEntryClosed();
}

void OpenLineEntryWindow(DocumentWindow& document) {
  // The window object lives on this stack frame, which works because ShowModal keeps the function
  // from returning while the window is in use.
  LineEntryWindow window(document.Module(), document);
  if (window.Create()) window.ShowModal();
}

}  // namespace tarvin
