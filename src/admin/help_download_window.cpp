/*
 * Shows the help window and downloads and installs the manuals while the window stays responsive.
 * A button starts a job on the worker, which posts its progress and outcome to the status board
 * and does not touch the controls. A timer on the window reads the board and updates the label and
 * the bar. Closing the window stops the worker first, because the job uses this object's members.
 */
#include "admin/help_download_window.h"

#include <atomic>
#include <utility>

#include "admin/admin_entry.h"
#include "admin/help_manuals.h"
#include "admin/system_frame.h"
#include "core/entry_fields.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/net/http_download.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

HelpDownloadWindow::HelpDownloadWindow(ui::UiInstance& system, AdminModule& module, std::string page)
    : host(system.Ui()),
      按钮3(system.Ui()),
      按钮1(system.Ui()),
      按钮2(system.Ui()),
      透明标签1(system.Ui()),
      system_(system),
      module_(module),
      page_(std::move(page)) {}

HelpDownloadWindow::~HelpDownloadWindow() {
  // Must come before the form and the members go, since a running job still writes to the board.
  worker_.Stop();
  form.Destroy();
}

bool HelpDownloadWindow::Create() {
  // A close during a download cancels it and waits for the job to end.
  form.On(rt::Event::kDestroyed, [this] {
    worker_.Stop();
    时钟1.SetTimerEnabled(false);
  });
  if (!form.Create("帮助下载", "帮助下载",
                   {.width = kWidth, .height = kHeight, .min_button = false, .max_button = false})) {
    return false;
  }
  host.Attach(form.Handle(), SystemWindowFrame(module_.SystemSkin()));
  host.OnClick([this](std::int32_t, std::int32_t key) { OnClick(key); });
  const rt::HWND window = form.Handle();
  编辑框1.Create(window, "编辑框1", 24, 40, 352, 16);
  编辑框1.SetText(rt::HelpPackageAddress());
  // The download reads the address from its setting, never from the box.
  MarkFieldless(编辑框1, "shows the manuals' address; what is typed is not used");
  按钮3.Create(window, "打开", 80, 56, 80, 24);
  按钮1.Create(window, "下载更新", 170, 56, 80, 24);
  按钮2.Create(window, "退出", 256, 56, 80, 24);
  进度条1.Create(window, "进度条1", 40, 88, 320, 16);
  进度条1.SetRange(0, 100);
  透明标签1.Create(window, "下载提示：", 40, 112, 64, 16, {.text_colour = ui::ColorToArgb(0x000000, 230)});
  标签1.Create(window, "标签1", 112, 112, 240, 16, "等待下载。。。。。。");
  时钟1.Create(window, "时钟1", 100);
  // The timer stays off until StartHelpDownload, so an idle window does not move the bar.
  时钟1.SetTimerEnabled(false);
  时钟1.On(rt::Event::kTick, [this] { StepDownloadProgress(); });
  host.RedrawElement();
  return true;
}

void HelpDownloadWindow::OnClick(std::int32_t key) {
  if (key == 按钮3.Key()) OpenHelpTopic();
  if (key == 按钮1.Key()) StartHelpDownload();
  if (key == 按钮2.Key()) form.Close();
}

void HelpDownloadWindow::OpenHelpTopic() {
  // Only a missing page leads on to the download; one that is present but would not open has
  // already been reported.
  if (module_.OpenManualPage(page_, form.Handle()) || module_.ManualPagePresent(page_)) return;
  rt::StandardMessageBox("初次使用，需要下载说明书", rt::kBoxOk, {}, form.Handle());
  StartHelpDownload();
}

void HelpDownloadWindow::StartHelpDownload() {
  const std::string folder = module_.Context().program_folder;
  const std::string update = rt::JoinPath(folder, "update");
  rt::CreateFolder(update);
  const std::string address = rt::HelpPackageAddress();
  // Cleared before the timer starts, so the outcome of a repeated download is reported again.
  reported_ = false;
  时钟1.SetTimerEnabled(true);
  // The paths and the address are captured by value, because the job goes on after this function
  // has returned.
  worker_.Start([this, folder, update, address](const std::atomic<bool>& cancel) {
    board_.Begin("正在下载。。。。。。");
    const std::string package = rt::JoinPath(update, "sms.zip");
    // The body comes into a file beside the package; once whole, it is written to the disk and
    // put in place.
    const auto writing = [this] { SetStatus("正在写入文件到指定位置......"); };
    const rt::DownloadResult fetched = rt::DownloadToFile(
        address, package, &cancel,
        [this](std::int64_t received, std::int64_t total) { board_.SetProgress(received, total); },
        {.https_only = true, .ca_file = module_.HelpCertificates(), .writing = writing});
    if (!fetched.ok()) return board_.Finish(false, "下载失败！");
    SetStatus("正在解压文件。。。。。。");
    // A cancel arriving after the download still prevents the unpacking, and the job then ends as
    // failed.
    const bool installed = !cancel.load() && InstallHelpPackage(folder, package);
    board_.Finish(installed, installed ? "下载完成！" : "下载失败！");
  });
}

void HelpDownloadWindow::SetStatus(const std::string& status) {
  board_.SetStatus(status);
  // Called from within the job, so the watcher does not run on the window's thread.
  if (status_watch_) status_watch_(status);
}

void HelpDownloadWindow::StepDownloadProgress() {
  // One snapshot serves the whole tick, so status, end and outcome are judged together.
  const rt::StatusBoard::View view = board_.Read();
  if (!view.status.empty()) 标签1.SetCaption(view.status);
  // The job posts its end shortly before the worker falls idle, so both are awaited before
  // reporting.
  if (!view.finished || worker_.Busy()) {
    // 0 … 99 while a job runs: 100 stands only for a finished download.
    const int next = 进度条1.Value() + 1;
    // The bar shows activity, not the share received: after 99 the next value would be 100, so it
    // returns to 0.
    进度条1.SetValue(next >= 100 ? 0 : next);
    return;
  }
  if (reported_) return;
  // Set before the message box opens, so a tick handled while the box is showing cannot report a
  // second time.
  reported_ = true;
  时钟1.SetTimerEnabled(false);
  进度条1.SetValue(view.succeeded ? 100 : 0);
  if (!view.succeeded) ui::ShowMessageBox(system_.Ui(), form.Handle(), "下载失败");
}

}  // namespace tarvin
