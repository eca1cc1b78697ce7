/*
 * Turns two typed boxes into a carry-forward run and tells the user how it ended. Create has to
 * make the form first, because the controls are built on its handle and the boxes are preset only
 * after that. CarryForward reads both boxes, runs once with the question about lost rows switched
 * on, and runs again only when the user confirms. The interval of 时钟1 is the shared running state:
 * nonzero from the start of a run until its result is back.
 */
#include "accounting/ledgers/year_end_window.h"

#include <string>

#include "core/entry_fields.h"
#include "core/typed_figure.h"
#include "dialogs/dialog_controls.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/clock.h"
#include "runtime/win/win_types.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr int kYearEndBusyInterval = 500;

}  // namespace

YearEndWindow::YearEndWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : ui_(accounting_ui), module_(module) {}

// The body runs before the members are destroyed, so the form is taken down while the control
// objects and their handlers still exist.
YearEndWindow::~YearEndWindow() { form.Destroy(); }

bool YearEndWindow::Create() {
  if (!form.Create(kCaption, kCaption, dialogs::FixedDialogOptions(kWidth, kHeight))) return false;
  CreateControls();
  const rt::DateTime today = rt::Today();
  编辑框1.SetText(std::to_string(today.Year()));
  编辑框2.SetText(std::to_string(today.Month()));
  return true;
}

void YearEndWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  dialogs::MakeTransparentLabel(透明标签5, w, "透明标签5", 24, 16, 360, 20,
                                "说明：每年只需操作一次，为下一年提供初始数据");
  dialogs::MakeTransparentLabel(透明标签3, w, "透明标签3", 24, 56, 64, 20, "结转年度");
  编辑框1.Create(w, "编辑框1", 92, 54, 80, 22);
  dialogs::MakeTransparentLabel(透明标签1, w, "透明标签1", 176, 56, 20, 20, "年");
  dialogs::MakeTransparentLabel(透明标签4, w, "透明标签4", 212, 56, 64, 20, "结转月份");
  编辑框2.Create(w, "编辑框2", 280, 54, 60, 22);
  MarkFieldless(编辑框1, kFigureBox);
  MarkFieldless(编辑框2, kFigureBox);
  dialogs::MakeTransparentLabel(透明标签2, w, "透明标签2", 344, 56, 20, 20, "月");
  // Created with interval 0, which CarryForward reads as no run in progress.
  时钟1.Create(w, "时钟1", 0);
  按钮2.Create(w, "按钮2", 156, 100, 96, 28, "开始结转");
  按钮2.On(rt::Event::kClick, [this] { CarryForward(); });
  form.SetKeyPreview(true);
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key != rt::VK_F1) return;
    event.key = 0;
    RequestHelp();
  });
}

void YearEndWindow::RequestHelp() { module_.Context().help.Request({"Tarvin软件说明书", 75}); }

void YearEndWindow::CarryForward(const YearEndProbe& probe) {
  // Read as typed: "2010年" or "6.5" would carry a year or month nobody meant.
  const TypedFigure year = ReadTypedFigure(编辑框1.Text(), FigureKind::kYear);
  const TypedFigure month = ReadTypedFigure(编辑框2.Text(), FigureKind::kMonth);
  if (!year || !month || !ValidCarryPeriod(*year, *month)) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), kYearEndBadPeriod, {.kind = ui::kBoxConfirm});
    // An unreadable year comes before an unreadable month: with both wrong, the year box gets the
    // focus.
    rt::EditBox& box = year ? 编辑框2 : 编辑框1;
    box.SetFocus();
    box.SelectAll();
    return;
  }
  // A call that arrives while a run is under way returns here without starting another.
  if (时钟1.Interval() != 0) return;
  auto run = [&](YearEndDrops drops) {
    // Set before the wait window opens, since that window is handed this timer to watch; back to 0
    // once the result is in.
    时钟1.SetInterval(kYearEndBusyInterval);
    module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
    YearEndResult result;
    {
      const rt::BusyGuard busy(form.Handle());
      result = CarryForwardBalances(module_, *year, *month, probe, drops);
    }
    时钟1.SetInterval(0);
    return result;
  };
  // kWouldDrop comes back before bb.edb or mxbb.edb is changed, so declining can simply return.
  // The second run gathers everything anew and skips the check, so it cannot ask again.
  YearEndResult result = run(YearEndDrops::kAsk);
  if (result.outcome == YearEndResult::Outcome::kWouldDrop) {
    if (ui::ShowMessageBox(ui_.Ui(), form.Handle(), result.message, {.kind = ui::kBoxCancelConfirm}) !=
        ui::kAnswerConfirm)
      return;
    result = run(YearEndDrops::kReplace);
  }
  if (result.outcome == YearEndResult::Outcome::kDone) {
    rt::StandardMessageBox(result.message, rt::kBoxOk, {}, form.Handle());
    return;
  }
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), result.message,
                     {.kind = ui::kBoxConfirm, .icon = ui::kIconError});
}

}  // namespace tarvin
