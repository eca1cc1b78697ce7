/*
 * Shows the modal window that edits a stored page setup and adjusts a grid's column widths.
 * PrintSettingsOpen records the caller's choices in state_ and has OpenOverWidthLists run the
 * dialog, whose creation event builds the controls and then loads them. The page boxes are plain
 * text until 保存 checks them, while the width controls pass state_.widths on to be changed as they
 * are used. Save gathers both parts in one SettingsChange, so a refused box leaves the settings
 * file unwritten.
 */
#include "dialogs/print_settings_dialog.h"

#include <cmath>

#include "core/entry_fields.h"
#include "core/settings_options.h"
#include "dialogs/column_widths.h"
#include "dialogs/dialog_controls.h"
#include "runtime/controls/printer.h"
#include "runtime/text/number_text.h"

namespace tarvin::dialogs {
namespace {

constexpr rt::Colour kReadOnlyBack = 0xECECEC;
constexpr rt::Colour kEditableBack = 0xFFFFFF;

}  // namespace

// An empty reader name means that nothing reads the value for this caller, so that option is left
// undeclared; a caller may end up with both options, one or none.
void DeclarePrintSettingsOptions(SettingsOptionRegistry& registry, std::string_view caller,
                                 std::string_view file, std::string_view section,
                                 std::string_view print_reader, std::string_view widths_reader) {
  const std::string window = std::string(caller) + " 打印设置";
  if (!print_reader.empty())
    registry.Declare({window, std::string(file), std::string(section), std::string(kPageSetupKey), "上",
                      "保存", "3", std::string(print_reader)});
  if (!widths_reader.empty())
    registry.Declare({window, std::string(file), std::string(section), std::string(kColumnWidthsKey), "眉1",
                      "保存", "50", std::string(widths_reader)});
}

void PrintSettings::PrintSettingsOpen(std::string_view settings_file, std::string_view section,
                                      std::string_view /*title*/,
                                      const std::vector<std::string>& default_widths,
                                      std::vector<std::string>& widths, GridRef grid, int no_grid_flag,
                                      bool page_setup) {
  // Both flags must be in state_ before OpenOverWidthLists is called, because Load reads them
  // while the window is being created. The dialog is a temporary that holds references to state_
  // and the reset flag, so its edits outlive it.
  state_.no_grid_flag = no_grid_flag;
  state_.page_setup = page_setup;
  OpenOverWidthLists(state_, settings_file, section, grid, default_widths, widths, widths_reset_flag_,
                     [this] { PrintSettingsDialog(state_, widths_reset_flag_).ShowModal(); });
}

void PrintSettingsDialog::ShowModal() {
  // Connected before Create, which raises the event; a handler added afterwards would miss it and
  // leave the window empty. The controls come first because Load writes into them.
  打印设置.On(rt::Event::kCreated, [this] {
    CreateControls();
    Load();
  });
  if (打印设置.Create("PrintSettingsDialog", "打印设置", FixedDialogOptions(414, 372))) 打印设置.ShowModal();
}

void PrintSettingsDialog::CreateControls() {
  const rt::HWND form = 打印设置.Handle();
  分组框1.Create(form, "分组框1", 19, 8, 370, 192, "打印设置");
  const rt::HWND page = 分组框1.Handle();
  标签10.Create(page, "标签10", 24, 26, 26, 20, "纸型");
  纸张.Create(page, "纸张", 59, 26, 96, 20, rt::ComboStyle::kEditable);
  纸张.SetItems({"A3", "A4", "A5", "B4", "B5", "自定义"});
  MarkFieldless(纸张, kIniSetting);
  MakeTransparentLabel(透明标签7, page, "透明标签7", 192, 26, 40, 20, "方向：");
  方向.Create(page, "方向", 232, 26, 96, 20);
  // The position in this list is what gets stored: 0 for 纵向, 1 for 横向. ApplyPageSetup adds 1 to it
  // for the printer, so reordering the items would turn stored setups round.
  方向.SetItems({"纵向", "横向"});
  // The size boxes lie in the gap of their labels' texts.
  标签11.Create(page, "标签11", 24, 51, 157, 20, "宽度                厘米");
  const rt::EditOptions size_box{.kind = rt::EditKind::kDecimal, .read_only = true};
  纸宽.Create(page, "纸宽", 59, 51, 82, 20, {}, size_box);
  标签12.Create(page, "标签12", 24, 76, 157, 20, "高度                厘米");
  纸高.Create(page, "纸高", 59, 76, 82, 20, {}, size_box);
  纸宽.SetBackColour(kReadOnlyBack);
  纸高.SetBackColour(kReadOnlyBack);
  // A custom paper's sides, typed once 自定义 is chosen.
  MarkFieldless(纸宽, kFigureBox);
  MarkFieldless(纸高, kFigureBox);
  MakeTransparentLabel(透明标签1, page, "透明标签1", 192, 51, 24, 20, "上：");
  MakeSpinBox(上, page, "上", 232, 51, 75, 20, 0, 100);
  MakeTransparentLabel(透明标签6, page, "透明标签6", 192, 76, 24, 20, "下：");
  MakeSpinBox(下, page, "下", 232, 76, 75, 20, 0, 100);
  MakeTransparentLabel(透明标签2, page, "透明标签2", 192, 101, 24, 20, "左：");
  MakeSpinBox(左, page, "左", 232, 101, 75, 20, 0, 100);
  MakeTransparentLabel(透明标签5, page, "透明标签5", 192, 128, 24, 20, "右：");
  MakeSpinBox(右, page, "右", 232, 128, 75, 20, 0, 100);
  const rt::EditOptions decimal{.kind = rt::EditKind::kDecimal};
  MakeTransparentLabel(透明标签3, page, "透明标签3", 24, 101, 40, 20, "页眉：");
  眉.Create(page, "眉", 59, 101, 96, 20, {}, decimal);
  MakeTransparentLabel(透明标签4, page, "透明标签4", 24, 128, 40, 20, "页脚：");
  脚.Create(page, "脚", 59, 128, 96, 20, {}, decimal);
  MarkFieldless(眉, kFigureBox);
  MarkFieldless(脚, kFigureBox);
  默认.Create(page, "默认", 240, 160, 96, 24, "恢复边距默认值");

  分组框2.Create(form, "分组框2", 18, 208, 370, 72, "表格设置");
  // Positions in a group count from the group's own corner: 默认1 at 8, 32 stands at 26, 240 on the
  // form.
  const rt::HWND table = 分组框2.Handle();
  默认1.Create(table, "默认1", 8, 32, 96, 24, "恢复列宽默认值");
  MakeTransparentLabel(透明标签10, table, "透明标签10", 168, 32, 72, 24, "同步缩放列宽：");
  MakeSpinBox(眉1, table, "眉1", 248, 32, 40, 24, -100, 100);
  MakeTransparentLabel(透明标签11, table, "透明标签11", 304, 32, 32, 24, "%");
  保存.Create(form, "保存", 216, 296, 80, 24, "保存");
  按钮2.Create(form, "按钮2", 304, 296, 80, 24, "退出");

  纸张.On(rt::Event::kChosen, [this] { ChoosePaper(); });
  默认.On(rt::Event::kClick, [this] { RestoreDefaultPage(); });
  默认1.On(rt::Event::kClick, [this] { RestoreDefaultWidths(); });
  眉1.On(rt::Event::kChanged, [this] { ScaleWidths(); });
  保存.On(rt::Event::kClick, [this] { Save(); });
  按钮2.On(rt::Event::kClick, [this] { Exit(); });
}

void PrintSettingsDialog::Load() {
  state_.loaded_items = ReadPageSetup(state_.settings_file, state_.section);
  // The printer's own papers replace the fixed list, with the custom entry put in front; when no
  // names come back, the list from CreateControls stays. This precedes FillPageBoxes, which sets
  // the stored paper name over the finished list.
  const std::vector<std::string> papers = rt::PrinterPaperNames();
  if (!papers.empty()) {
    std::vector<std::string> items{std::string(kCustomPaper)};
    items.insert(items.end(), papers.begin(), papers.end());
    纸张.SetItems(items);
  }
  // Choosing a paper is the operator's: 纸宽 and 纸高 stay read-only until then.
  FillPageBoxes(state_.loaded_items);
  // Either list is enough: with no current widths but some defaults, the controls are still
  // offered. RestoreDefaultWidths, ScaleWidths and Save all test this result.
  widths_offered_ = state_.no_grid_flag != 1 && ResolveGrid(state_.grid) != 0 &&
                    !(state_.widths.empty() && state_.default_widths.empty());
  for (rt::Control* control : std::initializer_list<rt::Control*>{&默认1, &眉1})
    control->SetEnabled(widths_offered_);
  for (rt::Control* control :
       std::initializer_list<rt::Control*>{&纸张, &方向, &纸宽, &纸高, &上, &下, &左, &右, &眉, &脚, &默认})
    control->SetEnabled(state_.page_setup);
}

// The item order is fixed: left, right, top and bottom margins, header, footer, orientation index,
// paper name, width, height. SetPageSetup builds its items in the same order, so the two must
// change together. Margins are in mm, the paper's sides in cm.
void PrintSettingsDialog::FillPageBoxes(const PageSetupItems& items) {
  左.SetText(items[0]);
  右.SetText(items[1]);
  上.SetText(items[2]);
  下.SetText(items[3]);
  眉.SetText(items[4]);
  脚.SetText(items[5]);
  方向.SetListIndex(rt::TextToInt(items[6]));
  纸张.SetText(items[7]);
  纸宽.SetText(items[8]);
  纸高.SetText(items[9]);
}

void PrintSettingsDialog::ChoosePaper() {
  // A negative index means that no list entry is selected, as with a name typed into the editable
  // box; the size boxes then stay as they are.
  const int index = 纸张.ListIndex();
  if (index < 0) return;
  const std::string paper = 纸张.ItemText(index);
  const bool custom = paper == kCustomPaper;
  for (rt::EditBox* box : {&纸宽, &纸高}) {
    box->SetReadOnly(!custom);
    box->SetBackColour(custom ? kEditableBack : kReadOnlyBack);
  }
  if (custom) {
    // The size stored when the window opened, whatever the boxes showed since.
    纸宽.SetText(state_.loaded_items[8]);
    纸高.SetText(state_.loaded_items[9]);
  } else {
    FillPaperSize(paper);
  }
}

void PrintSettingsDialog::FillPaperSize(const std::string& paper_name) {
  const PaperSizeTexts size = PaperSizeTable(paper_name, 方向.ListIndex() != 0);
  纸宽.SetText(size.width);
  纸高.SetText(size.height);
}

// Refills all ten items, paper and orientation included, but only in the boxes.
// state_.loaded_items keeps the stored values, so choosing the custom paper afterwards still
// brings back the stored size.
void PrintSettingsDialog::RestoreDefaultPage() { FillPageBoxes(PageSetupText::Parse(kPageSetupDefault)); }

void PrintSettingsDialog::RestoreDefaultWidths() {
  if (!widths_offered_) return;
  // The namespace is spelled out because this method's own name hides the free function of the
  // same name.
  dialogs::RestoreDefaultWidths(state_, widths_reset_flag_);
}

void PrintSettingsDialog::ScaleWidths() {
  if (!widths_offered_) return;
  ScaleColumnWidths(ResolveGrid(state_.grid), state_.widths, 眉1.Text());
}

void PrintSettingsDialog::Save() {
  // A custom paper is typed (1 to 300 cm); a chosen one keeps the size the program filled in, and
  // "默认" (the printer's own) is bounded by the largest page. Margins lie within the page (mm).
  if (!ReadWidthPercentBox(眉1)) return;
  SettingsChange change = SettingsChange::Plain(state_.settings_file);
  if (widths_offered_) change.Set(state_.section, kColumnWidthsKey, JoinTextArray(state_.widths, ","));
  // With page_setup false the check is skipped and the stored page setup is left out of the
  // change. A refusal returns before SaveSettingsChange, so the widths set above are not written
  // either.
  if (state_.page_setup && !SetPageSetup(change)) return;
  SaveSettingsChange(change);
}

// Checks run from the paper to the margins that must fit it, and then to the whole text. `change`
// is touched only at the end, so a false result leaves it as it was.
bool PrintSettingsDialog::SetPageSetup(SettingsChange& change) {
  std::string width = 纸宽.Text();
  std::string height = 纸高.Text();
  if (纸张.Text() == kCustomPaper) {
    const auto size = ReadBoundedBoxes({{&纸宽, "宽度", FigureKind::kMeasure, 1, kLargestPageMm / 10},
                                        {&纸高, "高度", FigureKind::kMeasure, 1, kLargestPageMm / 10}});
    if (!size) return false;
    width = (*size)[0];
    height = (*size)[1];
  }
  // Turns a side in cm into the upper bound in mm for the margins: "21" gives 210. A side that is
  // unreadable, not positive or too large gives kLargestPageMm, so a paper of unknown size does
  // not block its margins.
  const auto side_mm = [](const std::string& cm) {
    const TypedFigure figure = ReadTypedFigure(cm, FigureKind::kMeasure);
    return figure && *figure > 0 && *figure * 10 <= kLargestPageMm ? *figure * 10 : kLargestPageMm;
  };
  // The size boxes show the paper as it lies (a landscape paper's sides exchanged).
  const double across = side_mm(width);
  const double down = side_mm(height);
  // On a paper of 21 by 29.7 cm, left and right may each reach 210 and the other four 297. The
  // results come back in the order asked, which the items below rely on.
  const auto margins = ReadBoundedBoxes({{&左, "左", FigureKind::kMeasure, 0, across},
                                         {&右, "右", FigureKind::kMeasure, 0, across},
                                         {&上, "上", FigureKind::kMeasure, 0, down},
                                         {&下, "下", FigureKind::kMeasure, 0, down},
                                         {&眉, "页眉", FigureKind::kMeasure, 0, down},
                                         {&脚, "页脚", FigureKind::kMeasure, 0, down}});
  if (!margins) return false;
  const PageSetupItems items{(*margins)[0],
                             (*margins)[1],
                             (*margins)[2],
                             (*margins)[3],
                             (*margins)[4],
                             (*margins)[5],
                             rt::IntToText(方向.ListIndex()),
                             纸张.Text(),
                             width,
                             height};
  std::string refusal;
  // The typed figures have passed their bounds by now, so a refusal moves the focus to 纸张, whose
  // text has not been checked before.
  const std::optional<std::string> page = PageSetupText::Format(items, &refusal);
  if (!page) {
    rt::StandardMessageBox(refusal, rt::kBoxExclamation);
    纸张.SetFocus();
    return false;
  }
  change.Set(state_.section, kPageSetupKey, *page);
  return true;
}

// Closes without writing anything; column widths changed earlier are not put back here.
void PrintSettingsDialog::Exit() { 打印设置.Close(); }

}  // namespace tarvin::dialogs
