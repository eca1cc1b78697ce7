#pragma once
// The help-download window of the system instance, 395 × 154: fetches the manuals' package over
// https on a worker job (rt::DownloadWorker), shows the job's status from the window's timer and
// installs the package all or nothing (help_manuals.h). Jobs run one after another; closing the
// window stops the running one and waits for it, so no job outlives the window's controls.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/net/download_worker.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AdminModule;

class HelpDownloadWindow {
 public:
  static constexpr int kWidth = 395;
  static constexpr int kHeight = 154;

  // `page` is what 打开 opens: a page path below the program folder (help_manuals.h).
  HelpDownloadWindow(ui::UiInstance& system, AdminModule& module, std::string page);
  ~HelpDownloadWindow();
  HelpDownloadWindow(const HelpDownloadWindow&) = delete;
  HelpDownloadWindow& operator=(const HelpDownloadWindow&) = delete;

  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // 打开: the stored page when it exists, else "初次使用，需要下载说明书" and a download.
  void OpenHelpTopic();
  // 下载更新: a download job after any running one.
  void StartHelpDownload();
  // 时钟1: the bar steps while a job runs; a job's end sets the status, the bar (100 or 0) and,
  // for a failure, "下载失败".
  void StepDownloadProgress();
  bool Downloading() const { return worker_.Busy(); }
  // Called on a job's thread with each status the job sets between the download's start and its
  // end, once the board holds it; it may hold the job there. Set before the first download.
  void WatchStatusForTest(std::function<void(const std::string&)> watch) { status_watch_ = std::move(watch); }

  rt::Form form;
  ui::WindowHost host;
  rt::EditBox 编辑框1;
  ui::UiButton 按钮3, 按钮1, 按钮2;
  rt::ProgressBar 进度条1;
  ui::UiLabel 透明标签1;
  rt::Label 标签1;
  rt::Timer 时钟1;

 private:
  void OnClick(std::int32_t key);
  // From a job: the board's status, then the test's watch.
  void SetStatus(const std::string& status);

  ui::UiInstance& system_;
  AdminModule& module_;
  std::string page_;
  rt::StatusBoard board_;
  bool reported_ = true;  // the last job's end has been shown
  std::function<void(const std::string&)> status_watch_;
  // Declared last: destroyed first, so every job has ended before the board and controls go.
  rt::DownloadWorker worker_;
};

}  // namespace tarvin
