// The data tools on a fresh program folder: the program's first run (with its demo data), a manual
// backup through 数据备份与恢复, an export through 数据转移, then 数据清理 and 操作员权限设置 opened;
// the four windows saved as PNGs.
//
//   admin_demo --data DIR --out OUT
//
// DIR is made anew; OUT receives 数据备份与恢复.png, 数据转移.png, 数据清理.png, 操作员权限设置.png and
// the two archives (备份\main.fg, 转移\out.fg). Run it with QT_QPA_PLATFORM=offscreen to work headless. It
// prints what happened; its exit code says whether all of it worked.
#include <cstdio>
#include <string>

#include "admin/admin_entry.h"
#include "admin/backup_window.h"
#include "admin/data_cleanup_window.h"
#include "admin/transfer_window.h"
#include "core/data_directory.h"
#include "core/shared_context.h"
#include "demo_common/demo_common.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/first_run.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace {

// The next box is printed and answered 确认.
void AnswerNextBox(rt::test::ModalScript& script, tarvin::ui::UiInstance& ui) {
  script.Expect(rt::ModalKind::kMessageLoop, [&ui](const rt::ModalLoop&) -> std::optional<int> {
    tarvin::ui::MessageBoxState& box = *ui.Ui().message_boxes.back();
    std::printf("box: %s\n", rt::GbkToUtf8(box.label.SetText()).c_str());
    const rt::RectF r = box.buttons[0]->GetRect();
    rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                    static_cast<int>(r.y + r.height / 2));
    return std::nullopt;
  });
}

}  // namespace

int main(int argc, char** argv) {
  auto [data, out] = demo::ReadDemoFolders(argc, argv);
  if (data.empty() || out.empty()) {
    std::fprintf(stderr, "usage: admin_demo --data DIR --out OUT\n");
    return 2;
  }
  rt::EnsureApplication();
  rt::RemoveFolderTree(data);
  rt::CreateFolder(out);
  tarvin::SharedContext context;
  // Made before the module, so it outlives the windows the module still holds at the end.
  tarvin::ui::SystemUi system;
  tarvin::AdminModule admin(context);
  std::string failed;
  if (!tarvin::PrepareProgramFolder(data, rt::ShippedFolder()) ||
      !tarvin::SetUpSharedContext(context, data) || !tarvin::RunFirstRun(context, admin, &failed)) {
    std::fprintf(stderr, "first run failed in %s: %s\n", rt::GbkToUtf8(data).c_str(),
                 rt::GbkToUtf8(failed).c_str());
    return 1;
  }
  std::printf("first run: done\n");
  system.Start();
  admin.UseUi(system);
  rt::test::ModalScript script(
      [](const std::string& what) { std::printf("unexpected: %s\n", what.c_str()); });
  bool ok = true;

  admin.OpenBackupWindow();
  tarvin::BackupWindow* backup = admin.OpenedBackupWindow();
  if (backup == nullptr || !backup->IsOpen()) {
    std::fprintf(stderr, "数据备份与恢复 did not open\n");
    return 1;
  }
  backup->编辑框1.SetText(rt::JoinPath(out, "备份"));
  AnswerNextBox(script, system);
  backup->BackupToFolder();
  ok = rt::FileExists(rt::JoinPath(out, "备份\\main.fg")) && ok;
  backup->TickRestoreRow(tarvin::BackupWindow::kManualRow);
  ok = demo::SaveShot(backup->form.Handle(), rt::JoinPath(out, "数据备份与恢复.png")) && ok;

  admin.OpenTransferWindow();
  tarvin::TransferWindow* transfer = admin.OpenedTransferWindow();
  if (transfer == nullptr || !transfer->IsOpen()) {
    std::fprintf(stderr, "数据转移 did not open\n");
    return 1;
  }
  transfer->编辑框1.SetText(rt::JoinPath(out, "转移"));
  AnswerNextBox(script, system);
  transfer->ExportData();
  ok = rt::FileExists(rt::JoinPath(out, "转移\\out.fg")) && ok;
  ok = demo::SaveShot(transfer->form.Handle(), rt::JoinPath(out, "数据转移.png")) && ok;

  admin.OpenCleanupWindow(11, "");
  tarvin::DataCleanupWindow* cleanup = admin.Cleanup();
  if (cleanup == nullptr) {
    std::fprintf(stderr, "数据清理 did not open\n");
    return 1;
  }
  ok = demo::SaveShot(cleanup->Handle(), rt::JoinPath(out, "数据清理.png")) && ok;

  // The rights window is modal: it is saved from inside its loop, then closed.
  bool rights_shown = false;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    rights_shown = demo::SaveShot(loop.window, rt::JoinPath(out, "操作员权限设置.png"));
    return 0;
  });
  tarvin::RightsList rights;
  admin.OpenRightsWindow(11, rights);
  ok = rights_shown && ok;
  std::printf("%s\n", ok ? "all done" : "something FAILED");
  return ok ? 0 : 1;
}
