// The main window's popup menus, the re-login and the update hand-off. The menu items test no
// rights: the centre tile that opened a menu did.
#include <functional>

#include "accounting/chart/accounting_entry.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "shell/main_window.h"
#include "shell/program_globals.h"
#include "shell/window_closing.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr std::string_view kUpdateSection = "更新";
// The update server's host, a setting beside the help package's address.
constexpr std::string_view kUpdateHostSection = "帮助";
constexpr std::string_view kUpdateHostKey = "更新主机";
constexpr std::string_view kDefaultUpdateHost = "www.tarvin-soft.example";
constexpr std::string_view kUpdatePackagePath = "/other/updata/tzrz.zip";

}  // namespace

void MainWindow::BuildMenus() {
  rt::FormMenu& menus = form.Menu();
  const auto add = [&menus](std::string_view menu, std::string_view item, std::function<void()> handler) {
    menus.Add(menu, item, item);
    menus.On(item, std::move(handler));
  };
  const auto accounting = [this](int command) { return [this, command] { OpenAccountingCommand(command); }; };
  const auto stock = [this](int kind) {
    return [this, kind] { globals_.Goods().GoodsModuleEntry(3, kind); };
  };
  for (const char* menu : {"财务凭证", "财务帐薄", "财务报表", "会计设置", "仓库库存编辑", "工具帮助"})
    menus.Add("", menu, menu);
  add("财务凭证", "凭证制作", accounting(1));
  add("财务凭证", "凭证汇总", accounting(2));
  add("财务帐薄", "一级科目分类账", accounting(3));
  add("财务帐薄", "三栏科目分类账", accounting(5));
  add("财务帐薄", "多栏科目分类账", accounting(6));
  add("财务报表", "综合报表", accounting(7));
  add("财务报表", "辅助报表", accounting(8));
  add("财务报表", "报表设计", accounting(9));
  add("会计设置", "科目设置", [this] { OpenAccountSettings(); });
  add("会计设置", "余额初始化", accounting(10));
  add("仓库库存编辑", "库存总表", stock(1));
  add("仓库库存编辑", "基本参数库存表", stock(2));
  add("仓库库存编辑", "高级参数库存表", stock(3));
  add("工具帮助", "重新登陆", [this] { Relogin(); });
  add("工具帮助", "帮助", [this] { globals_.Admin().OpenHelp("1"); });
  add("工具帮助", "检查并升级版本", [this] { CheckForUpdate(); });
}

void MainWindow::OpenAccountingCommand(int command) {
  // The chart as the data holds it now: a restore, an import or a cleanup may have replaced it
  // since the list was last read.
  // Without it every book would offer no account, or another unit's, unsaid.
  if (const ReadResult read = LoadGeneralAccountList(); !read)
    return Message(UnreadText(read, "总账科目不能列出"), ui::kIconError);
  globals_.Accounting().OpenAccountingModule(static_cast<AccountingFunction>(command));
}

void MainWindow::OpenAccountSettings() {
  OpenAccountingCommand(static_cast<int>(AccountingFunction::kChartOfAccounts));
  // Accounts added or changed in the chart reach the next accounting window; a chart unread is
  // said by the next command that needs it.
  static_cast<void>(LoadGeneralAccountList());
}

void MainWindow::CheckForUpdate() {
  const std::string& folder = globals_.Context().program_folder;
  const std::string update_folder = rt::JoinPath(folder, "updata");
  rt::CreateFolder(update_folder);
  const std::string old_package = rt::JoinPath(update_folder, "updata.edb");
  if (rt::FileExists(old_package)) rt::RemoveFile(old_package);
  const std::string settings = rt::JoinPath(folder, "updata.ini");
  const std::string caption = form.Caption();
  const auto title_bytes = static_cast<std::ptrdiff_t>(kProductTitle.size());
  const std::string host_name =
      rt::ReadIniItem(settings, kUpdateHostSection, kUpdateHostKey, kDefaultUpdateHost);
  const std::string section(kUpdateSection);
  rt::WriteIniItems(
      settings,
      {{section, "名称", rt::Left(caption, title_bytes)},
       {section, "更新地址", "https://" + host_name + std::string(kUpdatePackagePath)},
       {section, "当前版本", rt::Right(caption, static_cast<std::ptrdiff_t>(caption.size()) - title_bytes)}});
  // The hand-off ends here: no updater program is started. One that comes later must fetch over
  // HTTPS and check the package's signature before it replaces anything.
}

bool MainWindow::Relogin() {
  // Every other window is asked to close as its own close button would; one that stays open (its
  // work not saved, say) keeps the operator logged in.
  if (!CloseOtherWindows(form.Handle(), 0)) {
    Message("请先关闭其他已打开的窗口，再重新登录。", ui::kIconWarning);
    return false;
  }
  form.Hide();
  rt::Tables().CloseAll();
  for (;;) {
    switch (login.ReloginEntry(globals_.OperatingMode())) {
      case LoginOutcome::kLoggedIn:
        form.Show();
        ShowStatus();
        // In mode 21 the login may have chosen another unit, whose chart the menus use.
        static_cast<void>(LoadGeneralAccountList());
        return true;
      case LoginOutcome::kLeaveProgram:
        // 退出 after a day's work ends the program as closing it would, its backup included.
        ShutDownBackupIfOn();
        ended_ = true;
        form.Destroy();
        return true;
      case LoginOutcome::kClosed:
        // The main window's close path: 否 brings the login back.
        if (form.Close()) return true;
        break;
    }
  }
}

}  // namespace tarvin
