/*
 * Builds and runs the window the ledger windows derive from. Create makes the form, the drawn
 * elements, the overlay edit box and the viewer, lets the derived window add its own parts, then
 * loads the template and starts the viewer. Clicks arrive at OnClick, which passes them to the
 * tiles, the period boxes or the derived window. The period is kept as text in three read-only
 * boxes; 编辑框1 writes into the one numbered by edited_box_, and ReadPeriod turns the three texts
 * into a checked period.
 */
#include "accounting/ledgers/ledger_window_base.h"

#include "core/entry_fields.h"
#include "core/report_template.h"
#include "core/step_number.h"
#include "core/typed_figure.h"
#include "dialogs/window_routines.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr int kBoxWidth = 80;
constexpr int kBoxHeight = 22;
constexpr int kTileWidth = 62;
constexpr int kTileHeight = 60;

}  // namespace

// Only binds the elements to the instance's Ui; the form is made in Create. Create calls virtual
// methods such as CreateOwn, which would not reach the derived window from this constructor. The
// instance and the module are kept as references, so both have to outlive the window.
LedgerWindowBase::LedgerWindowBase(ui::UiInstance& accounting_ui, AccountingModule& module, Look look)
    : host(accounting_ui.Ui()),
      band(accounting_ui.Ui()),
      title(accounting_ui.Ui()),
      年标签(accounting_ui.Ui()),
      月标签(accounting_ui.Ui()),
      到标签(accounting_ui.Ui()),
      止月标签(accounting_ui.Ui()),
      年框(accounting_ui.Ui()),
      起月框(accounting_ui.Ui()),
      止月框(accounting_ui.Ui()),
      ui_(accounting_ui),
      module_(module),
      look_(std::move(look)) {}

LedgerWindowBase::~LedgerWindowBase() { DestroyWindow(); }

// The Exists check covers a window whose Create stopped before the viewer was made.
void LedgerWindowBase::DestroyWindow() {
  // The viewer lets go of the report, and the host and elements outlive the attachment.
  if (查询显示器1.Exists()) 查询显示器1.SetReport(nullptr);
  form.Destroy();
}

bool LedgerWindowBase::Create() {
  if (!form.Create(look_.caption, look_.caption, {.x = 50, .y = 50, .width = kWidth, .height = kHeight}))
    return false;
  const rt::HWND w = form.Handle();
  // Every accounting window keeps its skin under its own title.
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), look_.caption, "skin\\bk\\3.jpg");
  host.Attach(w, {.skin = skin,
                  .frame_bits = ui::kFrameCloseButton | ui::kFrameMinimiseButton | ui::kFrameMaximiseButton |
                                dialogs::kSkinCaptionButton,
                  .skin_stretch = 1});
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnClick(key, kind); });
  host.OnResized([this] { LayOut(); });
  band.Create(w, 0, 32, kWidth, 100, skin);
  // Every accounting window's title is white at alpha 200.
  title.Create(w, look_.title, 16, 22, kWidth / 2, 30,
               {.text_colour = ui::ColorToArgb(0xFFFFFF, 200), .font_name = "黑体", .font_size = 18.0f});
  const ui::UiLabelOptions caption{.text_colour = ui::ColorToArgb(0x000000, 230), .alignment = 4};
  ui::UiLabel* labels[] = {&年标签, &月标签, &到标签, &止月标签};
  const char* words[] = {"年", "月", "到", "月"};
  // Labels and boxes repeat every 120: box 0 runs from 48 to 128, where label 1 begins, and the
  // fourth label follows the last box.
  for (int i = 0; i < 4; ++i)
    labels[i]->Create(w, words[i], 8 + 120 * i, look_.box_top, 39, kBoxHeight, caption);
  ui::UiEditBox* boxes[] = {&年框, &起月框, &止月框};
  for (int i = 0; i < 3; ++i) {
    boxes[i]->Create(w, " ", 48 + 120 * i, look_.box_top, kBoxWidth, kBoxHeight);
    boxes[i]->InputMode(ui::kEditReadOnly);
    MarkFieldless(*boxes[i], kShownOnly);
  }
  for (std::size_t i = 0; i < look_.tiles.size(); ++i) {
    std::string icon;
    // The result is not checked: a tile is made whether or not its icon could be read.
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(i + 1) + ".png"), icon);
    tiles.emplace_back(ui_.Ui());
    tiles.back().Create(
        w, look_.tiles[i], 0, look_.tile_top, kTileWidth, kTileHeight,
        {.icon_bytes = icon, .icon_above = true, .text_colour = ui::ColorToArgb(0xFFFFFF, 230)});
  }
  编辑框1.Create(w, "编辑框1", 48, look_.box_top, kBoxWidth - 16, kBoxHeight);
  编辑框1.SetVisible(false);
  MarkFieldless(编辑框1, kFigureBox);  // a period box's year or month, over it
  // Each change is copied at once, so Period can read the boxes alone and never has to look at
  // 编辑框1.
  编辑框1.On(rt::Event::kChanged, [this] { CopyOverlayText(); });
  编辑框1.On(rt::Event::kWheel, [this](rt::ControlEvent& event) { StepOverlay(event.value); });
  查询显示器1.Create(w, "查询显示器1", 8, ViewerTop(), 600, 400);
  report.ConnectEvents({[this] { InitializeReport(); }, [this] { FetchReportRecords(); }});

  const rt::DateTime today = rt::Today();
  SetBoxText(1, std::to_string(today.Year()));
  SetBoxText(2, std::to_string(today.Month()));
  SetBoxText(3, std::to_string(today.Month()));
  edited_box_ = 1;
  // The derived window's elements have to exist before the viewer starts, because the report's
  // events run its InitializeReport and FetchReportRecords.
  CreateOwn();
  if (!LoadLedgerTemplate(true)) {
    form.Destroy();
    return false;
  }
  ShowLedgerReport();
  // Laid out at the created size first, then again below, since maximising changes the client
  // area.
  LayOut();
  dialogs::ToggleMaximizeInWorkArea(w);
  LayOut();
  host.RedrawElement();
  return true;
}

// The index counts from 1; outside 1 to 3 this gives an empty text, and SetBoxText does nothing.
std::string LedgerWindowBase::BoxText(int index) {
  ui::UiEditBox* boxes[] = {&年框, &起月框, &止月框};
  return index >= 1 && index <= 3 ? boxes[index - 1]->Content() : std::string();
}

void LedgerWindowBase::SetBoxText(int index, std::string_view text) {
  ui::UiEditBox* boxes[] = {&年框, &起月框, &止月框};
  if (index >= 1 && index <= 3) boxes[index - 1]->Content(std::string(text));
}

LedgerPeriod LedgerWindowBase::Period() { return {BoxText(1), BoxText(2), BoxText(3)}; }

std::optional<LedgerPeriod> LedgerWindowBase::ReadPeriod() {
  if (Period().AnyEmpty()) {
    Refuse("没有填列时间");
    // Opens the first empty box in the order year, first month, last month.
    EditPeriodBox(BoxText(1).empty() ? 1 : BoxText(2).empty() ? 2 : 3);
    return std::nullopt;
  }
  const char* labels[] = {"年份", "起始月份", "终止月份"};
  double numbers[3] = {};
  for (int box = 1; box <= 3; ++box) {
    const TypedFigure figure =
        ReadTypedFigure(BoxText(box), box == 1 ? FigureKind::kYear : FigureKind::kMonth);
    // Stops at the first box that does not read, so one attempt gives one message.
    if (!figure) {
      Refuse(TypedFigureRefusal(labels[box - 1], figure));
      EditPeriodBox(box);
      return std::nullopt;
    }
    numbers[box - 1] = *figure;
  }
  // Equal months pass and give a one-month period; 5 to 3 is refused, with the last month opened
  // for correction.
  if (numbers[1] > numbers[2]) {
    Refuse("起始月份不能大于终止月份");
    EditPeriodBox(3);
    return std::nullopt;
  }
  // Only the returned period carries the rewritten numbers; the boxes keep the text as typed.
  return LedgerPeriod{rt::NumberToText(numbers[0]), rt::NumberToText(numbers[1]),
                      rt::NumberToText(numbers[2])};
}

void LedgerWindowBase::EditPeriodBox(int index) {
  ui::UiEditBox* boxes[] = {&年框, &起月框, &止月框};
  if (index < 1 || index > 3) return;
  // Set before the text goes in, so a change event raised by SetText copies into this box and not
  // into the one edited before.
  edited_box_ = index;
  ui::UiEditBox& box = *boxes[index - 1];
  covered_box_.Cover(box);
  // The overlay is 16 narrower than the box, 64 over 80, which leaves the box's right edge
  // uncovered.
  编辑框1.Move(box.Left(), box.Top(), box.Width() - 16, box.Height());
  编辑框1.SetText(boxes[index - 1]->Content());
  编辑框1.SetVisible(true);
  编辑框1.SetFocus();
  编辑框1.SelectAll();
}

void LedgerWindowBase::CopyOverlayText() { SetBoxText(edited_box_, 编辑框1.Text()); }

void LedgerWindowBase::StepOverlay(int notches) {
  编辑框1.SetText(StepNumberText(编辑框1.Text(), notches, edited_box_ == 1 ? 0 : 31));
}

bool LedgerWindowBase::LoadLedgerTemplate(bool debit_side) {
  report.Reset();
  report.Title() = std::string(kLedgerReportTitle);
  if (const TemplateLoad load =
          LoadReportTemplate(ProgramFolder(), report, LedgerTemplate(look_.kind, debit_side));
      !load) {
    查询显示器1.Stop();
    Say(load.Reason(), 16);
    return false;
  }
  // Set again after the load, so the report keeps this title whatever the template brings.
  report.Title() = std::string(kLedgerReportTitle);
  return true;
}

void LedgerWindowBase::ShowLedgerReport() {
  查询显示器1.SetReport(&report);
  // Starting the viewer builds the report from its events; a refresh right after would build the
  // same report again (a second pass over a year's lines before the first screen shows).
  查询显示器1.Start();
}

void SetLedgerHeaderParameters(rt::report::Report& report, const LedgerHeader& header,
                               const OpeningSums* cumulative) {
  // Values and parameter names are paired by position, so kLedgerHeaderParameters has to keep the
  // order of LedgerHeader.
  for (std::size_t i = 0; i < header.size(); ++i)
    report.ParameterByName(kLedgerHeaderParameters[i]).SetText(header[i]);
  if (!cumulative) return;
  report.ParameterByName("累计借").SetText(rt::NumberToText(cumulative->debit));
  report.ParameterByName("累计贷").SetText(rt::NumberToText(cumulative->credit));
}

void PostLedgerLines(rt::report::Report& report, const LedgerLines& lines) {
  rt::report::DetailGrid* grid = report.Grid();
  if (!grid) return;
  static const char* kFields[LedgerLines::kItems] = {"月", "日", "字", "号", "摘要", "借方金额", "贷方金额"};
  rt::report::FieldHandle fields[LedgerLines::kItems];
  // The handles are looked up once and reused for each record; the order of kFields has to match
  // the item numbers of LedgerLines::Item.
  for (int i = 0; i < LedgerLines::kItems; ++i) fields[i] = report.FieldByName(kFields[i]);
  grid->Recordset.Reserve(lines.size());
  for (std::size_t line = 0; line < lines.size(); ++line) {
    grid->Recordset.Append();
    for (int i = 0; i < LedgerLines::kItems; ++i) fields[i].SetText(lines.Item(line, i));
    grid->Recordset.Post();
  }
}

void LedgerWindowBase::Say(std::string_view text, int icon) {
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm, .icon = icon});
}

void LedgerWindowBase::LayOut() {
  // The resize handler is connected before the viewer is created, so a resize during Create can
  // arrive here too early.
  if (!查询显示器1.Exists()) return;
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  band.Move(std::nullopt, std::nullopt, static_cast<float>(width));
  const int count = static_cast<int>(tiles.size());
  // With three tiles and a client width of 800, the title gets 800 - 32 - 186 = 582 and the tiles
  // start at 600, 662 and 724.
  title.Move(std::nullopt, std::nullopt, static_cast<float>(std::max(100, width - 32 - 62 * count)));
  for (int i = 0; i < count; ++i) tiles[i].Move(static_cast<float>(width - 60 * count - 20 + 62 * i));
  const int top = ViewerTop();
  // The lower bounds of 50 keep the viewer's size positive when the window is smaller than the
  // list and the margins.
  查询显示器1.Move(8, top, std::max(50, width - 24 - ListWidth()), std::max(50, height - top - 8));
  // The three period boxes share one top and size, so 年框 can stand for any of them; the overlay's
  // own left is kept, as it depends on the box being edited.
  编辑框1.Move(编辑框1.Left(), 年框.Top(), 年框.Width() - 16, 年框.Height());
  LayOutOwn(width, height);
  host.RedrawElement();
}

void LedgerWindowBase::OnClick(std::int32_t key, std::int32_t kind) {
  // Clicks of this kind end here, whichever caption button was hit, and never reach the tiles or
  // boxes below.
  if (kind == 1) {
    if (host.CaptionButtonCode(key) == dialogs::kSkinCaptionButton) {
      const std::string skin = dialogs::PickWindowSkin(ProgramFolder(), look_.caption);
      host.SetBackground({.skin = skin});
      band.SetImage(skin);
    }
    return;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (key == tiles[i].Key()) {
      OnTile(static_cast<int>(i));
      return;
    }
  }
  const ui::UiEditBox* boxes[] = {&年框, &起月框, &止月框};
  for (int i = 0; i < 3; ++i) {
    if (key == boxes[i]->Key()) {
      EditPeriodBox(i + 1);
      return;
    }
  }
  // Only a key that matches no tile and no period box is left for the derived window.
  OnElement(key);
}

}  // namespace tarvin
