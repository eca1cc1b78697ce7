/*
 * Packs data folders into out.fg on one page and replaces the data from such a file on the other.
 * Both pages occupy the same coordinates, so the tab strip swaps their controls while SwitchPage
 * enables the matching start button. OnClick drops clicks while the form is busy and otherwise
 * leads to ExportData or ImportData. Each of these checks its folder box first, then holds a
 * WholeDataMoment and a BusyGuard around the work, and gives the outcome once both are released.
 * The two jobs share the archive object 导出压缩.
 */
#include "admin/transfer_window.h"

#include <optional>

#include "admin/admin_entry.h"
#include "admin/data_folders.h"
#include "admin/system_frame.h"
#include "admin/whole_data.h"
#include "admin/whole_data_moment.h"
#include "core/data_directory.h"
#include "core/entry_fields.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr int kWidth = 646;
constexpr int kHeight = 250;

}  // namespace

TransferWindow::TransferWindow(ui::UiInstance& system, AdminModule& module)
    : host(system.Ui()),
      tabs(system.Ui()),
      heading(system.Ui()),
      import_caption(system.Ui()),
      export_caption(system.Ui()),
      按钮8(system.Ui()),
      按钮9(system.Ui()),
      按钮1(system.Ui()),
      module_(module) {}

// Destroys the form explicitly while the host, tabs and buttons still exist. The form is declared
// first, so left to member destruction it would go last, after the elements attached to its
// window.
TransferWindow::~TransferWindow() { form.Destroy(); }

void TransferWindow::Tell(std::string_view text) { module_.Ask(form.Handle(), text, ui::kBoxConfirm); }

bool TransferWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption,
                   {.width = kWidth, .height = kHeight, .border = rt::FormBorder::kFixed, .owner = owner}))
    return false;
  const rt::HWND window = form.Handle();
  // The skin is looked up by the owner's caption, not by this window's own. With no owner the
  // lookup gets an empty name.
  const std::string owner_caption = owner != 0 ? rt::GetWindowTextString(owner) : std::string();
  const std::string skin = dialogs::ReadWindowSkin(module_.Context().program_folder,
                                                   rt::CutGbk(owner_caption, 8), "skin\\bk\\2.jpg");
  host.Attach(window, SystemWindowFrame(skin));
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    if (kind == 2) OnClick(key);
  });
  tabs.Create(window, 16, 56, 614, 120);
  tabs.OnSelect([this](std::int32_t tab) { SwitchPage(tab); });
  tabs.AddTab("数据导入");
  tabs.AddTab("数据导出");
  heading.Create(
      window, kCaption, 0, 20, 626, 32,
      {.text_colour = ui::ColorToArgb(0xFFFFFF, 200), .font_size = 16.0F, .font_style = 1, .alignment = 1});
  const ui::UiLabelOptions caption{.text_colour = ui::ColorToArgb(0x000000, 200), .font_size = 11.0F};
  import_caption.Create(window, "导入数据位置：", 32, 124, 80, 16, caption);
  export_caption.Create(window, "导出数据位置：", 32, 124, 80, 16, caption);
  编辑框2.Create(window, "编辑框2", 120, 120, 400, 22);
  按钮2.Create(window, "按钮2", 530, 119, 72, 24, "打开");
  编辑框1.Create(window, "编辑框1", 120, 120, 400, 22);
  for (rt::EditBox* box : {&编辑框2, &编辑框1}) MarkFieldless(*box, kFolderPathBox);
  按钮3.Create(window, "按钮3", 530, 119, 72, 24, "打开");
  按钮2.On(rt::Event::kClick, [this] { ChooseImportFolder(); });
  按钮3.On(rt::Event::kClick, [this] { ChooseExportFolder(); });
  // Drawn labels join a page by key and real windows by handle, so they must be created before
  // this point. Without the registration both sets would overlap, as the edit boxes share the
  // position 120, 120.
  tabs.AddPageElement(kImportPage, import_caption.Key());
  tabs.AddPageWindow(kImportPage, 编辑框2.Handle());
  tabs.AddPageWindow(kImportPage, 按钮2.Handle());
  tabs.AddPageElement(kExportPage, export_caption.Key());
  tabs.AddPageWindow(kExportPage, 编辑框1.Handle());
  tabs.AddPageWindow(kExportPage, 按钮3.Handle());
  // These three buttons belong to no page and stay in place on both; SwitchPage enables one start
  // button and disables the other.
  按钮8.Create(window, "开始导出", 360, 196, 80, 32);
  按钮9.Create(window, "开始导入", 450, 196, 80, 32);
  按钮1.Create(window, "退出", 540, 196, 80, 32);
  // The window opens on the export page.
  tabs.Selected(kExportPage);
  // Called directly so that buttons and labels match the export page whether or not setting the
  // selection runs the OnSelect handler. Running it twice does no harm, as it only sets states.
  SwitchPage(kExportPage);
  host.RedrawElement();
  form.Show();
  return true;
}

void TransferWindow::SwitchPage(int page) {
  if (page != kImportPage && page != kExportPage) return;
  const bool import = page == kImportPage;
  按钮8.Enabled(!import);
  按钮9.Enabled(import);
  import_caption.Enabled(import);
  export_caption.Enabled(!import);
}

void TransferWindow::OnClick(std::int32_t key) {
  // ExportData and ImportData mark this form busy while they work, so a click arriving meanwhile
  // can neither start a second job nor close the window.
  if (rt::IsFormBusy(form.Handle())) return;
  if (key == 按钮8.Key() && 按钮8.Enabled()) ExportData();
  if (key == 按钮9.Key() && 按钮9.Enabled()) ImportData();
  // Closed as its close button would: the window goes after this click has been handled.
  if (key == 按钮1.Key()) rt::PostMessageA(form.Handle(), rt::WM_CLOSE, 0, 0);
}

void TransferWindow::ChooseImportFolder() {
  编辑框2.SetText(rt::FolderDialog("请选择导入目录", {}, form.Handle()));
}

void TransferWindow::ChooseExportFolder() {
  编辑框1.SetText(rt::FolderDialog("请选择导出空白目录", {}, form.Handle()));
}

void TransferWindow::ExportData() {
  const std::string folder = 编辑框1.Text();
  if (folder.empty()) {
    Tell("尚未选择目录文件路径");
    return;
  }
  // An out.fg written below a folder being packed would become part of its own input.
  if (LiesInsideDataFolder(folder, module_.Context().program_folder, kTransferredFolders)) {
    Tell("导出位置不能位于要导出的数据文件夹之中，请另选位置");
    return;
  }
  if (LiesInsideDataFolder(folder, module_.Context().program_folder, kToolWorkFolders)) {
    Tell("导出位置不能位于程序的工作文件夹之中，请另选位置");
    return;
  }
  bool made = false;
  std::string error;
  {
    // Taken before the target folder is made, so a refused export leaves no new folder behind. It
    // must stay in scope until packing ends.
    const WholeDataMoment moment(module_);
    if (!moment.Held()) {
      Tell(kWholeDataRunningText);
      return;
    }
    if (!rt::CreateFolder(folder)) {
      error = "无法建立导出目录 " + folder;
    } else {
      const rt::BusyGuard busy(form.Handle());
      // Staged in the program's own scratch folder: a folder zc in the chosen folder is the shop's,
      // and staging clears its folder first.
      made = PackDataSet(module_.Context(), 导出压缩, kTransferredFolders, {},
                         rt::JoinPath(AreaFolder(module_.Context().program_folder, "lsk"), "zc"),
                         rt::JoinPath(folder, "out.fg"), &error);
    }
  }
  // Success, a folder that could not be made and a failed packing all end here, outside the block,
  // so nothing is held while the message is open.
  Tell("数据导出到" + folder + (made ? "成功" : "失败（" + error + "）"));
}

void TransferWindow::ImportData() {
  const std::string folder = 编辑框2.Text();
  if (folder.empty()) {
    Tell("尚未选择文件路径");
    return;
  }
  if (!rt::FileExists(rt::JoinPath(folder, "out.fg"))) {
    Tell("所选择的目录不正确，请更换");
    return;
  }
  const std::string& program = module_.Context().program_folder;
  // An out.fg inside a folder the import replaces would go with that folder.
  if (LiesInsideDataFolder(folder, program, kTransferredFolders)) {
    Tell("导入位置不能位于要替换的数据文件夹之中，请先将 out.fg 移到别处");
    return;
  }
  // Asked before other windows are closed, so cancelling leaves them open and the data untouched.
  if (module_.Ask(form.Handle(), "导入数据后，现有数据将全部被覆盖，确定吗？", ui::kBoxCancelConfirm) !=
      ui::kAnswerConfirm)
    return;
  // If the other windows are not all closed, the import stops here before out.fg is renamed or
  // data replaced.
  if (!module_.CloseOtherWindows(form.Handle())) return;
  bool imported = false;
  std::string error;
  std::vector<std::string> notes;
  // out.fg gets its name back only after the message, as a retry expects.
  std::optional<ArchiveUnderZipName> name;
  {
    const WholeDataMoment moment(module_);
    if (!moment.Held()) {
      error = kWholeDataRunningText;
    } else {
      const rt::BusyGuard busy(form.Handle());
      // Filled only once the moment is held, so a refused import does not rename the file. When
      // the renaming fails, its problem becomes the error and ReplaceFromArchive is not called.
      name.emplace(program, folder, "out");
      // An export from another installation is turned to this installation's keys.
      if (!name->Renamed())
        error = name->Problem();
      else
        imported = ReplaceFromArchive(module_.Context(), 导出压缩, name->Zip(),
                                      {kTransferredFolders, {}, {}, module_.DataSwapWatch(), &notes}, &error);
    }
  }
  // A refused moment, a failed rename and a failed replacement each arrive with their reason in
  // error. The notes are shown only on success.
  Tell(imported ? RestoredText("导入成功", notes) : "导入失败（" + error + "），数据保持原样。");
}

}  // namespace tarvin
