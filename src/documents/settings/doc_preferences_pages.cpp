// The preferences window's pages: loading them from the mode folder's zovo.ini, saving each page,
// capturing hot keys and closing.
#include <algorithm>
#include <tuple>

#include "core/entry_fields.h"
#include "core/typed_figure.h"
#include "dialogs/typed_cells.h"
#include "documents/printing/document_report_texts.h"
#include "documents/printing/receipt.h"
#include "documents/settings/doc_preferences.h"
#include "documents/settings/doc_preferences_store.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// "是" ticks the box with the caption "是", "否" unticks it with "否"; other values leave it.
void ShowSwitch(rt::CheckBox& box, std::string_view value) {
  if (value != "是" && value != "否") return;
  box.SetValue(value == "是" ? 1 : 0);
  box.SetCaption(value);
}

std::string Switch(const rt::CheckBox& box) { return box.Value() ? "是" : "否"; }
std::string Choice(bool first) { return first ? "1" : "2"; }

std::string Join(const std::array<std::string, 8>& items) {
  return rt::Join(std::vector<std::string>(items.begin(), items.end()), "/");
}

void ShowDone(std::string_view title, SettingsChange& change, rt::HWND owner) {
  SaveAndReport(change, "完成", rt::kBoxQuestion, title, owner);
}

}  // namespace

void DocPreferences::LoadDocPreferences() {
  LoadHintPage();
  LoadReceiptPage();
  hot_keys_ = HotKeyLists::Read(Zovo());
  FillHotKeyNameBoxes();
  LoadUserInfoPage();
  编辑框1.SetText(rt::ReadIniItem(Zovo(), "审核栏", "名称", "审核"));
  组合框1.SetListIndex(rt::TextToInt(rt::ReadIniItem(Zovo(), "审核栏", "编号", "-1")));
  // Discounts are offered by the sales area's line entry only; the page stays visible but shut.
  if (module_.Mode() != DocumentMode::kSales) {
    for (rt::Control* c : std::initializer_list<rt::Control*>{&高级表格3, &按钮2, &按钮4, &快捷设置按钮1})
      c->SetEnabled(false);
  }
  const std::string layout = rt::ReadIniItem(Zovo(), "商品单据设置", "分页方式", "2");
  if (layout == "1") 页分割2单.SetValue(true);
  if (layout == "2") 每页3单.SetValue(true);
  if (layout == "3") 整单单选框.SetValue(true);
  LoadDisplayPage();
  FillDiscountGrid();
}

void DocPreferences::LoadHintPage() {
  const auto read = [&](std::string_view key, std::string_view fallback) {
    return rt::ReadIniItem(Zovo(), "商品单据设置", key, fallback);
  };
  对账标题框.SetText(read("信息标题", ""));
  ShowSwitch(上次编号选择框, read("上次单号", "是"));
  ShowSwitch(往来余额选择框, read("上次余额", "是"));
  ShowSwitch(目前余额选择框, read("本次余额", "是"));
}

void DocPreferences::LoadReceiptPage() {
  const auto read = [&](std::string_view key, std::string_view fallback) {
    return rt::ReadIniItem(Zovo(), "小票", key, fallback);
  };
  小票标题.SetText(read("标题", kDefaultReceiptTitle));
  小票方向.SetListIndex(rt::TextToInt(read("方向", "1")));
  // The receipt prints [小票] 分数 copies, so this box shows and stores that key.
  小票分数.SetText(read("分数", "1"));
  // A key the file lacks shows what the receipt prints without it, so saving the page unchanged
  // leaves the receipt as it was.
  const ReceiptSettings printed;
  小票页脚1.SetText(read("页脚1", printed.footer1));
  小票页脚2.SetText(read("页脚2", printed.footer2));
  小票纸张.SetListIndex(rt::TextToInt(read("纸张", printed.paper)));
  图片框2.SetVisible(小票纸张.ListIndex() == 3);
  小票宽.SetText(read("宽度", rt::NumberToText(printed.width)));
  小票高.SetText(read("高度", rt::NumberToText(printed.height)));
  for (auto [box, key] : {std::pair{&小票上, "上"}, {&小票下, "下"}, {&小票左, "左"}, {&小票右, "右"}})
    box->SetText(read(key, "50"));
  for (std::size_t i = 0; i < kReceiptItems.size(); ++i)
    小票项目.SetTicked(static_cast<int>(i),
                       read(kReceiptItems[i], ReceiptSwitchDefault(kReceiptItems[i])) == "真");
  小票隐藏编辑框.SetText(read("报表分数", ""));
}

void DocPreferences::LoadUserInfoPage() {
  std::vector<std::string> flags =
      rt::Split(rt::ReadIniItem(Zovo(), "用户信息", "用户有", kDefaultUserFlags), "|");
  std::vector<std::string> texts =
      rt::Split(rt::ReadIniItem(Zovo(), "用户信息", "用户名", kDefaultUserNames), "|");
  // An older data set keeps nine items: the slogan comes as an empty, unticked tenth.
  if (texts.size() != 10) {
    texts.resize(10);
    flags.push_back("b");
  }
  const std::array<rt::CheckBox*, 10> boxes = UserFlags();
  const std::array<rt::EditBox*, 10> edits = UserTexts();
  for (std::size_t i = 0; i < 10; ++i) {
    boxes[i]->SetValue(i < flags.size() && flags[i] == "a" ? 1 : 0);
    edits[i]->SetText(texts[i]);
  }
}

void DocPreferences::LoadDisplayPage() {
  const auto read = [&](std::string_view section, std::string_view key, std::string_view fallback) {
    return rt::ReadIniItem(Zovo(), section, key, fallback);
  };
  (read("编号显示方式", "编号显示", "2") == "1" ? 单选框1 : 单选框2).SetValue(true);
  (read("明细条码方式", "条码显示", "2") == "1" ? 条码框1 : 条码框2).SetValue(true);
  (read("明细详情方式", "详情显示", "1") == "1" ? 详情框1 : 详情框2).SetValue(true);
  const std::string shape = read("详情图片方式", "图形", "1");
  if (shape == "1") 正方框.SetValue(true);
  if (shape == "2") 长方框.SetValue(true);
  const std::string detail = read("详情图片方式", "详情", "2");
  if (detail == "1") 只图片框.SetValue(true);
  if (detail == "2") 全部详情框.SetValue(true);
}

void DocPreferences::FillHotKeyNameBoxes() {
  for (int n = 1; n <= 16; ++n) 名框[static_cast<std::size_t>(n - 1)].SetText(hot_keys_.Name(n));
}

void DocPreferences::FillDiscountGrid() {
  FillPairGrid(高级表格3.Grid(), "名称", "折扣",
               rt::Split(rt::ReadIniItem(Zovo(), "折扣", "名称", kDefaultDiscountNames), "&"),
               rt::Split(rt::ReadIniItem(Zovo(), "折扣", "折扣", kDefaultDiscountRates), "&"));
}

void DocPreferences::CaptureHotKey(int box, int code) {
  if (box < 1 || box > 16) return;
  名框[static_cast<std::size_t>(box - 1)].SetText(hot_keys_.Capture(box, code));
}

void DocPreferences::SavePrintPageSettings() {
  // A title the file held before (another program's) is checked as a typed one.
  if (const std::string fault = EntryTextFault(对账标题框.FieldBinding(), 对账标题框.Text());
      !fault.empty()) {
    rt::StandardMessageBox(fault, rt::kBoxOk | rt::kBoxCritical, "提示", 打印设置.Handle());
    对账标题框.SetFocus();
    return;
  }
  SettingsChange change = SettingsChange::Plain(Zovo());
  const auto write = [&](std::string_view key, std::string_view value) {
    change.Set("商品单据设置", key, value);
  };
  write("信息标题", 对账标题框.Text());
  write("上次单号", Switch(上次编号选择框));
  write("上次余额", Switch(往来余额选择框));
  write("本次余额", Switch(目前余额选择框));
  if (页分割2单.Value())
    write("分页方式", "1");
  else if (每页3单.Value())
    write("分页方式", "2");
  else if (整单单选框.Value())
    write("分页方式", "3");
  ShowDone("提示", change, 打印设置.Handle());
}

void DocPreferences::SaveUserInfoSettings() {
  std::vector<std::string> flags;
  for (rt::CheckBox* box : UserFlags()) flags.push_back(box->Value() ? "a" : "b");
  std::vector<std::string> texts;
  for (rt::EditBox* box : UserTexts()) texts.push_back(box->Text());
  if (!ItemsFreeOf("|", {&texts}, 打印设置.Handle())) return;
  // The slogan is the last item: a blank keeps it from being an empty item at the end.
  const bool blank_slogan = texts.back().empty();
  if (blank_slogan) texts.back() = " ";
  SettingsChange change = SettingsChange::Plain(Zovo());
  change.Set("用户信息", "用户有", rt::Join(flags, "|"));
  change.Set("用户信息", "用户名", rt::Join(texts, "|"));
  if (SaveAndReport(change, "完成", rt::kBoxQuestion, "提示", 打印设置.Handle()) && blank_slogan)
    用户宣传框.SetText(" ");
}

void DocPreferences::SaveReceiptSettings() {
  // The receipt print reads these back as numbers: "2,100" would be a paper 2 wide. Sizes are in
  // tenths of a millimetre: a custom paper up to 300 cm, margins within the paper, copies a count
  // from 1 (a receipt always prints at least once, so 0 would be saved and not obeyed).
  constexpr double kLargestSide = 30000;
  constexpr double kMostCopies = 999;
  struct Figure {
    rt::EditBox& box;
    FigureKind kind;
    const char* label;
    std::optional<double> if_blank;
    double least, most;
  };
  // A text that is no figure says what the box wants; a figure outside its span says the span.
  const auto read = [&](const Figure& f) {
    const TypedFigure figure = ReadTypedFigure(f.box.Text(), f.kind, f.if_blank);
    return figure ? ReadTypedFigureWithin(f.box.Text(), f.kind, f.least, f.most, f.if_blank) : figure;
  };
  const auto refuse = [&](const Figure& f, const TypedFigure& figure) {
    rt::StandardMessageBox(TypedFigureRefusal(f.label, figure), rt::kBoxOk | rt::kBoxExclamation, "提示",
                           打印设置.Handle());
    f.box.SetFocus();
  };
  const Figure sizes[] = {{小票宽, FigureKind::kMeasure, "宽度", std::nullopt, 1, kLargestSide},
                          {小票高, FigureKind::kMeasure, "高度", std::nullopt, 1, kLargestSide}};
  ReceiptSettings paper;
  paper.paper = rt::IntToText(小票纸张.ListIndex());
  double* side[] = {&paper.width, &paper.height};
  for (int k = 0; k < 2; ++k) {
    const TypedFigure figure = read(sizes[k]);
    if (!figure) return refuse(sizes[k], figure);
    *side[k] = *figure;
  }
  const ReceiptPaper page = ReceiptPaperOf(paper);
  const Figure figures[] = {sizes[0],
                            sizes[1],
                            {小票上, FigureKind::kMeasure, "上边距", 0.0, 0, page.height},
                            {小票下, FigureKind::kMeasure, "下边距", 0.0, 0, page.height},
                            {小票左, FigureKind::kMeasure, "左边距", 0.0, 0, page.width},
                            {小票右, FigureKind::kMeasure, "右边距", 0.0, 0, page.width},
                            {小票分数, FigureKind::kWholeNumber, "分数", std::nullopt, 1, kMostCopies}};
  for (const Figure& f : figures) {
    if (const TypedFigure figure = read(f); !figure) return refuse(f, figure);
  }
  for (const Figure& f : figures)
    if (const TypedFigure figure = ReadTypedFigure(f.box.Text(), f.kind))
      f.box.SetText(rt::NumberToText(*figure));
  SettingsChange change = SettingsChange::Plain(Zovo());
  const auto write = [&](std::string_view key, std::string_view value) { change.Set("小票", key, value); };
  write("标题", 小票标题.Text());
  write("宽度", 小票宽.Text());
  write("高度", 小票高.Text());
  write("上", 小票上.Text());
  write("下", 小票下.Text());
  write("左", 小票左.Text());
  write("右", 小票右.Text());
  write("页脚1", 小票页脚1.Text());
  write("页脚2", 小票页脚2.Text());
  write("分数", 小票分数.Text());
  write("方向", rt::IntToText(小票方向.ListIndex()));
  write("纸张", rt::IntToText(小票纸张.ListIndex()));
  for (std::size_t i = 0; i < kReceiptItems.size(); ++i)
    write(kReceiptItems[i], 小票项目.Ticked(static_cast<int>(i)) ? "真" : "假");
  ShowDone("提示", change, 打印设置.Handle());
}

void DocPreferences::SaveDocHotKeys() {
  // A window registers each key once: a second function on the same key would never be reached.
  for (const auto& [caption, names, codes] :
       {std::tuple{"单据窗口快捷键", &hot_keys_.document_names, &hot_keys_.document_codes},
        std::tuple{"商品明细窗口快捷键", &hot_keys_.entry_names, &hot_keys_.entry_codes}}) {
    for (std::size_t i = 0; i < codes->size(); ++i) {
      const auto earlier = codes->begin() + static_cast<std::ptrdiff_t>(i);
      if ((*codes)[i].empty() || std::find(codes->begin(), earlier, (*codes)[i]) == earlier) continue;
      const std::string name = i < names->size() ? (*names)[i] : (*codes)[i];
      rt::StandardMessageBox(std::string(caption) + "“" + name + "”用了两次，同一个窗口快捷键不能相同",
                             rt::kBoxOk | rt::kBoxExclamation, "提示", 打印设置.Handle());
      return;
    }
  }
  SettingsChange change = SettingsChange::Plain(Zovo());
  change.Set("商品单据快捷", "物流名", Join(hot_keys_.document_names));
  change.Set("商品单据快捷", "物流数", Join(hot_keys_.document_codes));
  change.Set("商品单据快捷", "明细名", Join(hot_keys_.entry_names));
  change.Set("商品单据快捷", "明细数", Join(hot_keys_.entry_codes));
  const bool saved = change.Commit();
  if (DocumentWindow* window = module_.Window()) window->DocHotKeyCaptions();
  if (saved)
    rt::StandardMessageBox("完成", rt::kBoxOk | rt::kBoxQuestion, "提示", 打印设置.Handle());
  else
    rt::StandardMessageBox(change.Reason(), rt::kBoxOk | rt::kBoxCritical, "提示", 打印设置.Handle());
}

void DocPreferences::RestoreDefaultHotKeys() {
  hot_keys_ = HotKeyLists::Defaults();
  SettingsChange change = SettingsChange::Plain(Zovo());
  change.Set("商品单据快捷", "物流数", kDefaultHotKeyCodes);
  change.Set("商品单据快捷", "明细数", kDefaultHotKeyCodes);
  change.Set("商品单据快捷", "物流名", kDefaultHotKeyNames);
  change.Set("商品单据快捷", "明细名", kDefaultHotKeyNames);
  const bool saved = change.Commit();
  FillHotKeyNameBoxes();
  if (DocumentWindow* window = module_.Window()) window->DocHotKeyCaptions();
  // The defaults take no confirmation; only a write that failed is told.
  if (!saved)
    rt::StandardMessageBox(change.Reason(), rt::kBoxOk | rt::kBoxCritical, "提示", 打印设置.Handle());
}

void DocPreferences::SaveDiscountList() {
  PairColumns rows = ReadPairGrid(高级表格3.Grid());
  if (!ItemsFreeOf("&", {&rows.names, &rows.values}, 打印设置.Handle())) return;
  // The lines take a chosen discount as their rate: "9折" or "0,9" would price them at 9 or 0, and
  // "-0.9" below nothing.
  if (const std::optional<dialogs::CellRefusal> refusal =
          dialogs::ReadFigureCells(高级表格3.Grid(), 1, {{1, FigureKind::kRate, "折扣", 0.0, true}})) {
    rt::StandardMessageBox(refusal->message, rt::kBoxOk | rt::kBoxExclamation, {}, 打印设置.Handle());
    dialogs::FocusRefusedCell(高级表格3.Grid(), *refusal);
    return;
  }
  rows = ReadPairGrid(高级表格3.Grid());
  if (!rows.names.empty()) {
    SettingsChange change = SettingsChange::Plain(Zovo());
    change.Set("折扣", "名称", rt::Join(rows.names, "&"));
    change.Set("折扣", "折扣", rt::Join(rows.values, "&"));
    SaveAndReport(change, "保存完成！", rt::kBoxInformation, {}, 打印设置.Handle());
  }
  LoadDiscountList(module_);
}

void DocPreferences::WriteDisplayChoices(SettingsChange& change) {
  change.Set("编号显示方式", "编号显示", Choice(单选框1.Value()));
  change.Set("明细条码方式", "条码显示", Choice(条码框1.Value()));
  change.Set("明细详情方式", "详情显示", Choice(详情框1.Value()));
}

void DocPreferences::SaveDisplayLayout() {
  SettingsChange change = SettingsChange::Plain(Zovo());
  WriteDisplayChoices(change);
  change.Set("详情图片方式", "图形", Choice(正方框.Value()));
  change.Set("详情图片方式", "详情", Choice(只图片框.Value()));
  ShowDone({}, change, 打印设置.Handle());
}

void DocPreferences::SaveOtherSettings() {
  SettingsChange change = SettingsChange::Plain(Zovo());
  WriteDisplayChoices(change);
  change.Set("审核栏", "名称", 编辑框1.Text());
  change.Set("审核栏", "编号", rt::IntToText(组合框1.ListIndex()));
  ShowDone({}, change, 打印设置.Handle());
}

void DocPreferences::PickFontIntoBox(rt::EditBox& box, std::string_view fallback) {
  if (box.Text().empty()) box.SetText(fallback);
  const std::vector<std::string> parts = rt::Split(box.Text(), ",");
  rt::FontChoice choice;
  if (!parts.empty() && !parts[0].empty()) choice.font.name = parts[0];
  // A size that is missing or no number keeps the dialog's own.
  if (parts.size() > 1 && rt::TextToNumber(parts[1]) > 0) choice.font.size = rt::TextToNumber(parts[1]);
  if (!rt::FontDialog(&choice, 打印设置.Handle())) return;
  box.SetText(choice.font.name + "," + rt::IntToText(static_cast<int>(choice.font.size)));
}

void DocPreferences::CloseDocPreferences() {
  staff_picker_.reset();
  DocumentWindow* window = module_.Window();
  if (window == nullptr || !window->Exists()) return;
  // The first column shows the goods code or the article number, whichever is chosen now.
  const rt::GridHandle lines = window->LineGrid();
  const int width = window->LineGridWidth() * 14 / 100;
  const bool code = show_code_;
  rt::GridSetColumnWidth(lines, 1, code ? width : 0);
  rt::GridSetColumnWidth(lines, 0, code ? 0 : width);
  if (module_.Hooks().register_hot_keys) module_.Hooks().register_hot_keys(*window);
}

}  // namespace tarvin
