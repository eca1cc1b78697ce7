/*
 * Runs the window where the user packs the data into a chosen folder, restores it from one of
 * three archives, and switches the automatic backups on or off. The main settings file is the
 * state everything shares: the controls are filled from it, a finished backup records its folder
 * and time there, and a restore looks the manual archive up through those entries. Packing and
 * restoring both run inside a WholeDataMoment with the form marked busy, while a timer moves the
 * progress bar. Create must come first, since it makes the form and then the controls the other
 * methods use.
 */
#include "admin/backup_window.h"

#include <ctime>

#include "admin/admin_entry.h"
#include "admin/auto_backup.h"
#include "admin/data_folders.h"
#include "admin/system_frame.h"
#include "admin/whole_data.h"
#include "admin/whole_data_moment.h"
#include "core/data_directory.h"
#include "core/entry_fields.h"
#include "core/settings_file.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table_value.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

// The path entry holds only a folder. The archive's name in it is fixed, so the writer (main.fg)
// and the stem in RestoreBackup must stay the same.
constexpr std::string_view kManualSection = "备份目录";
constexpr std::string_view kManualPathKey = "路径";
constexpr std::string_view kManualTimeKey = "备份时间";
// The list item of a backup switch: 打开 only for the "0" that start-up and closing act on.
int SwitchIndex(std::string_view value) { return value == kBackupOn ? 0 : 1; }

// The title spans the full width, but the other controls are placed by literal coordinates and do
// not follow a change here.
constexpr int kWidth = 654;
constexpr int kHeight = 330;

// The archive list names files outside the data: a restored tzrb.ini keeps naming the archives
// there are now, never an older manual archive (or none), so the row can be restored again. The
// automatic backups stay switched as they are: restoring data must not stop the backups.
constexpr SettingsKey kArchiveListSettings[] = {{kManualSection, kManualPathKey},
                                                {kManualSection, kManualTimeKey},
                                                {kAutoBackupSection, kStartUpBackupTimeKey},
                                                {kAutoBackupSection, kShutDownBackupTimeKey},
                                                {kStartUpBackupSection, kBackupSwitchKey},
                                                {kShutDownBackupSection, kBackupSwitchKey}};

// What an automatic archive row shows: the recorded time, or, for an archive nobody recorded (one
// copied here from another computer), the archive's own time; empty without either.
std::string AutomaticArchiveTime(const std::string& recorded, const std::string& archive) {
  // The record wins over the file's own time, which can change when an archive is copied.
  if (!recorded.empty()) return recorded;
  const std::int64_t modified = rt::FileModifiedTime(archive);
  // A folder that happens to bear the archive's name has a time too, but is no archive.
  if (modified < 0 || rt::IsDirectoryPath(archive)) return {};
  const std::time_t seconds = static_cast<std::time_t>(modified);
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr) return {};
  // tm counts years from 1900 and months from 0: 124, 2, 5 becomes 2024, 3, 5. The result is local
  // time.
  return rt::DateTime::FromParts(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                 parts.tm_min, parts.tm_sec)
      .ToText();
}

}  // namespace

BackupWindow::BackupWindow(ui::UiInstance& system, AdminModule& module)
    : host(system.Ui()),
      background(system.Ui()),
      透明标签1(system.Ui()),
      path_caption(system.Ui()),
      restore_caption(system.Ui()),
      start_up_caption(system.Ui()),
      shut_down_caption(system.Ui()),
      备份按钮(system.Ui()),
      恢复按钮(system.Ui()),
      恢复按钮1(system.Ui()),
      module_(module) {}

// The form goes before the members are destroyed, because its handlers hold `this` and use them.
BackupWindow::~BackupWindow() { form.Destroy(); }

// Reads the file on each call and keeps no copy, so values written by a backup or brought in by a
// restore show at the next call.
std::string BackupWindow::Setting(std::string_view section, std::string_view key,
                                  std::string_view fallback) const {
  const rt::ScopedSecret password = module_.SettingsPassword();
  return ReadIniValue(MainSettingsPath(module_.Context().program_folder), password.View(), section, key,
                      fallback);
}

// Stores the list index itself as the switch value: 打开 is item 0 and is saved as "0", which equals
// kBackupOn; 关闭 is saved as "1". When saving fails, the list goes back to what the file holds.
void BackupWindow::SaveBackupSwitch(rt::ComboBox& box, std::string_view section, std::string_view caption) {
  const int chosen = box.ListIndex();
  // Also what setting the list back below sends: nothing to save then.
  if (chosen < 0 || chosen == SwitchIndex(Setting(section, kBackupSwitchKey, "1"))) return;
  std::string error;
  {
    // The inner block ends the password's life before the error box below waits for the user.
    const rt::ScopedSecret password = module_.SettingsPassword();
    if (WriteIniValues(MainSettingsPath(module_.Context().program_folder), password.View(),
                       {{std::string(section), std::string(kBackupSwitchKey), std::to_string(chosen)}},
                       &error))
      return;
  }
  box.SetListIndex(SwitchIndex(Setting(section, kBackupSwitchKey, "1")));
  Tell(std::string(caption) + "的设置未能保存：" + error, ui::kIconError);
}

void BackupWindow::Tell(std::string_view text, int icon) {
  module_.Ask(form.Handle(), text, ui::kBoxConfirm, icon);
}

// Returns false, with nothing else built, when the form cannot be made. The grid must exist before
// FillArchiveList writes to it, and the form is shown last so that it appears already filled.
bool BackupWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption,
                   {.width = kWidth, .height = kHeight, .border = rt::FormBorder::kFixed, .owner = owner}))
    return false;
  const std::string& program = module_.Context().program_folder;
  const std::string owner_caption = owner != 0 ? rt::GetWindowTextString(owner) : std::string();
  const std::string skin = dialogs::ReadWindowSkin(program, rt::CutGbk(owner_caption, 8), "skin\\bk\\2.jpg");
  host.Attach(form.Handle(), SystemWindowFrame(skin));
  // Only events of kind 2 are passed on; OnClick then tells the elements apart by their keys.
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    if (kind == 2) OnClick(key);
  });
  // With key preview the form gets F1 whichever control has the focus.
  form.SetKeyPreview(true);
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key == rt::VK_F1) module_.Context().help.Request({"综合说明", 4});
  });
  background.Create(form.Handle(), 15, 56, 624, 164, skin);
  CreateControls();
  FillArchiveList();
  host.RedrawElement();
  form.Show();
  return true;
}

void BackupWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  透明标签1.Create(window, kCaption, 0, 20, kWidth, 32,
                   {.font_size = 14.0F, .font_style = 1, .alignment = 4});
  path_caption.Create(window, "数据备份路径：", 24, 70, 80, 24);
  restore_caption.Create(window, "数据恢复选项：：", 24, 110, 80, 24);
  // The box starts with the folder of the last recorded manual backup. Editing it changes only
  // where the next backup goes: RestoreBackup reads the setting, not this box.
  编辑框1.Create(window, "编辑框1", 110, 71, 430, 22, Setting(kManualSection, kManualPathKey));
  MarkFieldless(编辑框1, kFolderPathBox);
  按钮2.Create(window, "按钮2", 548, 70, 72, 24, "打开");
  按钮2.On(rt::Event::kClick, [this] { ChooseFolder(); });

  高级表格1.Create(window, "高级表格1", 110, 110, 510, 104);
  const rt::GridHandle grid = 高级表格1.Grid();
  // Row 0 holds the headings and the three rows below it one archive each, which lets
  // RestoreBackup use 0 for "no row ticked".
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetRowCount(grid, 4);
  rt::GridSetColumnCount(grid, 3);
  const char* headings[] = {"备份名称", "备份时间", "从中恢复"};
  // Percentages of the grid's width of 510: integer division gives 153, 270 and 76, together 499,
  // which leaves 11 spare.
  const int widths[] = {30, 53, 15};
  for (int column = 0; column < 3; ++column) {
    rt::GridSetCellText(grid, 0, column, headings[column]);
    rt::GridSetColumnWidth(grid, column, 510 * widths[column] / 100);
  }
  rt::GridSetAlignment(grid, 0, 0, 0, 2, 2);
  rt::GridSetFontStyle(grid, 0, 0, 0, 2, rt::kGridBold);
  rt::GridSetColumnKind(grid, 2, rt::kGridColumnCheckBox);
  // The whole grid is made editable for the sake of the tick boxes, then the name and time columns
  // of rows 1 to 3 are locked again.
  rt::GridSetEditable(grid, true);
  rt::GridSetReadOnly(grid, 1, 0, 3, 1, true);
  // Makes the tick boxes act as a single choice: before one row is edited the other two are
  // cleared. The row being edited is left to the grid, which changes its tick itself.
  高级表格1.On(rt::GridEvent(rt::kGridAboutToEdit), [this](rt::ControlEvent& event) {
    if (event.column == 2 && event.item >= kManualRow && event.item <= kShutDownRow)
      for (int row = kManualRow; row <= kShutDownRow; ++row)
        if (row != event.item) rt::GridSetCellLogical(高级表格1.Grid(), row, 2, false);
  });

  start_up_caption.Create(window, "开机自动备份：", 24, 230, 90, 24);
  组合框1.Create(window, "组合框1", 118, 231, 90, 22);
  shut_down_caption.Create(window, "关机自动备份：", 230, 230, 90, 24);
  组合框2.Create(window, "组合框2", 324, 231, 90, 22);
  // The order of the items matters, because SaveBackupSwitch writes the item's index as the
  // setting.
  for (rt::ComboBox* box : {&组合框1, &组合框2}) box->SetItems({"打开", "关闭"});
  // Both lists get their stored state before their handlers are attached, so filling them saves
  // nothing.
  组合框1.SetListIndex(SwitchIndex(Setting(kStartUpBackupSection, kBackupSwitchKey, "1")));
  组合框2.SetListIndex(SwitchIndex(Setting(kShutDownBackupSection, kBackupSwitchKey, "1")));
  组合框1.On(rt::Event::kChosen,
             [this] { SaveBackupSwitch(组合框1, kStartUpBackupSection, "开机自动备份"); });
  组合框2.On(rt::Event::kChosen,
             [this] { SaveBackupSwitch(组合框2, kShutDownBackupSection, "关机自动备份"); });

  标签3.Create(window, "标签3", 24, 266, 200, 20, "备份正在运行");
  标签3.SetVisible(false);
  进度条1.Create(window, "进度条1", 24, 290, 300, 16);
  进度条1.SetRange(0, 100);
  进度条1.SetVisible(false);
  // Interval 0 keeps the timer idle until ShowProgress starts it.
  备份时钟.Create(window, "备份时钟", 0);
  // The bar shows only that work goes on, not how much is done: after 100 the next tick sets it to
  // 0 and then to 1.
  备份时钟.On(rt::Event::kTick, [this] {
    if (进度条1.Value() >= 100) 进度条1.SetValue(0);
    进度条1.SetValue(进度条1.Value() + 1);
  });
  备份按钮.Create(window, "备份", 360, 266, 80, 32);
  恢复按钮.Create(window, "恢复", 450, 266, 80, 32);
  // Despite its name this is the exit button; OnClick closes the window for it.
  恢复按钮1.Create(window, "退出", 540, 266, 80, 32);
}

// Runs when the window is made and again after a successful restore. It reads the settings anew
// and clears the ticks, so another restore needs a fresh choice.
void BackupWindow::FillArchiveList() {
  const rt::GridHandle grid = 高级表格1.Grid();
  rt::GridSetCellText(grid, kManualRow, 0, "上次手动备份");
  rt::GridSetCellText(grid, kStartUpRow, 0, "今天首次登陆自动备份");
  rt::GridSetCellText(grid, kShutDownRow, 0, "上次退出自动备份");
  const std::string backups = AreaFolder(module_.Context().program_folder, "zdbf");
  // No fallback to a file time here: without the recorded folder the manual archive could not be
  // found anyway.
  rt::GridSetCellText(grid, kManualRow, 1, Setting(kManualSection, kManualTimeKey));
  rt::GridSetCellText(grid, kStartUpRow, 1,
                      AutomaticArchiveTime(Setting(kAutoBackupSection, kStartUpBackupTimeKey),
                                           rt::JoinPath(backups, "main1.fg")));
  rt::GridSetCellText(grid, kShutDownRow, 1,
                      AutomaticArchiveTime(Setting(kAutoBackupSection, kShutDownBackupTimeKey),
                                           rt::JoinPath(backups, "main2.fg")));
  for (int row = kManualRow; row <= kShutDownRow; ++row) rt::GridSetCellLogical(grid, row, 2, false);
}

void BackupWindow::OnClick(std::int32_t key) {
  // A click that arrives while a backup or restore is running is dropped, so a second run cannot
  // start inside the first.
  if (rt::IsFormBusy(form.Handle())) return;
  if (key == 备份按钮.Key()) BackupToFolder();
  if (key == 恢复按钮.Key()) RestoreBackup();
  // Closed as its close button would: the window goes after this click has been handled.
  if (key == 恢复按钮1.Key()) rt::PostMessageA(form.Handle(), rt::WM_CLOSE, 0, 0);
}

// Changes the box only; the path setting is written once an archive has been made there.
void BackupWindow::ChooseFolder() {
  编辑框1.SetText(rt::FolderDialog("请选择一个空白目录", {}, form.Handle()));
}

// Sets all three rows in one pass, so a row number outside them leaves none ticked.
void BackupWindow::TickRestoreRow(int row) {
  for (int r = kManualRow; r <= kShutDownRow; ++r) rt::GridSetCellLogical(高级表格1.Grid(), r, 2, r == row);
}

// Checks the folder, packs the data into main.fg there, then records folder and time. Each failure
// ends with a message, and the row in the list changes only after the record is saved.
void BackupWindow::BackupToFolder() {
  const std::string folder = 编辑框1.Text();
  if (folder.empty()) {
    Tell("没有备份路径，请选择路径");
    return;
  }
  const std::string& program = module_.Context().program_folder;
  // An archive kept among the data would be packed into later backups, and a restore would replace
  // the folder it lies in. RestoreBackup makes the same test for its own folders.
  if (LiesInsideDataFolder(folder, program, kManualBackupFolders)) {
    Tell("备份路径不能位于要备份的数据文件夹之中，请另选路径", ui::kIconWarning);
    return;
  }
  if (LiesInsideDataFolder(folder, program, kToolWorkFolders)) {
    Tell("备份路径不能位于程序的工作文件夹之中，请另选路径", ui::kIconWarning);
    return;
  }
  std::string error;
  bool made = false;
  {
    // Taken before the target folder is created, so a run that is turned away leaves no empty
    // folder behind. The block ends before any message is shown.
    const WholeDataMoment moment(module_);
    if (!moment.Held()) {
      error = kWholeDataRunningText;
    } else if (!rt::CreateFolder(folder)) {
      error = "无法建立备份目录 " + folder;
    } else {
      const rt::BusyGuard busy(form.Handle());
      ShowProgress("备份正在运行");
      // Staged in the program's own scratch folder: a folder bf in the chosen folder is the shop's,
      // and staging clears its folder first.
      made = PackDataSet(module_.Context(), 备份压缩, kManualBackupFolders, kManualBackupFiles,
                         rt::JoinPath(AreaFolder(program, "lsk"), "bf"), rt::JoinPath(folder, "main.fg"),
                         &error);
      // Stops the timer whether packing worked or not, but leaves the label and bar visible for
      // the success path to finish.
      备份时钟.SetInterval(0);
    }
  }
  if (!made) {
    // Also reached when ShowProgress never ran; hiding what is already hidden does no harm.
    HideProgress();
    Tell(error, ui::kIconError);
    return;
  }
  // The folder and the time name the same archive, so both are written only once it is made, and
  // together: restore finds the archive only through them.
  const std::string time = rt::Now().ToText();
  bool noted = false;
  {
    const rt::ScopedSecret password = module_.SettingsPassword();
    noted = WriteIniValues(MainSettingsPath(program), password.View(),
                           {{std::string(kManualSection), std::string(kManualPathKey), folder},
                            {std::string(kManualSection), std::string(kManualTimeKey), time}},
                           &error);
  }
  // The archive itself stays on disk. The row is not updated, since a restore goes by the recorded
  // folder and not by this run.
  if (!noted) {
    HideProgress();
    Tell("备份文件已写入，但备份目录和时间未能保存，无法从本窗口恢复：" + error, ui::kIconError);
    return;
  }
  rt::GridSetCellText(高级表格1.Grid(), kManualRow, 1, time);
  // Needs the timer stopped above, or the next tick would send the full bar back to 1. Label and
  // bar then stay visible until the next run.
  进度条1.SetValue(100);
  标签3.SetCaption("备份完成");
  Tell("备份完成");
}

// Finds the ticked row, works out its archive and asks for confirmation before it closes other
// windows or replaces data. Every return before the replacement leaves the data as it was.
void BackupWindow::RestoreBackup() {
  const rt::GridHandle grid = 高级表格1.Grid();
  int row = 0;
  for (int r = kManualRow; r <= kShutDownRow && row == 0; ++r)
    if (rt::GridCellTicked(grid, r, 2)) row = r;
  if (row == 0) {
    Tell("恢复不能进行,请在表中选择一个恢复选项", ui::kIconQuestion);
    return;
  }
  const std::string& program = module_.Context().program_folder;
  std::string folder, time, stem;
  if (row == kManualRow) {
    folder = Setting(kManualSection, kManualPathKey);
    time = Setting(kManualSection, kManualTimeKey);
    stem = "main";
  } else {
    // The automatic archives have a fixed folder. Their time comes from the cell, so it may be the
    // file's own time when none was recorded.
    folder = AreaFolder(program, "zdbf");
    time = rt::GridCellText(grid, row, 1);
    stem = row == kStartUpRow ? "main1" : "main2";
  }
  // A manual archive counts as missing without its folder. The automatic folder is always known,
  // so there an empty time is the sign: neither a record nor a file was found.
  if ((row == kManualRow ? folder : time).empty()) {
    Tell("备份数据不存在", row == kStartUpRow ? ui::kIconNone : ui::kIconQuestion);
    return;
  }
  // The automatic archives hold the data folders; the manual one adds the operators and settings.
  const bool manual = row == kManualRow;
  // These must be the same sets the archive was packed with: BackupToFolder uses the manual lists,
  // AutoBackup uses kBackedUpFolders and no single files.
  const FolderList folders = manual ? FolderList(kManualBackupFolders) : FolderList(kBackedUpFolders);
  const FolderList files = manual ? FolderList(kManualBackupFiles) : FolderList();
  // An archive inside a folder it replaces would go with that folder.
  if (LiesInsideDataFolder(folder, program, folders)) {
    Tell("备份文件位于要恢复的数据文件夹之中，请先将它移到别处", ui::kIconWarning);
    return;
  }
  if (module_.Ask(form.Handle(), "数据将要还原到" + time + "，恢复后将不可还原，确定吗",
                  ui::kBoxCancelConfirm) != ui::kAnswerConfirm)
    return;
  // Comes after the confirmation, so cancelling leaves the other windows open; if they are not all
  // closed, the restore stops here.
  if (!module_.CloseOtherWindows(form.Handle())) return;
  bool restored = false;
  std::string error;
  std::vector<std::string> notes;
  {
    const WholeDataMoment moment(module_);
    if (!moment.Held()) {
      error = kWholeDataRunningText;
    } else {
      const rt::BusyGuard busy(form.Handle());
      ShowProgress("恢复正在运行");
      // Must live until ReplaceFromArchive returns, because that call reads the archive through
      // name.Zip().
      const ArchiveUnderZipName name(program, folder, stem);
      // Every archive is turned to this installation's keys: one copied from another computer too.
      if (!name.Renamed())
        error = name.Problem();
      else
        restored = ReplaceFromArchive(module_.Context(), 备份压缩, name.Zip(),
                                      {folders, files, kArchiveListSettings, module_.DataSwapWatch(), &notes},
                                      &error);
      备份时钟.SetInterval(0);
    }
  }
  HideProgress();
  // Only a success refills the list; after a failure the tick stays, so the same row can be tried
  // again.
  if (restored) FillArchiveList();
  Tell(restored ? RestoredText("恢复成功", notes) : "恢复失败（" + error + "），数据保持原样。",
       restored ? ui::kIconNone : ui::kIconError);
}

// The caption is set before the label is shown, so the text of an earlier run does not reappear.
void BackupWindow::ShowProgress(std::string_view caption) {
  进度条1.SetValue(0);
  备份时钟.SetInterval(10);
  标签3.SetCaption(std::string(caption));
  标签3.SetVisible(true);
  进度条1.SetVisible(true);
}

// Stops the timer itself, so it can be called on any path, whether or not the timer is running.
void BackupWindow::HideProgress() {
  备份时钟.SetInterval(0);
  标签3.SetVisible(false);
  进度条1.SetVisible(false);
}

}  // namespace tarvin
