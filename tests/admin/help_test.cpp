// Help: the manuals' pages through the one browser call, the download window over https with a CA
// of the test's own, and the package installed all or nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "admin/help_download_window.h"
#include "admin/help_manuals.h"
#include "admin_fixture.h"
#include "core/data_directory.h"
#include "core/settings_file.h"
#include "local_https_server.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/files/manual_page.h"
#include "runtime/ini/ini.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/wait_until.h"
#include "ui/core/ui_message_box.h"

namespace {

using namespace tarvin;

// Runs help inside a temporary program folder and checks which page reaches the browser, what a
// missing page leads to and what a download leaves on disk. The fixture swaps the page opener for
// one that records paths, and a modal script answers the boxes a test expects. Manuals are absent
// until a test copies them in, as several tests depend on that. Address and certificates are set
// before a download starts; its job then runs apart from the test, and the window shows the
// outcome once its progress step is called.
class HelpTest : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    system.Start();
    admin.UseUi(system);
    // Answering true stands for a browser that started, so the calling code takes its success path
    // and no real program is launched.
    rt::SetManualPageOpenerForTest([this](const std::string& page) {
      opened.push_back(page);
      return true;
    });
    rt::SetProgramFolder(folder.path());
  }
  void TearDown() override {
    rt::SetManualPageOpenerForTest([](const std::string&) { return true; });
  }
  void ShipManuals() {
    ASSERT_TRUE(
        CopyFolderTree(rt::JoinPath(testing_support::AssetsFolder(), "软件说明"), folder.File("软件说明")));
  }
  // The opener is handed paths in the operating system's form, so expected pages are converted
  // before they are compared.
  std::string OsPath(const std::string& page) { return rt::ToOsPath(folder.File(page)); }
  // A package with the given entries (name below the package root, content).
  std::string Package(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entry names are paths below this temporary folder, so compressing the folder makes them the
    // names inside the archive. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    testing_support::TempFolder content;
    for (const auto& [name, bytes] : entries) content.Write(name, bytes);
    const std::string package = folder.File("package.zip");
    rt::ZipArchive zip;
    EXPECT_TRUE(zip.CompressFolder(content.path(), package)) << zip.LastError();
    std::string bytes;
    EXPECT_TRUE(rt::ReadFileBytes(package, bytes));
    return bytes;
  }
  void SetAddress(const std::string& url) {
    ASSERT_TRUE(rt::WriteIniItem(folder.File("updata.ini"), "帮助", "下载地址", url));
  }
  // The server holds a package of one page and is the trusted address of the download.
  void ServeManuals(admin_test::LocalHttpsServer& server) {
    // An ASSERT that fails in a helper leaves only the helper; the calling test still runs on.
    ASSERT_TRUE(server.Running());
    server.Put("sms.zip", Package({{"软件说明\\仓库说明\\2.htm", "downloaded"}}));
    SetAddress(server.Url("sms.zip"));
    admin.UseHelpCertificates(server.CaFile());
  }
  // Lets the window's jobs end and its timer report them.
  void WaitForDownloads(HelpDownloadWindow& window) {
    // A job that has ended has not yet changed the caption or raised a box; the step after the
    // wait does that. A test that expects a failure box must therefore script it before calling
    // this.
    testing_support::WaitUntil([&] { return !window.Downloading(); });
    window.StepDownloadProgress();
  }

  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  std::vector<std::string> opened;
};

TEST_F(HelpTest, PagePathsTakeOnlyKnownManualsAndPlainTopics) {
  const struct {
    const char* manual;
    const char* topic;
    const char* page;
  } cases[] = {
      {"仓库说明", "2", "软件说明\\仓库说明\\2.htm"},
      {"物流说明", "", "软件说明\\物流说明\\index.htm"},
      {"Tarvin软件说明书", "523", "软件说明\\Tarvin软件说明书\\523.htm"},
      {"别的说明", "1", ""},
      {"..", "1", ""},
      {"综合说明", "..\\..\\keys", ""},
      {"综合说明", "4.htm", ""},
  };
  // An empty expected page means refusal. An empty topic gives index.htm, while "4.htm" is refused
  // because the topic must come without the extension that the function adds itself.
  for (const auto& c : cases)
    EXPECT_EQ(ManualPagePath(c.manual, c.topic), c.page) << c.manual << " " << c.topic;
}

// Every page the windows ask for is shipped, and each request opens it through the one call.
TEST_F(HelpTest, TheShippedManualAnswersEveryRequestOfTheHook) {
  ShipManuals();
  HelpHook hook;
  admin.ConnectHelp(hook);
  const std::vector<HelpRequest> requests = {
      {"仓库说明", 2},          {"物流说明", 10},         {"物流说明", 11},         {"物流说明", 0},
      {"综合说明", 4},          {"提成说明", 1},          {"Tarvin软件说明书", 1},  {"Tarvin软件说明书", 51},
      {"Tarvin软件说明书", 52}, {"Tarvin软件说明书", 66}, {"Tarvin软件说明书", 75}, {"Tarvin软件说明书", 78},
      {"Tarvin软件说明书", 523}};
  for (const HelpRequest& request : requests) hook.Request(request);
  // A page that is not on disk never reaches the opener, so one missing page would leave fewer
  // than the 13 entries requested.
  ASSERT_EQ(opened.size(), requests.size()) << "no page was missing";
  EXPECT_EQ(opened[0], OsPath("软件说明\\仓库说明\\2.htm"));
  // Index 3 is the fourth request, topic number 0, which must open the manual's index.htm and not
  // a page called 0.htm.
  EXPECT_EQ(opened[3], OsPath("软件说明\\物流说明\\index.htm"));
  admin.OpenHelp("1");
  EXPECT_EQ(opened.back(), OsPath("软件说明\\Tarvin软件说明书\\1.htm"));
  EXPECT_TRUE(script.Seen().empty()) << "no box, no window";
}

TEST_F(HelpTest, TheBrowserCallTakesOnlyExistingFilesBelowTheManualsFolder) {
  ShipManuals();
  // The link has an acceptable name inside the manuals folder; only following it shows that it
  // leads outside.
  ASSERT_EQ(::symlink(OsPath("keys.ini").c_str(), OsPath("软件说明\\link.htm").c_str()), 0);
  EXPECT_FALSE(rt::OpenManualPage(folder.path(), "keys.ini"));
  EXPECT_FALSE(rt::OpenManualPage(folder.path(), "软件说明\\..\\keys.ini"));
  EXPECT_FALSE(rt::OpenManualPage(folder.path(), "软件说明\\link.htm")) << "a link out of the manuals";
  EXPECT_FALSE(rt::OpenManualPage(folder.path(), "软件说明\\仓库说明\\99.htm"));
  EXPECT_FALSE(rt::OpenManualPage(folder.path(), "软件说明\\仓库说明"));
  // None of the five refusals may get as far as the opener. The call after this one succeeds in
  // the same folder, which shows that the refusals came from the paths and not from the setup.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(rt::OpenManualPage(folder.path(), "软件说明\\仓库说明\\2.htm"));
}

TEST_F(HelpTest, AMissingPageSaysSoThenShowsTheDownloadWindow) {
  // Expectations are met in the order they are queued: first the message, then the download
  // window. The manuals are not copied in here, so topic 1 has no page.
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.text, "说明书不存在，需要下载");
    return rt::kAnswerOk;
  });
  std::string shown;
  script.Expect(rt::ModalKind::kMessageLoop, [&shown](const rt::ModalLoop& loop) -> std::optional<int> {
    shown = rt::GetWindowTextString(loop.window);
    // Answering 0 ends the window's loop, so OpenHelp returns without any download being started.
    return 0;
  });
  admin.OpenHelp("1");
  EXPECT_EQ(shown, "帮助下载");
  EXPECT_TRUE(opened.empty());
}

// A page that is there but that no program opens (no browser, no xdg-open) is no missing manual:
// a download would bring the same page, and 打开 would ask for another download, without end.
TEST_F(HelpTest, APresentPageThatNoProgramOpensIsSaidSoAndDownloadsNothing) {
  ShipManuals();
  rt::SetManualPageOpenerForTest([](const std::string&) { return false; });
  std::vector<std::string> said;
  const auto answer = [&said](const rt::ModalLoop& loop) -> std::optional<int> {
    said.push_back(loop.text);
    return rt::kAnswerOk;
  };
  // Only one answer is queued, so a download window opening after the message would be an
  // unexpected loop and fail the test.
  script.Expect(rt::ModalKind::kMessageLoop, answer);
  admin.OpenHelp("1");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], kManualNotOpenedText);
  EXPECT_EQ(script.Pending(), 0) << "no download window";

  // The same rule is checked from the download window's own open command, which must show the same
  // text and leave the status at its waiting caption.
  HelpDownloadWindow window(system, admin, "软件说明\\仓库说明\\2.htm");
  ASSERT_TRUE(window.Create());
  script.Expect(rt::ModalKind::kMessageLoop, answer);
  window.OpenHelpTopic();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], kManualNotOpenedText);
  EXPECT_FALSE(window.Downloading());
  EXPECT_EQ(window.标签1.Caption(), "等待下载。。。。。。");
}

TEST_F(HelpTest, APackageReplacesTheManualsOnlyWhenEveryEntryIsAPageStyleOrPicture) {
  ShipManuals();
  const std::string old_page = folder.Read("软件说明\\仓库说明\\2.htm");
  const std::string keys = folder.Read("keys.ini");
  // Gives "ok" or the error text, so a failed comparison prints the reason for the refusal.
  const auto install = [this](const std::string& bytes) {
    folder.Write("update\\sms.zip", bytes);
    std::string error;
    const bool done = InstallHelpPackage(folder.path(), folder.File("update\\sms.zip"), &error);
    return done ? std::string("ok") : error;
  };
  // Each of the first two packages pairs a valid page with one forbidden entry, so installing
  // entry by entry would already have overwritten 2.htm with "new".
  EXPECT_NE(install(Package({{"软件说明\\仓库说明\\2.htm", "new"}, {"keys.ini", "x"}})), "ok");
  EXPECT_NE(install(Package({{"软件说明\\仓库说明\\2.htm", "new"}, {"软件说明\\run.exe", "MZ"}})), "ok");
  EXPECT_NE(install("not a zip"), "ok");
  EXPECT_EQ(folder.Read("软件说明\\仓库说明\\2.htm"), old_page) << "a refused package changes nothing";
  EXPECT_EQ(folder.Read("keys.ini"), keys);
  // The upper-case extension shows that the type check ignores case, and the empty files show that
  // content is not required.
  EXPECT_EQ(install(Package(
                {{"软件说明\\仓库说明\\2.htm", "new"}, {"软件说明\\s.CSS", ""}, {"软件说明\\p.png", ""}})),
            "ok");
  EXPECT_EQ(folder.Read("软件说明\\仓库说明\\2.htm"), "new");
  EXPECT_FALSE(rt::FileExists(folder.File("软件说明\\物流说明"))) << "the package is the whole manual set";
  // No working folder may remain below update, after the refusals as well as after the success.
  EXPECT_EQ(rt::ListFolders(folder.File("update")), std::vector<std::string>{});
}

TEST_F(HelpTest, TheDownloadWindowInstallsAPackageOverHttpsTwiceInTurn) {
  admin_test::LocalHttpsServer server;
  ServeManuals(server);
  HelpDownloadWindow window(system, admin, "软件说明\\仓库说明\\2.htm");
  ASSERT_TRUE(window.Create());
  EXPECT_EQ(window.标签1.Caption(), "等待下载。。。。。。");
  window.StartHelpDownload();
  // The second start comes before any step has reported the first. However the two are handled,
  // the window must settle on one finished state with the bar at 100.
  window.StartHelpDownload();
  WaitForDownloads(window);
  EXPECT_EQ(window.标签1.Caption(), "下载完成！");
  EXPECT_EQ(window.进度条1.Value(), 100);
  EXPECT_EQ(folder.Read("软件说明\\仓库说明\\2.htm"), "downloaded");
  // Opens the page given to the window's constructor, which exists only because the package
  // brought it.
  window.OpenHelpTopic();
  EXPECT_EQ(opened, std::vector<std::string>{OsPath("软件说明\\仓库说明\\2.htm")});
}

// Once the package has come, the status says it is being written until it is in place; then the
// unpacking follows.
TEST_F(HelpTest, WhileThePackageIsWrittenToItsPlaceTheStatusSaysSo) {
  admin_test::LocalHttpsServer server;
  ServeManuals(server);
  HelpDownloadWindow window(system, admin, "软件说明\\仓库说明\\2.htm");
  ASSERT_TRUE(window.Create());
  constexpr std::string_view kWriting = "正在写入文件到指定位置......";
  std::mutex mutex;
  std::vector<std::string> said;
  std::atomic<bool> writing{false};
  std::promise<void> go_on;
  const std::shared_future<void> released = go_on.get_future().share();
  window.WatchStatusForTest([&](const std::string& status) {
    {
      // The lock covers just the append and is released before the wait below, so the job never
      // blocks while holding it.
      const std::lock_guard<std::mutex> lock(mutex);
      said.push_back(status);
    }
    if (status != kWriting) return;
    // Set before waiting, since the test thread watches this flag to learn that the job has
    // stopped at the writing status.
    writing = true;
    // Holds the job inside its status report so the test can look at the disk at that moment. The
    // limit lets the job go on even if the test ends early and never releases it.
    released.wait_for(testing_support::kWaitLimit);
  });
  window.StartHelpDownload();
  // Also stops when the download ends, so a job that skips the writing status fails at the next
  // line instead of using up the whole wait.
  testing_support::WaitUntil([&] { return writing.load() || !window.Downloading(); });
  ASSERT_TRUE(writing.load()) << "the download ended without saying it wrote the package";
  // The caption follows the job only through this step, so it has to run before the caption is
  // read.
  window.StepDownloadProgress();
  EXPECT_EQ(window.标签1.Caption(), kWriting);
  EXPECT_FALSE(rt::FileExists(folder.File("update\\sms.zip"))) << "the package is not in place yet";
  go_on.set_value();
  WaitForDownloads(window);
  EXPECT_EQ(window.标签1.Caption(), "下载完成！");
  const std::lock_guard<std::mutex> lock(mutex);
  // The whole list is compared, so a repeated, missing or reordered status fails too.
  EXPECT_EQ(said, (std::vector<std::string>{std::string(kWriting), "正在解压文件。。。。。。"}));
}

TEST_F(HelpTest, TheDownloadRefusesHttpAndAnUntrustedServer) {
  admin_test::LocalHttpsServer server;
  ASSERT_TRUE(server.Running());
  server.Put("sms.zip", Package({{"软件说明\\仓库说明\\2.htm", "downloaded"}}));
  // The second address does hold a good package, so its failure comes from the unknown certificate
  // and not from a missing file. UseHelpCertificates is deliberately not called in this test.
  for (const std::string& address : {std::string("http://127.0.0.1:1/sms.zip"),
                                     server.Url("sms.zip") /* the system's CAs do not know it */}) {
    SetAddress(address);
    HelpDownloadWindow window(system, admin, "软件说明\\仓库说明\\2.htm");
    ASSERT_TRUE(window.Create());
    window.StartHelpDownload();
    std::string said;
    // Queued before the wait because the box opens inside the step that reports the failure; its
    // text is read while the box is still up.
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
      said = system.Ui().message_boxes.back()->label.SetText();
      return 0;
    });
    WaitForDownloads(window);
    EXPECT_EQ(said, "下载失败") << address;
    EXPECT_EQ(window.标签1.Caption(), "下载失败！");
    EXPECT_EQ(window.进度条1.Value(), 0);
    // No manuals were copied in, so the folder would exist only if something had been unpacked.
    EXPECT_FALSE(rt::FileExists(folder.File("软件说明")));
  }
}

TEST_F(HelpTest, ClosingTheWindowEndsARunningDownload) {
  admin_test::SilentServer silent;
  SetAddress(silent.Url());
  HelpDownloadWindow window(system, admin, "软件说明\\仓库说明\\2.htm");
  ASSERT_TRUE(window.Create());
  window.StartHelpDownload();
  // Gives the job time to get under way, so the close below meets a running download and not one
  // that has yet to begin.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(window.Downloading());
  // While it runs the bar cycles 0 … 99, never standing at 100, the mark of a finished download.
  for (const auto& [before, after] : {std::pair{0, 1}, std::pair{98, 99}, std::pair{99, 0}}) {
    // Setting the bar by hand reaches the wrap directly: from 98 a step gives 99, and from 99 it
    // gives 0, never 100.
    window.进度条1.SetValue(before);
    window.StepDownloadProgress();
    EXPECT_EQ(window.进度条1.Value(), after) << before;
  }
  const auto start = std::chrono::steady_clock::now();
  window.form.Destroy();
  // Checked straight after Destroy with no wait, so destroying the form must itself end the job,
  // and within five seconds although the server has not completed the transfer.
  EXPECT_FALSE(window.Downloading());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
