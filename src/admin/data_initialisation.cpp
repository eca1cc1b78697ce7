// The cleanup window's whole-data operations: 演示数据库, 空白数据库 and 清理库恢复. Each works on a
// staged copy of the data folders that is checked and swapped in folder by folder; the steps that
// must run on the data in place (dating the unit's tables, the chart of accounts, the demo data)
// run after the swap and before its commit, so any failure puts the old folders back. qlk keeps
// one generation: the data before the last load, or before the last restore.
#include <string>
#include <vector>

#include "admin/admin_entry.h"
#include "admin/archive_units.h"
#include "admin/data_folders.h"
#include "admin/data_replacement.h"
#include "admin/whole_data.h"
#include "admin/whole_data_moment.h"
#include "core/data_directory.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr std::string_view kRestoreCopyName = "qlk";
constexpr std::string_view kCurrentCopyName = "lsbf";
constexpr std::string_view kSafetyCopyFailed = "备份失败，请重新操作";
constexpr std::string_view kNoWayBack = "原有数据未能存入清理库，清理库恢复将不能恢复到本次操作之前";

// The first digit of the OperatingMode: 1 the shop suites, 2 those without shop documents.
bool ModeDigitIs(int operating_mode, char digit) { return std::to_string(operating_mode).starts_with(digit); }
bool IsPayrollOnlyMode(int operating_mode) { return ModeDigitIs(operating_mode, '2'); }

FolderList InitialisedFolders(int operating_mode) {
  if (IsPayrollOnlyMode(operating_mode)) return kInitialisedFoldersOfMode2;
  return kInitialisedFolders;
}

// "*.?" with the Windows rules: a name without an extension or with a one-character extension.
// The engine's journals beside a table are never loose files.
bool IsLoosePayrollFile(std::string_view name) {
  for (const std::string_view journal : {"-journal", "-wal", "-shm", "-mj", ".tarvin-change"})
    if (name.find(journal) != std::string_view::npos) return false;
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || name.size() - dot <= 2;
}

// A copy of the folders as <program>\<name>'s next generation, made beside it; it takes the
// copy's place only by PutCopyInPlace, so a failed copy or operation keeps the older one.
std::string NextCopyPath(const std::string& program, std::string_view name) {
  return rt::JoinPath(program, "." + std::string(name) + "-new");
}

bool PrepareCopy(FolderList folders, const std::string& program, std::string_view name) {
  const std::string fresh = NextCopyPath(program, name);
  if (rt::FileExists(fresh) && !rt::RemoveFolderTree(fresh)) return false;
  if (!rt::CreateFolder(fresh) || !CopyFolderList(folders, program, fresh)) {
    rt::RemoveFolderTree(fresh);
    return false;
  }
  return true;
}

bool PutCopyInPlace(const std::string& program, std::string_view name) {
  const std::string copy = rt::JoinPath(program, name);
  if (rt::FileExists(copy) && !rt::RemoveFolderTree(copy)) return false;
  return rt::RenamePath(NextCopyPath(program, name), copy);
}

bool ReplaceCopy(FolderList folders, const std::string& program, std::string_view name) {
  return PrepareCopy(folders, program, name) && PutCopyInPlace(program, name);
}

// Empties every table directly inside each staged folder; the names of those that would not.
std::vector<std::string> EmptyFolderTables(const DataReplacement& replacement, FolderList folders,
                                           std::string_view password) {
  std::vector<std::string> failed;
  for (const std::string_view folder : folders) {
    const std::string staged = replacement.Staged(folder);
    for (const std::string& name : rt::ListFiles(staged)) {
      if (!rt::ToLower(name).ends_with(".edb")) continue;
      rt::TableFile table;
      if (!table.Open(rt::JoinPath(staged, name), password) || !table.RemoveAll())
        failed.push_back(std::string(folder) + "\\" + name);
    }
  }
  return failed;
}

// qlk's next generation made from the folders, with every table closed; "备份失败，请重新操作"
// when it cannot be.
bool SaveDataBeforeLoad(const AdminModule& module, rt::HWND owner, FolderList folders) {
  rt::Tables().CloseAll();
  if (PrepareCopy(folders, module.Context().program_folder, kRestoreCopyName)) return true;
  module.Ask(owner, kSafetyCopyFailed, ui::kBoxConfirm, ui::kIconWarning);
  return false;
}

// After a load: its copy becomes qlk when the load was made, else it goes and qlk stays the way
// back from the last load made. False when a made load's copy could not take qlk's place.
bool SettleDataBeforeLoad(const std::string& program, bool loaded) {
  if (loaded) return PutCopyInPlace(program, kRestoreCopyName);
  rt::RemoveFolderTree(NextCopyPath(program, kRestoreCopyName));
  return true;
}

void DeleteLoosePayrollFiles(const std::string& folder) {
  for (const std::string& name : rt::ListFiles(folder))
    if (IsLoosePayrollFile(name)) rt::RemoveFile(rt::JoinPath(folder, name));
}

}  // namespace

bool AdminModule::CloseOthersAndConfirm(rt::HWND owner, std::string_view question, int kind, int go_on) {
  return Ask(owner, question, kind) == go_on && CloseOtherWindows(owner);
}

bool AdminModule::SayWholeDataRunning(rt::HWND owner, const WholeDataMoment& moment) const {
  if (moment.Held()) return false;
  Ask(owner, kWholeDataRunningText, ui::kBoxConfirm, ui::kIconWarning);
  return true;
}

int AdminModule::CleanupMode() const {
  return cleanup_window_.operating_mode != 0 ? cleanup_window_.operating_mode : kOperatingMode;
}

void AdminModule::LoadDemoData(rt::HWND owner, const StatusLine& status) {
  if (!CloseOthersAndConfirm(owner, "将为你提供演示数据，原有设置及软件运行纪录将全被清空。一定要执行吗？",
                             ui::kBoxNoYes, ui::kAnswerYes))
    return;
  const WholeDataMoment moment(*this);
  if (SayWholeDataRunning(owner, moment)) return;
  if (status) status("加载正在运行中");
  const int mode = CleanupMode();
  const FolderList folders = InitialisedFolders(mode);
  const std::string& program = Context().program_folder;
  std::string failure;
  {
    const rt::BusyCursor cursor;
    if (!SaveDataBeforeLoad(*this, owner, folders)) return;
    // The template data set takes the place of every folder it holds.
    DataReplacement replacement(program);
    replacement.WatchStepsForTest(swap_watch_);
    const std::string templates = AreaFolder(program, area::kTemplates);
    if (!replacement.Begin()) {
      failure = replacement.Error();
    } else {
      for (const std::string_view name : folders) {
        std::string source = rt::JoinPath(templates, name);
        // cgk has no template of its own: the shop modes start it as a copy of xsk, as first run
        // does, so the shop's purchase documents go with every other record.
        if (!rt::IsDirectoryPath(source) && name == area::kPurchaseDocuments && ModeDigitIs(mode, '1'))
          source = rt::JoinPath(templates, area::kSalesDocuments);
        if (!rt::IsDirectoryPath(source)) continue;
        if (!CopyFolderTree(source, replacement.Staged(name))) {
          failure = "无法复制模板数据 ys\\" + std::string(name);
          continue;
        }
        // A sub-folder the template lacks stays: the books of an accounting unit made by 新建
        // (hsk\<code>), which the unit list in tzrb, untouched by the load, goes on naming.
        const std::string current = rt::JoinPath(program, name);
        for (const std::string& sub : rt::ListFolders(current)) {
          const std::string staged = rt::JoinPath(replacement.Staged(name), sub);
          if (!rt::IsDirectoryPath(staged) && !CopyFolderTree(rt::JoinPath(current, sub), staged))
            failure = "无法复制数据文件夹 " + std::string(name) + "\\" + sub;
        }
      }
    }
    if (failure.empty()) CheckStagedTables(Context(), replacement, "模板数据中的", &failure);
    if (failure.empty() && !replacement.Swap()) failure = replacement.Error();
    if (failure.empty() && !CreateUnitTables(mode)) failure = "设置账套数据的日期";
    if (failure.empty() && ModeDigitIs(mode, '1') && !BuildAccountChartFromConfig())
      failure = "从 cspz.ini 建立会计科目";
    if (failure.empty())
      OpenDemoDataWindow(AreaFolder(program, area::kSuppliers), AreaFolder(program, area::kAccounting),
                         Context().customer_folder, Context().goods_folder, mode, &failure);
    if (failure.empty() && !replacement.Commit()) failure = replacement.Error();
    // Leaving the scope puts the old folders back when anything failed.
  }
  const bool way_back = SettleDataBeforeLoad(program, failure.empty());
  if (!failure.empty()) {
    if (status) status("加载失败");
    Ask(owner, "演示数据未能加载（" + failure + "），数据保持原样。", ui::kBoxConfirm, ui::kIconError);
    return;
  }
  if (!way_back) Ask(owner, kNoWayBack, ui::kBoxConfirm, ui::kIconError);
  Ask(owner, "加载完成", ui::kBoxConfirm);
  if (status) status("加载完成");
}

void AdminModule::InitialiseData(rt::HWND owner, const StatusLine&) {
  if (!CloseOthersAndConfirm(
          owner,
          "数据初始化是专为输入过演习数据的清理工具；运行初始化清理之后，相当于重新安装了一次本软件，"
          "所有的设置、在软件运行中纪录的数据将全部被清空。一定要初始化吗？",
          ui::kBoxNoYes, ui::kAnswerYes))
    return;
  const WholeDataMoment moment(*this);
  if (SayWholeDataRunning(owner, moment)) return;
  const int mode = CleanupMode();
  const FolderList folders = InitialisedFolders(mode);
  const std::string& program = Context().program_folder;
  const std::string templates = AreaFolder(program, area::kTemplates);
  std::string failure;
  std::vector<std::string> not_emptied;
  {
    const rt::BusyCursor cursor;
    if (!SaveDataBeforeLoad(*this, owner, folders)) return;
    DataReplacement replacement(program);
    replacement.WatchStepsForTest(swap_watch_);
    if (!replacement.Begin() || !CopyFolderList(folders, program, replacement.Staging())) {
      failure = replacement.Error().empty() ? "无法复制数据文件夹" : replacement.Error();
    } else {
      const rt::ScopedSecret password = TablePassword();
      not_emptied = EmptyFolderTables(replacement, folders, password.View());
      // The chart template, and the template's warehouse: at least one warehouse always exists.
      std::vector<std::string> from_templates = {"spk\\cksz.edb"};
      if (!IsPayrollOnlyMode(mode)) from_templates.push_back("hsk\\zzkm.edb");
      for (const std::string& table : from_templates)
        if (rt::FileExists(rt::JoinPath(templates, table)) &&
            !rt::CopyTableFiles(rt::JoinPath(templates, table), replacement.Staged(table)))
          not_emptied.push_back(table);
      DeleteLoosePayrollFiles(replacement.Staged(area::kPayroll));
    }
    if (failure.empty() && not_emptied.empty())
      CheckStagedTables(Context(), replacement, "清空后的", &failure);
    if (failure.empty() && not_emptied.empty() && !replacement.Swap()) failure = replacement.Error();
    if (failure.empty() && not_emptied.empty() && !IsPayrollOnlyMode(mode) && !BuildAccountChartFromConfig())
      failure = "从 cspz.ini 建立会计科目";
    if (failure.empty() && not_emptied.empty() && !replacement.Commit()) failure = replacement.Error();
  }
  const bool way_back = SettleDataBeforeLoad(program, failure.empty() && not_emptied.empty());
  if (!not_emptied.empty()) {
    Ask(owner, "以下数据表无法清空，数据保持原样：\r\n" + rt::Join(not_emptied, "\r\n"), ui::kBoxConfirm,
        ui::kIconError);
    return;
  }
  if (!failure.empty()) {
    Ask(owner, "数据初始化未能完成（" + failure + "），数据保持原样。", ui::kBoxConfirm, ui::kIconError);
    return;
  }
  if (!way_back) Ask(owner, kNoWayBack, ui::kBoxConfirm, ui::kIconError);
  Ask(owner, "清理完成", ui::kBoxConfirm);
}

void AdminModule::RestoreBeforeCleanup(rt::HWND owner, const StatusLine&) {
  if (!CloseOthersAndConfirm(owner, "本次操作可以将数据库恢复到上次清理时的状态，请慎重操作！",
                             ui::kBoxCancelConfirm, ui::kAnswerConfirm))
    return;
  const WholeDataMoment moment(*this);
  if (SayWholeDataRunning(owner, moment)) return;
  const std::string& program = Context().program_folder;
  const std::string saved = rt::JoinPath(program, kRestoreCopyName);
  // Without a saved state there is nothing to go back to, nothing changes, and no success is said.
  if (!rt::IsDirectoryPath(saved)) {
    Ask(owner, "清理库中没有可恢复的数据（尚未载入过演示数据库或空白数据库），数据保持原样。",
        ui::kBoxConfirm, ui::kIconInformation);
    return;
  }
  enum class Outcome { kRestored, kSafetyCopyFailed, kFailed, kNotSwappable } outcome = Outcome::kRestored;
  std::string error;
  std::vector<std::string> notes;
  {
    const rt::BusyCursor cursor;
    rt::Tables().CloseAll();
    DataReplacement replacement(program);
    replacement.WatchStepsForTest(swap_watch_);
    bool staged = replacement.Begin();
    for (const std::string_view name : kRestoredFolders) {
      const std::string source = rt::JoinPath(saved, name);
      if (staged && rt::IsDirectoryPath(source)) staged = CopyFolderTree(source, replacement.Staged(name));
    }
    // The unit list in tzrb stays as it is now: a unit made since the load keeps its books, and
    // those of a unit deleted since are not brought back where no unit names them.
    if (staged && rt::IsDirectoryPath(replacement.Staged(area::kAccounting)))
      staged = AgreeUnitFolders(Context(), replacement, kRestoredFolders, notes, &error);
    if (!staged || !CheckStagedTables(Context(), replacement, "清理库中的", &error)) {
      outcome = Outcome::kFailed;
    } else if (!ReplaceCopy(kRestoredFolders, program, kCurrentCopyName)) {
      outcome = Outcome::kSafetyCopyFailed;
    } else if (!replacement.Swap() || !replacement.Commit()) {
      rt::RemoveFolderTree(rt::JoinPath(program, kCurrentCopyName));
      outcome = Outcome::kFailed;
    } else if (!rt::RemoveFolderTree(saved) ||
               !rt::RenamePath(rt::JoinPath(program, kCurrentCopyName), saved)) {
      outcome = Outcome::kNotSwappable;
    }
  }
  switch (outcome) {
    case Outcome::kRestored:
      Ask(owner, RestoredText("恢复成功！", notes), ui::kBoxConfirm, ui::kIconInformation);
      break;
    case Outcome::kSafetyCopyFailed:
      Ask(owner, kSafetyCopyFailed, ui::kBoxConfirm, ui::kIconWarning);
      break;
    case Outcome::kFailed:
      // A table that would not be read after the swap is named, so the shop knows why.
      Ask(owner, error.empty() ? std::string("恢复失败！") : "恢复失败（" + error + "），数据保持原样。",
          ui::kBoxConfirm, ui::kIconError);
      break;
    case Outcome::kNotSwappable:
      Ask(owner, "恢复成功！但恢复过程出现问题，不能再复转", ui::kBoxConfirm, ui::kIconError);
      break;
  }
}

}  // namespace tarvin
