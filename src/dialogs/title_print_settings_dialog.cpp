/*
 * Runs a modal dialog that edits a print title, its font and seven page margins for one section of
 * an INI file. Two paths lead out of it: scaling or resetting the column widths takes effect at
 * once through the shared state, while the title, font and margins stay in their boxes until Save
 * checks them and writes two keys in one change. The controls exist only once the form's creation
 * event has run CreateControls, and the other routines rely on them.
 */
#include "dialogs/title_print_settings_dialog.h"

#include <array>
#include <cmath>

#include "core/entry_fields.h"
#include "dialogs/column_widths.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/grid_print_setup.h"
#include "dialogs/page_setup_text.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin::dialogs {

void TitlePrintSettings::TitlePrintSettingsOpen(std::string_view settings_file, std::string_view section,
                                                std::string_view title,
                                                const std::vector<std::string>& default_widths,
                                                std::vector<std::string>& widths, GridRef grid) {
  // Set before the dialog can open, because RestoreDefaults builds the default heading from this
  // title.
  state_.title = title;
  // A new dialog object is made inside the callback, so its controls last for one opening. It
  // keeps only references to the state and the reset flag, which belong to this instance and
  // outlive it.
  OpenOverWidthLists(state_, settings_file, section, grid, default_widths, widths, widths_reset_flag_,
                     [this] { TitlePrintSettingsDialog(state_, widths_reset_flag_).ShowModal(); });
}

void TitlePrintSettingsDialog::ShowModal() {
  // Registered before Create, so the handler is in place when the creation event comes.
  打印设置.On(rt::Event::kCreated, [this] { CreateControls(); });
  if (打印设置.Create("TitlePrintSettingsDialog", "打印设置", FixedDialogOptions(682, 226)))
    打印设置.ShowModal();
}

void TitlePrintSettingsDialog::CreateControls() {
  const rt::HWND form = 打印设置.Handle();
  分组框1.Create(form, "分组框1", 21, 8, 312, 160, "边距设置");
  const rt::HWND margins = 分组框1.Handle();
  // x and y give the corner of the edit box; the label's place is worked out from them. The
  // references tie each row to a control member of the dialog.
  struct MarginBox {
    rt::Label& label;
    rt::EditBox& box;
    const char* name;
    const char* caption;
    int x, y, label_width;
  };
  const MarginBox boxes[] = {
      {上标签, 上, "上", "上：", 48, 24, 32},
      {下标签, 下, "下", "下：", 200, 24, 32},
      {左标签, 左, "左", "左：", 48, 56, 32},
      {右标签, 右, "右", "右：", 200, 56, 32},
      {眉标签, 眉, "眉", "页眉：", 48, 88, 40},
      {脚标签, 脚, "脚", "页脚：", 200, 88, 40},
      {间隔标签, 间隔, "间隔", "表头与表格间隔：", 120, 120, 104},
  };
  for (const MarginBox& m : boxes) {
    // The label ends where its box begins: for 眉, x 48 less a width of 40 puts the label at 8, and
    // y 88 becomes 92.
    MakeTransparentLabel(m.label, margins, std::string(m.name) + "标签", m.x - m.label_width, m.y + 4,
                         m.label_width, 20, m.caption);
    MakeSpinBox(m.box, margins, m.name, m.x, m.y, 80, 24, 0, 100);
  }

  分组框2.Create(form, "分组框2", 344, 16, 320, 88, "标题设置");
  const rt::HWND heading = 分组框2.Handle();
  MakeTransparentLabel(标题标签, heading, "标题标签", 8, 28, 64, 20, "修改标题：");
  修改标题.Create(heading, "修改标题", 72, 24, 240, 24);
  MarkFieldless(修改标题, "a print title kept in an INI file");
  MakeTransparentLabel(字体标签, heading, "字体标签", 8, 58, 64, 20, "标题字体：");
  // The text has the form "name,size", which ChooseFont splits and Save appends to the title.
  // Being read-only, it changes only through the font dialog or the defaults.
  字体编辑框.Create(heading, "字体编辑框", 72, 56, 96, 22, "黑体,14", {.read_only = true});
  按钮3.Create(heading, "按钮3", 170, 56, 22, 22, ">>");

  默认.Create(form, "默认", 344, 112, 96, 24, "恢复边距默认值");
  默认1.Create(form, "默认1", 344, 144, 96, 24, "恢复列宽默认值");
  MakeTransparentLabel(缩放标签, form, "缩放标签", 504, 116, 72, 20, "缩放列宽：");
  MakeSpinBox(眉1, form, "眉1", 576, 112, 40, 24, -100, 100);
  MakeTransparentLabel(百分号标签, form, "百分号标签", 620, 116, 20, 20, "%");
  保存.Create(form, "保存", 512, 160, 64, 24, "保存");
  按钮2.Create(form, "按钮2", 584, 160, 64, 24, "退出");

  // Handlers are attached after all the controls are made, so setting them up cannot trigger one.
  眉1.On(rt::Event::kChanged, [this] { ScaleWidths(); });
  默认1.On(rt::Event::kClick, [this] { RestoreDefaultWidths(); });
  默认.On(rt::Event::kClick, [this] { RestoreDefaults(); });
  按钮3.On(rt::Event::kClick, [this] { ChooseFont(); });
  保存.On(rt::Event::kClick, [this] { Save(); });
  按钮2.On(rt::Event::kClick, [this] { Exit(); });
}

// Passes on the raw text at each change of the box, and looks the grid up anew each time.
void TitlePrintSettingsDialog::ScaleWidths() {
  ScaleColumnWidths(ResolveGrid(state_.grid), state_.widths, 眉1.Text());
}

void TitlePrintSettingsDialog::RestoreDefaultWidths() {
  // The namespace is needed: the bare name would find this member, which takes no arguments.
  dialogs::RestoreDefaultWidths(state_, widths_reset_flag_);
}

void TitlePrintSettingsDialog::RestoreDefaults() {
  // This is the order of the stored margin list, not that of the screen: left, right, top, bottom,
  // header, footer, gap. Save must list its boxes in the same order, or values would change
  // places.
  const std::array<rt::EditBox*, 7> order{&左, &右, &上, &下, &眉, &脚, &间隔};
  const std::vector<std::string> margins = FitItems(kGridPrintSetupDefault, 7);
  for (std::size_t k = 0; k < order.size(); ++k) order[k]->SetText(margins[k]);
  const GridPrintTitle title = ParseGridPrintTitle(DefaultGridPrintTitle(state_.title));
  修改标题.SetText(title.title);
  字体编辑框.SetText(title.font + "," + title.size);
}

// The present text presets the font dialog: "黑体,14" gives the name 黑体 and the size 14.
void TitlePrintSettingsDialog::ChooseFont() {
  const std::vector<std::string> items = FitItems(字体编辑框.Text(), 3);
  rt::FontChoice choice;
  choice.font.name = items[0];
  choice.font.size = rt::TextToInt(items[1]);
  // A cancelled dialog leaves the preset, which then goes back into the box.
  rt::FontDialog(&choice, 打印设置.Handle());
  字体编辑框.SetText(choice.font.name + "," + rt::NumberToText(choice.font.size));
}

void TitlePrintSettingsDialog::Save() {
  // The grid prints these margins as whole points: none past the largest page.
  constexpr double kLargestPagePoints = kLargestPageMm / 25.4 * 72;
  // The percentage is checked although it is not stored; a refused one stops the whole save.
  if (!ReadWidthPercentBox(眉1)) return;
  const auto whole = [&](rt::EditBox& box, std::string_view label) {
    // Millimetres become points through 25.4 mm and 72 points to the inch, rounded down to a whole
    // number. A page of 297 mm, for example, would give 841.9 and so a limit of 841.
    return BoundedBox{&box, label, FigureKind::kWholeNumber, 0, std::floor(kLargestPagePoints)};
  };
  const auto margins =
      ReadBoundedBoxes({whole(左, "左"), whole(右, "右"), whole(上, "上"), whole(下, "下"), whole(眉, "页眉"),
                        whole(脚, "页脚"), whole(间隔, "表头与表格间隔")});
  // One refused margin leaves both keys unwritten.
  if (!margins) return;
  SettingsChange change = SettingsChange::Plain(state_.settings_file);
  // Title and font share one value: a title "销售 单" with "黑体,14" is stored as "销售单,黑体,14".
  change.Set(state_.section, kGridPrintTitleKey, RemoveSpaces(修改标题.Text() + "," + 字体编辑框.Text()));
  // The widths act on the caller's grid at once and the caller keeps them with its own columns: a
  // copy under the print section would be read by nothing.
  change.Set(state_.section, kPageSetupKey, rt::Join(*margins, ","));
  SaveSettingsChange(change);
}

void TitlePrintSettingsDialog::Exit() { 打印设置.Close(); }

}  // namespace tarvin::dialogs
