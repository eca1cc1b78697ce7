// Whole-data operations are one moment: while one copies, no other window writes (its input is
// dropped, while the operation's progress keeps showing), and one runs at a time across windows.
#include "admin/whole_data_moment.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "admin/auto_backup.h"
#include "admin/data_cleanup_window.h"
#include "real_install_fixture.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"

namespace {

using admin_test::Installation;
namespace ui = tarvin::ui;

// Long copies let pending events run; what `act` does then happens in the middle of the copy. It
// runs until it says it is done.
struct DuringCopy {
  static inline std::function<bool()> act;
  static void Run() {
    if (act && act()) act = nullptr;
    rt::test::ProcessPendingEvents();
  }
};

// Another window of the program, whose one click writes a record into the reconciliation table
// (dzk) and one into the sales table (xsk), as a posting writes both.
class WritingWindow {
 public:
  explicit WritingWindow(const Installation& shop) {
    // Apart from the other windows and above them, so the click reaches it.
    EXPECT_TRUE(
        form.Create("记账窗口", "记账窗口", {.x = 0, .y = 0, .width = 200, .height = 100, .topmost = true}));
    EXPECT_TRUE(按钮.Create(form.Handle(), "按钮", 10, 10, 80, 30, "记账"));
    按钮.On(rt::Event::kClick, [&shop] {
      for (const char* table : {kReconciliation, kSales}) shop.AddRecord(table, {});
    });
    form.Show();
  }
  void ClickAsTheUser() { rt::test::Mouse(form.Handle(), rt::test::MouseAction::kClick, 50, 25); }

  static constexpr const char* kReconciliation = "dzk\\spdzd.edb";
  static constexpr const char* kSales = "xsk\\bjbfspltt.edb";
  rt::Form form;
  rt::Button 按钮;
};

class WholeDataMomentTest : public admin_test::RealInstallTest {
 protected:
  void SetUp() override {
    RealInstallTest::SetUp();
    rt::SetPendingEventsHook(&DuringCopy::Run);
  }
  void TearDown() override {
    DuringCopy::act = nullptr;
    rt::SetPendingEventsHook(&rt::test::ProcessPendingEvents);
    RealInstallTest::TearDown();
  }
  // How many records the archive holds in each of the two tables the other window writes.
  std::pair<std::size_t, std::size_t> ArchivedRecords(const std::string& archive) {
    testing_support::TempFolder unpacked;
    rt::ZipArchive zip;
    EXPECT_TRUE(zip.ExtractTo(archive, unpacked.path())) << zip.LastError();
    const rt::ScopedSecret password = tarvin::TablePassword(shop.context);
    const auto count = [&](const char* table) -> std::size_t {
      rt::TableFile file;
      return file.Open(unpacked.File(table), password.View()) ? file.RecordCount() : 0;
    };
    return {count(WritingWindow::kReconciliation), count(WritingWindow::kSales)};
  }
};

TEST_F(WholeDataMomentTest, NoOtherWindowWritesWhileABackupOrAnExportCopiesTheData) {
  const struct {
    const char* what;
    std::function<void()> run;
    std::string staging, archive;
    // Copied before the other window's click, and after it: the two tables land on either side.
    const char* copied_before;
  } cases[] = {
      {"manual backup", [this] { Backup(shop, elsewhere.File("备份")); }, shop.File("lsk\\bf"),
       elsewhere.File("备份\\main.fg"), "gzk"},
      {"export", [this] { Export(shop, elsewhere.File("导出")); }, shop.File("lsk\\zc"),
       elsewhere.File("导出\\out.fg"), "cgk"},
      {"start-up backup",
       [this] {
         rt::ZipArchive zip;
         EXPECT_TRUE(shop.admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kStartUp));
       },
       shop.File("zdbf\\bf"), shop.File("zdbf\\main1.fg"), "gzk"},
  };
  WritingWindow other(shop);
  const std::size_t reconciliation = shop.Records(WritingWindow::kReconciliation).size();
  const std::size_t sales = shop.Records(WritingWindow::kSales).size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool progress_shown = false;
    DuringCopy::act = [&] {
      if (!rt::FileExists(rt::JoinPath(c.staging, c.copied_before))) return false;
      other.ClickAsTheUser();
      tarvin::BackupWindow* backups = shop.admin.OpenedBackupWindow();
      progress_shown = backups != nullptr && backups->标签3.Visible() && backups->进度条1.Visible();
      return true;
    };
    c.run();
    EXPECT_EQ(DuringCopy::act, nullptr) << "the copy let events run";
    if (std::string(c.what) == "manual backup") EXPECT_TRUE(progress_shown);
    EXPECT_EQ(ArchivedRecords(c.archive), std::make_pair(reconciliation, sales));
    EXPECT_EQ(shop.Records(WritingWindow::kReconciliation).size(), reconciliation) << "the click was dropped";
    EXPECT_EQ(shop.Records(WritingWindow::kSales).size(), sales);
  }
  // Once the operations are over, the window writes again.
  other.ClickAsTheUser();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(shop.Records(WritingWindow::kSales).size(), sales + 1);
}

// 数据清理 opened again while its 演示数据库 runs shows the running window (never a new one in its
// place), and no second whole-data tool starts inside the first, from any window.
TEST_F(WholeDataMomentTest, ReopeningTheCleanupWindowDuringAToolShowsItAndNoSecondToolStarts) {
  shop.admin.OpenCleanupWindow(11, "");
  tarvin::DataCleanupWindow* window = shop.admin.Cleanup();
  ASSERT_NE(window, nullptr);
  const rt::HWND handle = window->Handle();
  ExpectBox(ui::kAnswerYes);  // 演示数据库's question
  ExpectBox(ui::kAnswerYes);  // 空白数据库's, asked from elsewhere during the load
  ExpectBox();                // which is refused
  ExpectBox();                // 加载完成
  bool same_window = false;
  DuringCopy::act = [&] {
    if (!shop.admin.WholeDataRunning()) return false;
    shop.admin.OpenCleanupWindow(11, "");
    same_window = shop.admin.Cleanup() == window && rt::IsWindow(handle) && window->Handle() == handle;
    // 清理库恢复 clicked on the running window: dropped, it asks nothing.
    rt::test::Mouse(window->按钮1.Handle(), rt::test::MouseAction::kClick, 5, 5);
    rt::test::ProcessPendingEvents();
    shop.admin.InitialiseData(handle, {});
    return true;
  };
  window->大清理按钮1.Click();
  EXPECT_EQ(DuringCopy::act, nullptr);
  EXPECT_TRUE(same_window);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2], tarvin::kWholeDataRunningText);
  EXPECT_EQ(texts[3], "加载完成");
  EXPECT_FALSE(shop.admin.WholeDataRunning());
}

// The record clearings purge tables whose records other windows (and a statistics run) hold by
// number: each closes the other windows first (one that stays open refuses it), holds every
// window while it purges, and never runs inside another whole-data tool.
TEST_F(WholeDataMomentTest, ARecordClearingClosesTheOtherWindowsAndHoldsThemWhileItPurges) {
  const struct {
    const char* what;
    void (tarvin::DataCleanupWindow::*run)();
    int answer;  // to its question
  } cases[] = {
      {"单据清理", &tarvin::DataCleanupWindow::ClearDocumentsInRange, ui::kAnswerConfirm},
      {"凭证清理", &tarvin::DataCleanupWindow::ClearVouchers, ui::kAnswerYes},
  };
  // The books' modes clear vouchers; documents are cleared in every mode that shows their page.
  shop.admin.OpenCleanupWindow(22, "");
  tarvin::DataCleanupWindow* window = shop.admin.Cleanup();
  ASSERT_NE(window, nullptr);
  window->单选框8.SetValue(true);
  WritingWindow other(shop);
  const std::size_t reconciliation = shop.Records(WritingWindow::kReconciliation).size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    texts.clear();
    int purges = 0;
    bool held = false;
    window->clearing_fault = [&] {
      ++purges;
      held = shop.admin.WholeDataRunning();
      other.ClickAsTheUser();
      rt::test::ProcessPendingEvents();
      return true;
    };
    rt::HWND kept = 0;
    bool closes = false;
    shop.admin.UseWindowCloser([&](rt::HWND keep) {
      kept = keep;
      return closes;
    });
    ExpectBox(c.answer);
    ExpectBox();  // 请先关闭其他已打开的窗口
    (window->*c.run)();
    EXPECT_EQ(purges, 0) << "a window that stays open refuses the clearing";
    EXPECT_EQ(kept, window->Handle());

    closes = true;
    ExpectBox(c.answer);
    ExpectBox();  // its outcome
    (window->*c.run)();
    EXPECT_EQ(purges, 1);
    EXPECT_TRUE(held);
    EXPECT_EQ(shop.Records(WritingWindow::kReconciliation).size(), reconciliation) << "the click was dropped";
    EXPECT_FALSE(shop.admin.WholeDataRunning());

    {
      const tarvin::WholeDataMoment running(shop.admin);
      ExpectBox(c.answer);
      ExpectBox();
      (window->*c.run)();
    }
    EXPECT_EQ(purges, 1) << "no clearing inside another whole-data tool";
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[1], "请先关闭其他已打开的窗口，再进行此操作。");
    EXPECT_EQ(texts[5], tarvin::kWholeDataRunningText);
  }
  window->clearing_fault = nullptr;
}

}  // namespace
