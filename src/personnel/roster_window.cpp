/*
 * Builds the roster window, lays it out and routes what is clicked in it. Create makes the form,
 * the skinned host and the controls, loads the columns and the page setup, and then builds the
 * report from them. Clicks arrive in OnClick as a control key and become the 1-based numbers that
 * RosterCommand and OpenPersonnelSubWindow run; the menus call the latter themselves. mode_
 * decides which table the rows come from, and LeaveStaleQueryResult puts it back to the whole
 * roster when the query result no longer has the roster's fields.
 */
#include "personnel/roster_window.h"

#include <algorithm>

#include "dialogs/window_routines.h"
#include "personnel/birthday_window.h"
#include "personnel/card_layout.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_query.h"
#include "personnel/roster_query_window.h"
#include "personnel/roster_report.h"
#include "personnel/roster_report_window.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr rt::ARGB RosterWhite() { return 0xC8FFFFFF; }  // white at alpha 200
constexpr int kRosterLinkTop = 110;
constexpr int kRosterLinkWidths[] = {70, 70, 70, 80, 75};

}  // namespace

RosterWindow::RosterWindow(ui::UiInstance& personnel_ui, PersonnelModule& module)
    : host(personnel_ui.Ui()),
      banner(personnel_ui.Ui()),
      title(personnel_ui.Ui()),
      description(personnel_ui.Ui()),
      count(personnel_ui.Ui()),
      新建(personnel_ui.Ui()),
      修改(personnel_ui.Ui()),
      删除(personnel_ui.Ui()),
      打印(personnel_ui.Ui()),
      打印设置(personnel_ui.Ui()),
      查询(personnel_ui.Ui()),
      表格扩展(personnel_ui.Ui()),
      列调整(personnel_ui.Ui()),
      设置栏目(personnel_ui.Ui()),
      设置卡片(personnel_ui.Ui()),
      设置部门(personnel_ui.Ui()),
      设置选填内容(personnel_ui.Ui()),
      应用扩展(personnel_ui.Ui()),
      ui_(personnel_ui),
      module_(module) {}

RosterWindow::~RosterWindow() {
  // Child windows first: they read this window while they close.
  editor_.reset();
  query_.reset();
  birthday_.reset();
  // The window goes while host and the elements still exist; form is declared before them, so left
  // to member destruction it would go last.
  form.Destroy();
}

std::string RosterWindow::ProgramFolder() const { return module_.Context().program_folder; }

// Messages take the form as their owner and the report reads the title and description labels, so
// form and labels are made before the files are read. A failure with the card files or the column
// list is told and the window still opens.
bool RosterWindow::Create() {
  if (!form.Create(kRosterWindowTitle, kRosterWindowTitle, {.width = kWidth, .height = kHeight}))
    return false;
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kPersonnelSkinKey, kPersonnelDefaultSkin);
  host.Attach(form.Handle(), {.skin = skin,
                              .frame_bits = ui::kFrameCloseButton | ui::kFrameMaximiseButton |
                                            ui::kFrameMinimiseButton | dialogs::kSkinCaptionButton,
                              .skin_stretch = 1});
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnClick(key, kind); });
  host.OnResized([this] { LayOutRosterWindow(); });
  CreateElements(skin);
  CreateMenus();

  std::string error;
  if (!WriteDefaultCardsIfMissing(module_.Context().personnel_folder, &error)) Say(error);
  // BuildReport takes its columns from this list and its header from the page setup read next, so
  // both come first.
  if (!module_.LoadRosterColumns(&error)) Say(error);
  ReadPageSetup();
  mode_ = RosterMode::kWholeRoster;
  BuildReport();

  LayOutRosterWindow();
  dialogs::ToggleMaximizeInWorkArea(form.Handle());
  form.Show();
  host.RedrawElement();
  return true;
}

void RosterWindow::CreateElements(const std::string& skin) {
  const rt::HWND w = form.Handle();
  banner.Create(w, 0, 32, kWidth, 100, skin);
  description.Create(w, "", 210, 110, 300, 24,
                     {.text_colour = RosterWhite(), .font_style = rt::FontStyleBold, .text_effect = 1});
  // The title spans 800 pixels under the tiles' row: made before them, so on a screen narrower than
  // its end the tiles stay on top and take their clicks.
  title.Create(w, kRosterTitleText, 16, 39, 800, 30,
               {.text_colour = RosterWhite(),
                .font_name = "黑体",
                .font_size = 22.0f,
                .font_style = rt::FontStyleBold,
                .alignment = 0,
                .text_effect = 1});
  // A tile's position here is its command number less one. OnClick and LayOutRosterWindow repeat
  // the same order and RosterCommand switches on the number, so a tile moved in OnClick's list
  // alone would run another command.
  const char* tile_captions[] = {"新建", "修改", "删除", "打印", "打印设置", "查询", "表格扩展", "列调整"};
  ui::IconTile* tiles[] = {&新建, &修改, &删除, &打印, &打印设置, &查询, &表格扩展, &列调整};
  for (int i = 0; i < 8; ++i) {
    // The print and sorted-report tiles show each other's pictures.
    const int picture = i == 3 ? 7 : i == 6 ? 4 : i + 1;
    std::string icon;
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(picture) + ".png"), icon);
    // Eight tiles of 62 take 496 pixels from kWidth - 500, which leaves 4 at the right edge.
    tiles[i]->Create(w, tile_captions[i], kWidth - 500 + i * 62, 32, 62, 60,
                     {.icon_bytes = icon,
                      .icon_above = true,
                      .text_colour = RosterWhite(),
                      .font_size = 14.0f,
                      .text_effect = 1});
  }
  const char* link_captions[] = {"设置栏目", "设置卡片", "设置部门", "设置选填内容", "应用扩展"};
  ui::UiButton* links[] = {&设置栏目, &设置卡片, &设置部门, &设置选填内容, &应用扩展};
  for (int i = 0; i < 5; ++i)
    links[i]->Create(w, link_captions[i], kWidth - 370 + i * 70, kRosterLinkTop, kRosterLinkWidths[i], 22);
  count.Create(w, "", 16, 110, 184, 24,
               {.text_colour = RosterWhite(),
                .font_size = 14.0f,
                .font_style = rt::FontStyleBold,
                .alignment = 1,
                .text_effect = 1});
  人事显示器.Create(w, "人事显示器", 8, kViewerTop, kWidth - 16, kHeight - kViewerTop - 8);
  人事显示器.On(rt::report::kRowActivated, [this] { OnRowActivated(); });
  人事显示器.On(rt::Event::kSelectionChanged, [this] { OnSelectionChanged(); });
}

void RosterWindow::CreateMenus() {
  rt::FormMenu& menu = form.Menu();
  menu.Add("", "设置项目", "设置项目");
  // In the order of the first four links, so i + 1 is the number a click on the link gives. The
  // handlers capture i by value because they run after the loop has ended.
  const char* items[] = {"设置栏目", "设置卡片", "设置部门", "设置选填内容"};
  for (int i = 0; i < 4; ++i) {
    menu.Add("设置项目", items[i], items[i]);
    menu.On(items[i], [this, i] {
      const rt::BusyCursor busy;
      OpenPersonnelSubWindow(i + 1);
    });
  }
  menu.Add("", "唤醒", "唤醒");
  menu.Add("唤醒", "生日唤醒", "生日唤醒");
  menu.On("生日唤醒", [this] {
    const rt::BusyCursor busy;
    OpenPersonnelSubWindow(5);
  });
}

// Keeps tiles and links at the right edge as the client width changes. The offsets repeat those in
// CreateElements, except the last link's, so a change belongs in both places.
void RosterWindow::LayOutRosterWindow() {
  if (!form.Exists()) return;
  const int w = form.ClientWidth();
  const int h = form.ClientHeight();
  banner.Move(std::nullopt, std::nullopt, static_cast<float>(w));
  // Below 16 pixels of width or 146 of height the subtraction would go negative; 0 is used
  // instead.
  人事显示器.Move(8, kViewerTop, std::max(0, w - 16), std::max(0, h - kViewerTop - 8));
  ui::IconTile* tiles[] = {&新建, &修改, &删除, &打印, &打印设置, &查询, &表格扩展, &列调整};
  for (int i = 0; i < 8; ++i) tiles[i]->Move(static_cast<float>(w - 500 + i * 62));
  ui::UiButton* links[] = {&设置栏目, &设置卡片, &设置部门, &设置选填内容};
  for (int i = 0; i < 4; ++i) links[i]->Move(static_cast<float>(w - 370 + i * 70));
  // At the 70 step it would start at w - 90, but the fourth link runs from w - 160 to w - 80, so
  // this one starts a pixel past that.
  应用扩展.Move(static_cast<float>(w - 79));
}

// kind tells the sort of element: 1 a caption button, 7 a tile, 2 a link. Tile and link keys are
// looked up by position, and a key that matches none does nothing.
void RosterWindow::OnClick(std::int32_t key, std::int32_t kind) {
  const rt::BusyCursor busy;
  if (kind == 1) {
    if (host.CaptionButtonCode(key) == dialogs::kSkinCaptionButton) ChangeSkin();
    return;
  }
  if (kind == 7) {
    const ui::IconTile* tiles[] = {&新建, &修改, &删除, &打印, &打印设置, &查询, &表格扩展, &列调整};
    for (int i = 0; i < 8; ++i)
      if (key == tiles[i]->Key()) return RosterCommand(i + 1);
  }
  if (kind == 2) {
    const ui::UiButton* links[] = {&设置栏目, &设置卡片, &设置部门, &设置选填内容, &应用扩展};
    for (int i = 0; i < 5; ++i)
      if (key == links[i]->Key()) return OpenPersonnelSubWindow(i + 1);
  }
}

void RosterWindow::ChangeSkin() {
  const std::string skin = dialogs::PickWindowSkin(ProgramFolder(), kPersonnelSkinKey);
  host.SetBackground({.skin = skin});
  banner.SetImage(skin);
}

void RosterWindow::RosterCommand(int tile) {
  switch (tile) {
    case 1:
      return OpenEditor(true);
    case 2:
      return OpenEditor(false);
    case 3:
      return DeleteSelectedRecord();
    case 4:
      return PrintRoster();
    case 5:
      return OpenPrintSettings();
    case 6:
      return OpenQueryWindow();
    case 7:
      return OpenSortedReport();
    case 8:
      if (module_.Openers().column_visibility) {
        module_.Openers().column_visibility(form.Handle());
        RefreshRoster();
      }
      return;
    default:
      return;
  }
}

// Links 1 to 4 run the matching opener and then bring this window up to date; an unset opener ends
// the call with no refresh. 5 opens the birthday reminder, and other numbers do nothing.
void RosterWindow::OpenPersonnelSubWindow(int link) {
  PersonnelOpeners& openers = module_.Openers();
  const std::function<void(rt::HWND)>* slots[] = {&openers.field_designer, &openers.card_designer,
                                                  &openers.departments, &openers.option_lists};
  if (link >= 1 && link <= 4) {
    if (!*slots[link - 1]) return;
    (*slots[link - 1])(form.Handle());
    // Must precede the refresh, which reads the table mode_ names.
    if (link == 1) LeaveStaleQueryResult();
    // A designer save rebuilt hmc.edb, a department save moved 部门 paths: show them, in the open
    // card too.
    RefreshRoster();
    if (RecordEditorWindow* editor = Editor()) editor->FollowSettings();
    return;
  }
  if (link == 5) OpenBirthdayReminder();
}

// Compares the query result's fields with the roster's by name, type and order, leaving out the
// record number field the result carries last. With roster fields A, B a result A, B,
// kRosterRecordField stays; once B is renamed the second field differs and the whole roster shows.
// If either table can't be opened, the mode is reset as well.
void RosterWindow::LeaveStaleQueryResult() {
  if (mode_ != RosterMode::kQueryResult) return;
  rt::TableFile roster, result;
  if (module_.OpenPersonnelTable(module_.RosterPath(), roster) &&
      module_.OpenPersonnelTable(QueryResultTable(), result)) {
    const std::vector<rt::FieldDesc> want = roster.Fields();
    std::vector<rt::FieldDesc> have = result.Fields();
    // A result made without the roster's record numbers could tell no row's record.
    if (have.empty() || have.back().name != kRosterRecordField) have.clear();
    if (!have.empty()) have.pop_back();
    // With both ends given, std::equal also fails on different lengths, so an added or removed
    // field counts as a difference.
    if (std::equal(want.begin(), want.end(), have.begin(), have.end(),
                   [](const rt::FieldDesc& a, const rt::FieldDesc& b) {
                     return a.name == b.name && a.type == b.type;
                   }))
      return;
  }
  mode_ = RosterMode::kWholeRoster;
  SetQueryDescription({});
}

std::string RosterWindow::SourceTable() const {
  return mode_ == RosterMode::kWholeRoster ? module_.RosterPath() : QueryResultTable();
}

std::string RosterWindow::QueryResultTable() const { return module_.ScratchFile("lssj.edb"); }

void RosterWindow::SetQueryDescription(std::string_view text) { description.SetText(std::string(text)); }

void RosterWindow::ReadPageSetup() {
  std::string text = rt::ReadIniItem(module_.SettingsFile(), kRosterWindowTitle, dialogs::kPageSetupKey);
  if (text.empty()) text = dialogs::kPageSetupDefault;
  // items is read below without a check, so the 10 must not fall under page_setup_'s size.
  const std::vector<std::string> items = dialogs::FitItems(text, 10);
  for (std::size_t i = 0; i < page_setup_.size(); ++i) page_setup_[i] = items[i];
}

int RosterWindow::Say(std::string_view text, int icon, int kind) {
  return ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = kind, .icon = icon});
}

// A closed window's object stays in its pointer until the next opening replaces it. These three
// give null for a closed window as for none, so use them rather than the pointers.
RecordEditorWindow* RosterWindow::Editor() { return editor_ && editor_->IsOpen() ? editor_.get() : nullptr; }
RosterQueryWindow* RosterWindow::Query() { return query_ && query_->IsOpen() ? query_.get() : nullptr; }
BirthdayReminderWindow* RosterWindow::Birthday() {
  return birthday_ && birthday_->IsOpen() ? birthday_.get() : nullptr;
}

}  // namespace tarvin
