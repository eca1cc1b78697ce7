/*
 * Edits the page setup kept as one text of ten parts under a single ini key. Create reads that
 * text into loaded_ and fills the boxes; Save checks the boxes, joins them into one text again and
 * writes it. The order of the parts (left, right, top, bottom, header, footer, direction, paper,
 * width, height) is shared by Fill, Save and the custom branch of ChoosePaper, so it must change
 * in all three together. loaded_ is set in Create alone and keeps the state at opening, even after
 * a save.
 */
#include "accounting/ledgers/multi_column_page_setup_window.h"

#include <cmath>

#include "accounting/chart/accounting_routines.h"
#include "core/entry_fields.h"
#include "core/typed_figure.h"
#include "dialogs/dialog_controls.h"
#include "runtime/controls/printer.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr rt::Colour kReadOnlyBack = 0xECECEC;
constexpr rt::Colour kEditableBack = 0xFFFFFF;
// What the boxes accept: margins in millimetres, a custom paper in centimetres.
constexpr double kMostMargin = 100;
constexpr double kLeastPaperSize = 1;
constexpr double kMostPaperSize = 300;

}  // namespace

MultiColumnPageSetupWindow::MultiColumnPageSetupWindow(ui::UiInstance& accounting_ui,
                                                       std::string settings_file, std::string section,
                                                       std::string default_text)
    : ui_(accounting_ui),
      settings_file_(std::move(settings_file)),
      section_(std::move(section)),
      default_text_(std::move(default_text)) {}

// The form is destroyed while the controls on it are still live members.
MultiColumnPageSetupWindow::~MultiColumnPageSetupWindow() { 打印设置.Destroy(); }

bool MultiColumnPageSetupWindow::Create() {
  // Without the form there is no parent for the controls, so nothing else is made and the caller
  // must not go on to ShowModal.
  if (!打印设置.Create("打印设置", "打印设置", dialogs::FixedDialogOptions(kWidth, kHeight))) {
    return false;
  }
  CreateControls();
  loaded_ = dialogs::PageSetupText::Parse(
      rt::ReadIniItem(settings_file_, section_, dialogs::kPageSetupKey, default_text_));
  const std::vector<std::string> papers = rt::PrinterPaperNames();
  // The printer's own names replace the fixed list from CreateControls. This comes before Fill,
  // which puts the stored paper name into the finished box.
  if (!papers.empty()) {
    std::vector<std::string> items{std::string(dialogs::kCustomPaper)};
    items.insert(items.end(), papers.begin(), papers.end());
    纸张.SetItems(items);
  }
  Fill(loaded_);
  return true;
}

void MultiColumnPageSetupWindow::CreateControls() {
  const rt::HWND form = 打印设置.Handle();
  分组框1.Create(form, "分组框1", 19, 8, 370, 236, "打印设置");
  const rt::HWND page = 分组框1.Handle();
  纸型标签.Create(page, "纸型标签", 24, 26, 30, 20, "纸型");
  纸张.Create(page, "纸张", 59, 26, 96, 20, rt::ComboStyle::kEditable);
  纸张.SetItems({"A3", "A4", "A5", "B4", "B5", "自定义"});
  MarkFieldless(纸张, kIniSetting);
  方向标签.Create(page, "方向标签", 192, 26, 40, 20, "方向：");
  间隔.Create(page, "间隔", 232, 26, 96, 20);
  间隔.SetItems({"纵向", "横向"});
  宽度标签.Create(page, "宽度标签", 24, 56, 157, 20, "宽度                厘米");
  高度标签.Create(page, "高度标签", 24, 86, 157, 20, "高度                厘米");
  // Both size boxes start locked and grey; ChoosePaper opens them when the custom paper is chosen.
  const rt::EditOptions size_box{.kind = rt::EditKind::kDecimal, .read_only = true};
  纸宽.Create(page, "纸宽", 59, 56, 82, 20, {}, size_box);
  纸高.Create(page, "纸高", 59, 86, 82, 20, {}, size_box);
  纸宽.SetBackColour(kReadOnlyBack);
  纸高.SetBackColour(kReadOnlyBack);
  // These four arrays run in parallel, one index for each margin or band. Their order is that of
  // the screen, not that of the stored text, which begins with the left margin.
  rt::Label* labels[] = {&上标签, &下标签, &左标签, &右标签, &眉标签, &脚标签};
  rt::EditBox* boxes[] = {&上, &下, &左, &右, &眉, &脚};
  const char* names[] = {"上", "下", "左", "右", "眉", "脚"};
  const char* captions[] = {"上：", "下：", "左：", "右：", "页眉：", "页脚："};
  for (int i = 0; i < 6; ++i) {
    // The four margins go in the right column at y 56, 86, 116 and 146; header and footer go in
    // the left one at 116 and 146, below the paper size.
    const int x = i < 4 ? 192 : 24;
    const int y = i < 4 ? 56 + 30 * i : 116 + 30 * (i - 4);
    labels[i]->Create(page, std::string(names[i]) + "标签", x, y, 40, 20, captions[i]);
    boxes[i]->Create(page, names[i], x + 40, y, 75, 20, {}, {.kind = rt::EditKind::kDecimal});
  }
  for (rt::EditBox* box : {&纸宽, &纸高, &上, &下, &左, &右, &眉, &脚}) MarkFieldless(*box, kFigureBox);
  默认.Create(page, "默认", 200, 200, 120, 24, "恢复边距默认值");
  保存.Create(form, "保存", 216, 262, 80, 24, "保存");
  按钮2.Create(form, "按钮2", 304, 262, 80, 24, "退出");
  纸张.On(rt::Event::kChosen, [this] { ChoosePaper(); });
  默认.On(rt::Event::kClick, [this] { RestoreDefaults(); });
  保存.On(rt::Event::kClick, [this] { Save(); });
  按钮2.On(rt::Event::kClick, [this] { Exit(); });
}

void MultiColumnPageSetupWindow::Fill(const dialogs::PageSetupItems& items) {
  左.SetText(items[0]);
  右.SetText(items[1]);
  上.SetText(items[2]);
  下.SetText(items[3]);
  眉.SetText(items[4]);
  脚.SetText(items[5]);
  // The direction is stored as its place in the list, 0 for 纵向 and 1 for 横向. The default text
  // "22,2,27,9,0.8,0.5,1,A4,21.0,29.7" has 1 in this place and so means 横向.
  间隔.SetListIndex(rt::TextToInt(items[6]));
  纸张.SetText(items[7]);
  纸宽.SetText(items[8]);
  纸高.SetText(items[9]);
}

void MultiColumnPageSetupWindow::ChoosePaper() {
  const int index = 纸张.ListIndex();
  // 纸张 can also be typed in, and a text that matches no list item has no index; the size boxes
  // then stay as they are.
  if (index < 0) return;
  const std::string paper = 纸张.ItemText(index);
  const bool custom = paper == dialogs::kCustomPaper;
  for (rt::EditBox* box : {&纸宽, &纸高}) {
    box->SetReadOnly(!custom);
    box->SetBackColour(custom ? kEditableBack : kReadOnlyBack);
  }
  if (custom) {
    // The custom size as stored when the window opened, not what was typed since.
    纸宽.SetText(loaded_[8]);
    纸高.SetText(loaded_[9]);
    return;
  }
  // The size depends on the direction as well as on the paper; only index 0, 纵向, counts as
  // upright.
  const dialogs::PaperSizeTexts size = dialogs::PaperSizeTable(paper, 间隔.ListIndex() != 0);
  纸宽.SetText(size.width);
  纸高.SetText(size.height);
}

// All ten parts go back to the default, paper and direction included. The ini file and loaded_
// stay as they are until something else changes them.
void MultiColumnPageSetupWindow::RestoreDefaults() { Fill(dialogs::PageSetupText::Parse(default_text_)); }

void MultiColumnPageSetupWindow::Save() {
  // Margins and a custom paper are written as the numbers read, so the print reads what was typed.
  rt::EditBox* boxes[] = {&左, &右, &上, &下, &眉, &脚, &纸宽, &纸高};
  // The labels are matched to the boxes by index and name the box in a refusal. Indexes 6 and 7
  // are the paper size, which the loop checks for the custom paper only.
  const char* labels[] = {"左边距", "右边距", "上边距", "下边距", "页眉", "页脚", "宽度", "高度"};
  const bool custom = 纸张.Text() == dialogs::kCustomPaper;
  std::string texts[8];
  for (int i = 0; i < 8; ++i) {
    texts[i] = boxes[i]->Text();
    // A printer's paper brings its own size, "默认" included.
    if (i >= 6 && !custom) continue;
    // The page text is stored without spaces, so "1 0" is the 10 it has always been.
    std::erase(texts[i], ' ');
    // 页眉 and 页脚 are the heights the print gives its page header and footer, in cm.
    const double most = i < 4 ? kMostMargin : i < 6 ? kMostPageBandHeight : kMostPaperSize;
    // Margins must lie between 0 and 100, header and footer between 0 and kMostPageBandHeight, a
    // custom size between 1 and 300; a custom width of 0.5 is therefore refused.
    const TypedFigure figure =
        ReadTypedFigureWithin(texts[i], FigureKind::kMeasure, i < 6 ? 0 : kLeastPaperSize, most);
    if (!figure) {
      // The first refused box ends the save before anything is written. Its text is selected, so
      // the next typing replaces it.
      ui::ShowMessageBox(ui_.Ui(), 打印设置.Handle(), TypedFigureRefusal(labels[i], figure),
                         {.kind = ui::kBoxConfirm});
      boxes[i]->SetFocus();
      boxes[i]->SelectAll();
      return;
    }
    texts[i] = rt::NumberToText(*figure);
  }
  // Direction and paper stand between the footer and the size, so texts[6] and texts[7] become
  // parts 8 and 9.
  const dialogs::PageSetupItems items{
      texts[0],    texts[1], texts[2], texts[3], texts[4], texts[5], rt::IntToText(间隔.ListIndex()),
      纸张.Text(), texts[6], texts[7]};
  std::string refusal;
  // The margins have passed their checks by now, so a refusal here sends the user to 纸张, whose
  // text is free.
  const std::optional<std::string> page = dialogs::PageSetupText::Format(items, &refusal);
  if (!page) {
    ui::ShowMessageBox(ui_.Ui(), 打印设置.Handle(), refusal, {.kind = ui::kBoxConfirm});
    纸张.SetFocus();
    return;
  }
  // The window stays open after success and failure alike, so a failed save can be tried again
  // with the same entries.
  const bool saved = rt::WriteIniItem(settings_file_, section_, dialogs::kPageSetupKey, *page);
  ui::ShowMessageBox(ui_.Ui(), 打印设置.Handle(),
                     saved ? std::string("完成") : rt::IniLastError() + "，保存失败",
                     {.kind = ui::kBoxConfirm});
}

}  // namespace tarvin
