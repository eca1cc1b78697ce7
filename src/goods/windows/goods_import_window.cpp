/*
 * Runs the template picker and the two ways its result is used. A goods item is found by category
 * tree and grid or by typed code, and both routes end in the same boxes. In goods mode its code
 * goes with new names through PrepareImportCopy and Import, after which the navigator and editor
 * are refreshed. In detail mode ShowTemplate keeps the template's text and flags, the two
 * parameter boxes choose a cell, and ReturnImportedDetail hands the text to the target's
 * callbacks. Create must succeed before the form is shown, and a template must be picked before
 * anything can be imported or returned.
 */
#include "goods/windows/goods_import_window.h"

#include <utility>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "goods/category_tree.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/navigator_list.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// The picker's columns: field c + 1 of the goods record in column c.
constexpr int kPickCode = 2, kPickName = 3, kPickFlags = 7, kPickPicture = 13, kPickHeader = 15,
              kPickContent = 16;

// Clears first, so picking a second template replaces the entries of the first instead of adding
// to them.
void FillComboFromList(std::string_view text, rt::ComboBox& combo) {
  combo.Clear();
  for (const std::string& item : SplitPieces(text, kMatrixCellSeparator)) combo.AddItem(item);
}

}  // namespace

// A set navigator_ is what makes this goods mode. Only the pointer is kept, so the navigator must
// outlive the window.
GoodsImportWindow::GoodsImportWindow(GoodsModule& module, GoodsNavigator& navigator)
    : module_(module), navigator_(&navigator) {}

// navigator_ stays null here, which is the test DetailMode makes; code reached in this mode must
// not use it.
GoodsImportWindow::GoodsImportWindow(GoodsModule& module, DetailTarget target)
    : module_(module), target_(std::move(target)) {}

// The handlers capture `this` and use the member controls, so the form is destroyed while those
// members still exist.
GoodsImportWindow::~GoodsImportWindow() { form.Destroy(); }

// Returns void, which lets a handler report and leave in one statement, `return Show(...)`.
void GoodsImportWindow::Show(std::string_view text, int icon) {
  rt::StandardMessageBox(text, icon, {}, form.Handle());
}

// Returns false only when the form itself can't be made; the caller must not show the window then.
bool GoodsImportWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption,
                   {.width = 493,
                    .height = 356,
                    .border = rt::FormBorder::kFixed,
                    .min_button = false,
                    .max_button = false,
                    .owner = owner})) {
    return false;
  }
  const rt::HWND window = form.Handle();
  透明标签2.Create(window, "透明标签2", 8, 8, 120, 20, "分类查找导入", {.transparent = true});
  导入分类框.Create(window, "导入分类框", 8, 32, 192, 96);
  导入分类框.On(rt::Event::kSelectionChanged,
                [this](rt::ControlEvent& event) { ShowImportCategoryGoods(event.cause); });
  导入商品表.Create(window, "导入商品表", 8, 136, 192, 184);
  InitGoodsPickerGrid(导入商品表.Grid());
  rt::GridSetEditable(导入商品表.Grid(), false);
  导入商品表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { PickImportTemplate(); });
  透明标签1.Create(window, "透明标签1", 208, 8, 120, 20, "手工查找导入", {.transparent = true});
  标签2.Create(window, "标签2", 208, 44, 64, 20, "商品编号：");
  编号查找框.Create(window, "编号查找框", 272, 40, 128, 24);
  按钮1.Create(window, "按钮1", 408, 40, 72, 24, "");
  按钮1.On(rt::Event::kClick, [this] { FindImportTemplate(); });
  CreateGoodsPanel(window);
  CreateDetailPanel(window);
  // These three boxes also hold state: ShowTemplate puts a matrix template's 内容, flags and 图片 in
  // them, and RefillSecondParameter reads the flags back from 编辑框2.
  编辑框1.Create(window, "编辑框1", 8, 330, 150, 20);
  编辑框3.Create(window, "编辑框3", 166, 330, 150, 20);
  编辑框2.Create(window, "编辑框2", 324, 330, 150, 20);
  DeclareEntryFields();

  const std::string tree_file = rt::JoinPath(module_.Context().program_folder, kCategoryTreeFile);
  // A table that can't be had leaves its tree unfilled, and the window still opens; finding by
  // typed code does not need the trees.
  if (rt::TableFile* categories = module_.CurrentTable(module_.TableSet().categories))
    LoadCategoryTree(导入分类框, *categories, tree_file);
  if (rt::TableFile* names = module_.CurrentTable(module_.TableSet().common_classes))
    LoadCategoryTree(品牌选择表, *names, tree_file);
  // Both panels were made on the same rectangle, so exactly one may show. Their controls are
  // children and follow the panel's visibility.
  外形框1.SetVisible(!DetailMode());
  外形框3.SetVisible(DetailMode());
  return true;
}

void GoodsImportWindow::DeclareEntryFields() {
  // Only the new item's name is typed to be stored; the rest find, or show what was picked.
  LimitToFields(新建名称框, {{"spk\\spkc", BuildGoodsFieldList(), "商品名称"}});
  MarkFieldless(编号查找框, kSearchBox);
  for (rt::EditBox* box : {&编号框, &名称框, &编号框1, &名称框1, &编辑框1, &编辑框2, &编辑框3})
    MarkFieldless(*box, kShownOnly);
}

void GoodsImportWindow::CreateGoodsPanel(rt::HWND window) {
  外形框1.Create(window, "外形框1", 208, 88, 272, 232, true);
  const rt::HWND panel = 外形框1.Handle();
  标签1.Create(panel, "标签1", 8, 8, 120, 20, "导入商品信息");
  标签3.Create(panel, "标签3", 8, 40, 64, 20, "商品编号");
  编号框.Create(panel, "编号框", 80, 36, 180, 24);
  标签4.Create(panel, "标签4", 8, 72, 64, 20, "商品名称");
  名称框.Create(panel, "名称框", 80, 68, 180, 24);
  标签5.Create(panel, "标签5", 8, 104, 140, 20, "填写被导入商品名称");
  新建名称框.Create(panel, "新建名称框", 8, 128, 252, 24);
  按钮2.Create(panel, "按钮2", 8, 168, 72, 28, "单条");
  按钮3.Create(panel, "按钮3", 96, 168, 72, 28, "批量");
  按钮2.On(rt::Event::kClick, [this] { ImportSingleGoods(); });
  按钮3.On(rt::Event::kClick, [this] { ShowBrandPanel(); });
  CreateBrandPanel();
}

void GoodsImportWindow::CreateBrandPanel() {
  // A child of 外形框1 that covers nearly all of it, the template boxes included. It starts hidden
  // and shows only while names for a batch are gathered.
  外形框2.Create(外形框1.Handle(), "外形框2", 8, 8, 256, 216, true);
  const rt::HWND panel = 外形框2.Handle();
  标签6.Create(panel, "标签6", 4, 4, 140, 20, "请选择商品的名称");
  按钮4.Create(panel, "按钮4", 232, 2, 20, 20, "");
  品牌选择表.Create(panel, "品牌选择表", 4, 28, 120, 156);
  品牌框.Create(panel, "品牌框", 130, 28, 122, 156);
  按钮7.Create(panel, "按钮7", 4, 188, 60, 24, "全部");
  按钮6.Create(panel, "按钮6", 68, 188, 60, 24, "删除");
  按钮5.Create(panel, "按钮5", 192, 188, 60, 24, "开始");
  按钮4.On(rt::Event::kClick, [this] { 外形框2.SetVisible(false); });
  品牌选择表.On(rt::Event::kDoubleClick, [this] { AddImportBrand(); });
  按钮7.On(rt::Event::kClick, [this] { ToggleAllBrands(); });
  按钮6.On(rt::Event::kClick, [this] { RemoveTickedBrands(); });
  按钮5.On(rt::Event::kClick, [this] { ImportGoodsBatch(); });
  外形框2.SetVisible(false);
}

void GoodsImportWindow::CreateDetailPanel(rt::HWND window) {
  外形框3.Create(window, "外形框3", 208, 88, 272, 232, true);
  const rt::HWND panel = 外形框3.Handle();
  标签11.Create(panel, "标签11", 8, 12, 64, 20, "商品编号");
  编号框1.Create(panel, "编号框1", 80, 8, 180, 24);
  标签10.Create(panel, "标签10", 8, 44, 64, 20, "商品名称");
  名称框1.Create(panel, "名称框1", 80, 40, 180, 24);
  标签8.Create(panel, "标签8", 8, 76, 64, 20, "参数1");
  组合框1.Create(panel, "组合框1", 80, 72, 180, 200);
  标签7.Create(panel, "标签7", 8, 108, 64, 20, "参数2");
  组合框2.Create(panel, "组合框2", 80, 104, 180, 200);
  按钮8.Create(panel, "按钮8", 80, 150, 100, 28, "导入");
  组合框1.On(rt::Event::kChosen, [this] { RefillSecondParameter(); });
  按钮8.On(rt::Event::kClick, [this] { ReturnImportedDetail(); });
}

// Keyboard moves through the tree load nothing. A category with children is only expanded; goods
// are listed for one without children, or when nothing is selected.
void GoodsImportWindow::ShowImportCategoryGoods(int cause) {
  if (cause == rt::kCauseKeyboard) return;
  const int item = 导入分类框.Selection();
  if (item >= 0 && 导入分类框.HasChildren(item)) {
    导入分类框.Expand(item);
    return;
  }
  const rt::ScopedSecret password = module_.TablePassword();
  if (rt::TableFile* staging = module_.CurrentTable(module_.TableSet().staging))
    LoadCategoryGoods(导入分类框, 导入商品表.Grid(), module_.TableSet().goods, password.View(), *staging);
}

void GoodsImportWindow::PickImportTemplate() {
  const rt::GridHandle grid = 导入商品表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Row 0 is the heading, so a double-click there, or with no current row, picks nothing.
  if (row < 1 || row >= rt::GridRowCount(grid)) return;
  const auto cell = [&](int column) { return rt::GridCellText(grid, row, column); };
  if (!DetailMode()) {
    编号框.SetText(cell(kPickCode));
    名称框.SetText(cell(kPickName));
    return;
  }
  ShowTemplate({cell(kPickCode), cell(kPickName), cell(kPickFlags), cell(kPickPicture), cell(kPickHeader),
                cell(kPickContent)});
}

void GoodsImportWindow::FindImportTemplate() {
  rt::TableFile* goods = module_.CurrentTable(module_.TableSet().goods);
  if (goods == nullptr) return Show(TableUnread(module_.TableSet().goods).Reason(), rt::kBoxCritical);
  // The search needs the whole code to be equal, and First puts it at the start of the table
  // whatever record was current before. A table where First fails gives the same message as an
  // unknown code.
  if (!goods->First() || !goods->Find(rt::TableFilter().Equals("商品编号", 编号查找框.Text()))) {
    Show("商品不存在！", rt::kBoxCritical);
    return;
  }
  if (!DetailMode()) {
    编号框.SetText(goods->ReadText("商品编号"));
    名称框.SetText(goods->ReadText("商品名称"));
    return;
  }
  ShowTemplate({goods->ReadText("商品编号"), goods->ReadText("商品名称"), goods->ReadText("扩展方式"),
                goods->ReadText("图片"), goods->ReadText("表头"), goods->ReadText("内容")});
}

// Both ways of picking end here in detail mode. The picture text, flags and has_template_ are set
// for every kind of template, ahead of the early return, because ReturnImportedDetail needs them
// for templates without matrix too.
void GoodsImportWindow::ShowTemplate(const Template& found) {
  编号框1.SetText(found.code);
  名称框1.SetText(found.name);
  FillComboFromList(SplitTextItem(found.header, 1, kMatrixRowSeparator), 组合框1);
  template_picture_ = found.picture;
  template_flags_ = ExtensionFlags::Parse(found.flags);
  has_template_ = true;
  const ExtensionFlags flags = ExtensionFlags::Parse(found.flags);
  // A template without matrix names no cells: 编辑框1 to 编辑框3 keep what they held.
  if (!flags.IsMatrix()) return;
  // Kind "1" is taken as a matrix template like "2": its cell names come from its heads where its
  // 内容 lacks them.
  编辑框2.SetText(found.flags);
  编辑框1.SetText(found.content);
  编辑框3.SetText(found.picture);
  cell_names_ = MatrixCellNames(flags, found.header, found.content);
}

// Runs when a first parameter is chosen: the second box is emptied, then filled with the cell
// names of that row.
void GoodsImportWindow::RefillSecondParameter() {
  if (编辑框2.Text().starts_with("0")) return;
  组合框2.Clear();
  组合框2.SetText("");
  const int row = 组合框1.ListIndex();
  // The first box may not have more entries than there are rows of names. With 3 entries and 2
  // rows, 3 > 2 leaves the second box empty even for row 0.
  if (row < 0 || static_cast<std::size_t>(组合框1.Count()) > cell_names_.size() ||
      static_cast<std::size_t>(row) >= cell_names_.size()) {
    return;
  }
  for (const std::string& name : cell_names_[static_cast<std::size_t>(row)]) 组合框2.AddItem(name);
}

void GoodsImportWindow::ReturnImportedDetail() {
  // Targets other than 1 and 2 take nothing, and without a picked template there is no text to
  // give.
  if ((target_.number != 1 && target_.number != 2) || !has_template_) return;
  std::string text = template_picture_;
  // A template that keeps a description per cell gives the chosen cell's; one that keeps one
  // description for the whole item describes every cell with it. The whole text of a per-cell
  // template is a matrix of descriptions, which a detail box reads as none (or as titles holding
  // the matrix's separators), so the basic editor too takes a chosen cell's.
  if (template_flags_.DescriptionsPerCell()) {
    const int first = 组合框1.ListIndex();
    const int second = 组合框2.ListIndex();
    if (first < 0 || second < 0) return;
    // The grid is asked for in the size of the two boxes, since the chosen indexes are used on it
    // unchecked. With 3 first and 2 second entries, choosing the last of each reads cells[2][1].
    const TextGrid cells = SplitText2D(template_picture_, kMatrixRowSeparator, kMatrixCellSeparator,
                                       组合框1.Count(), 组合框2.Count());
    text = cells[static_cast<std::size_t>(first)][static_cast<std::size_t>(second)];
  } else if (target_.number == 2 && (组合框1.ListIndex() < 0 || 组合框2.ListIndex() < 0)) {
    return;
  }
  // The text is parsed before the rebuild, and the form closes last. A callback that isn't set is
  // skipped.
  if (target_.parse) target_.parse(text);
  if (target_.rebuild) target_.rebuild();
  form.Close();
}

bool GoodsImportWindow::AutomaticNumbering() const {
  const std::string file = rt::JoinPath(module_.Context().goods_folder, "zovo.ini");
  // A missing entry reads as "1", so numbering is automatic unless the file holds a value that
  // converts to 0.
  return rt::TextToNumber(rt::ReadIniItem(file, "仓库", "编号", "1")) != 0;
}

void GoodsImportWindow::Import(const ImportCopy& copy, const std::vector<ImportedGoods>& items) {
  // With no items nothing is written. The opener is refreshed in every case, also after a failed
  // import, so it shows what the tables now hold.
  if (!items.empty()) {
    const ImportResult result = ImportGoodsCopies(module_, copy, items, navigator_->Editor()->分类框.Text());
    if (!result.done) Show(result.table_error, rt::kBoxCritical);
  }
  RefreshOpener();
}

void GoodsImportWindow::RefreshOpener() {
  navigator_->ShowCategoryGoods(1);
  const int rows = rt::GridRowCount(navigator_->List());
  // SetCurrentRow leaves the editor alone, so the editor is loaded once, by the last step, after
  // the cursor stands on the last row. A list with only its heading rows keeps its cursor.
  if (rows > kNavigatorHeaderRows) navigator_->SetCurrentRow(rows - 1);
  if (GoodsEditor* editor = navigator_->Editor()) editor->LoadGoodsItem();
}

// All checks come before Import, so a refusal leaves the tables as they were.
void GoodsImportWindow::ImportSingleGoods() {
  GoodsEditor* editor = navigator_->Editor();
  if (编号框.Text().empty()) return Show("没有指定导入商品", rt::kBoxInformation);
  if (新建名称框.Text().empty()) return Show("没有指定导入商品的名称", rt::kBoxInformation);
  // The new item's code is the one in the goods editor; this window's own 编号框 holds the template's
  // code.
  const std::string code = editor->编号框.Text();
  if (const std::string fault = GoodsCodeNameFault(code, 新建名称框.Text()); !fault.empty())
    return Show(fault, rt::kBoxCritical);
  rt::TableFile* goods = module_.CurrentTable(module_.TableSet().goods);
  if (goods != nullptr &&
      GoodsCodeClashOf(*goods, code, {}, GoodsCodeUse::kGoodsCode) != GoodsCodeClash::kNone)
    return Show("编号重复，请修改", rt::kBoxCritical);
  if (goods != nullptr && NewGoodsCodeTaken(*goods, code))
    return Show(NewGoodsCodeRefusal(*goods, code), rt::kBoxCritical);
  const ImportCopy copy = PrepareImportCopy(module_, 编号框.Text(), editor->分类框.Text());
  if (copy.outcome != ImportCopyOutcome::kReady) return Show(ImportCopyMessage(copy), rt::kBoxCritical);
  Import(copy, {{code, 新建名称框.Text()}});
}

void GoodsImportWindow::ShowBrandPanel() {
  // ImportGoodsBatch doesn't test for an empty template code itself, so it is stopped here, before
  // the panel with its start button can appear.
  if (编号框.Text().empty()) return Show("没有指定导入商品", rt::kBoxInformation);
  外形框2.SetVisible(true);
  外形框2.BringToFront();
}

void GoodsImportWindow::AddImportBrand() {
  const int item = 品牌选择表.Selection();
  // A name double-clicked twice is listed twice, and each ticked entry becomes an item with its
  // own code.
  if (item >= 0) 品牌框.AddItem(品牌选择表.Title(item));
}

void GoodsImportWindow::ToggleAllBrands() {
  const bool tick = 按钮7.Caption() == "全部选中";
  按钮7.SetCaption(tick ? "全部取消" : "全部选中");
  for (int i = 0; i < 品牌框.Count(); ++i) 品牌框.SetTicked(i, tick);
}

void GoodsImportWindow::RemoveTickedBrands() {
  // Goes from the end because removing an entry shifts the later ones down, which would make a
  // forward loop skip some.
  for (int i = 品牌框.Count() - 1; i >= 0; --i)
    if (品牌框.Ticked(i)) 品牌框.RemoveItem(i);
}

// Builds the whole list first and writes only at the end. The category comes from the navigator's
// tree, not from the editor as for a single import.
void GoodsImportWindow::ImportGoodsBatch() {
  const rt::TreeBox& categories = navigator_->属性分类框;
  const int selected = categories.Selection();
  const ImportCopy copy = PrepareImportCopy(module_, 编号框.Text(), CategoryPathOf(categories, selected));
  if (copy.outcome != ImportCopyOutcome::kReady) return Show(ImportCopyMessage(copy), rt::kBoxCritical);
  rt::TableFile* goods = module_.CurrentTable(module_.TableSet().goods);
  if (goods == nullptr) return;
  const std::string base = NextCategoryGoodsCode(*goods, copy, AutomaticNumbering());
  // Each new name is the ticked name followed by the category's title: "甲" under category "乙"
  // becomes "甲乙". Without a selection the name stands alone.
  const std::string suffix = selected >= 0 ? categories.Title(selected) : std::string();
  std::vector<ImportedGoods> items;
  // Counts candidates, not items, and never goes back. If the second candidate is taken, the first
  // item gets number 1, the second 3 and the third 4.
  int k = 1;
  for (int i = 0; i < 品牌框.Count(); ++i) {
    if (!品牌框.Ticked(i)) continue;
    // Codes stay unique among every code and article code: a taken candidate moves on to the next.
    std::string code = BatchCode(base, k++);
    // The table doesn't yet hold the codes given earlier in this batch, so the collected items are
    // searched as well.
    const auto taken = [&](const std::string& candidate) {
      if (NewGoodsCodeTaken(*goods, candidate)) return true;
      for (const ImportedGoods& item : items)
        if (item.code == candidate) return true;
      return false;
    };
    while (taken(code)) code = BatchCode(base, k++);
    // A made code or name too long for its field would be cut into another item's.
    const std::string name = 品牌框.ItemText(i) + suffix;
    // One unfit code or name ends the whole batch with nothing written, and the message starts
    // with the name concerned.
    if (const std::string fault = GoodsCodeNameFault(code, name); !fault.empty())
      return Show(name + "：" + fault, rt::kBoxCritical);
    items.push_back({code, name});
  }
  // With no name ticked the list is empty, and Import only refreshes the opener.
  Import(copy, items);
}

// The window holds its own copy of the target and lives until the modal form closes, so the
// callbacks run before this returns. If the form can't be made, it returns without calling them.
void OpenDetailImport(GoodsModule& module, const DetailTarget& target, rt::HWND owner) {
  GoodsImportWindow window(module, target);
  if (window.Create(owner)) window.ShowModal();
}

}  // namespace tarvin
