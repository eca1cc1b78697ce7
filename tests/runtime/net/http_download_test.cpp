/*
 * Downloads from a local server into temporary folders and checks the outcome, the HTTP status
 * and, above all, what is left on disk. A successful run leaves just the target file, while a
 * failed or cancelled one leaves the folder as it was. The server's paths choose the behaviour
 * under test, such as a redirect, a body cut short or one that hardly ends. The last test covers
 * where the help package's address comes from.
 */
#include "runtime/net/http_download.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "local_http_server.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "support/temp_folder.h"

namespace {

using net_test::LocalHttpServer;
using testing_support::TempFolder;

TEST(HttpDownload, WholeBodyLandsInTheFileWithProgress) {
  LocalHttpServer server;
  TempFolder tmp;
  std::int64_t last_received = 0, last_total = 0;
  const rt::DownloadResult result =
      rt::DownloadToFile(server.Url("/file/300000"), tmp.File("sms.zip"), nullptr,
                         [&](std::int64_t received, std::int64_t total) {
                           last_received = received;
                           last_total = total;
                         });
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.http_status, 200);
  const std::string body = tmp.Read("sms.zip");
  ASSERT_EQ(body.size(), 300000u);
  // The byte depends on its position, so a shifted or damaged end would show: 299999 % 26 is 11,
  // which gives 'l'.
  EXPECT_EQ(body[299999], LocalHttpServer::FileByte(299999));
  EXPECT_EQ(last_received, 300000);
  EXPECT_EQ(last_total, 300000);
  EXPECT_EQ(rt::ListFiles(tmp.path()), std::vector<std::string>{"sms.zip"});
}

// The writing step is announced once the whole body has come and before it takes the target's
// place; a download that fails announces none.
TEST(HttpDownload, TheWritingStepComesAfterTheWholeBodyAndBeforeTheTargetIsThere) {
  LocalHttpServer server;
  TempFolder tmp;
  // Both start with values the checks below refuse, so a callback that never ran could not pass
  // for a correct one.
  std::int64_t received_then = -1;
  bool target_then = true;
  int calls = 0;
  std::int64_t last_received = 0;
  rt::DownloadOptions options;
  options.writing = [&] {
    ++calls;
    received_then = last_received;
    target_then = rt::FileExists(tmp.File("sms.zip"));
  };
  const auto progress = [&](std::int64_t received, std::int64_t) { last_received = received; };
  ASSERT_TRUE(
      rt::DownloadToFile(server.Url("/file/300000"), tmp.File("sms.zip"), nullptr, progress, options).ok());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(received_then, 300000);
  EXPECT_FALSE(target_then);
  // The same options are used again, so the counter carries on from 1 and must still be 1 after
  // the failed download.
  EXPECT_FALSE(rt::DownloadToFile(server.Url("/nothing-here"), tmp.File("b.zip"), nullptr, {}, options).ok());
  EXPECT_EQ(calls, 1);
}

TEST(HttpDownload, ADownloadRemovesWhatAKilledDownloadOfTheSameFileLeft) {
  LocalHttpServer server;
  TempFolder tmp;
  // The child exits at once and waitpid reaps it, which leaves the id of a process that has ended.
  // _exit keeps the child from running the exit handlers it inherited from the test program.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  // The name carries the dead process's id: for child 4321 it is sms.zip.tmp~4321-1. The next
  // download to sms.zip has to recognise it as left over and remove it.
  tmp.Write("sms.zip.tmp~" + std::to_string(child) + "-1", "half a download");
  ASSERT_TRUE(rt::DownloadToFile(server.Url("/file/100"), tmp.File("sms.zip"), nullptr, {}).ok());
  EXPECT_EQ(rt::ListFiles(tmp.path()), std::vector<std::string>{"sms.zip"});
}

// The help package comes over https only: an http address, or a redirect to one, gets nothing.
TEST(HttpDownload, HttpsOnlyRefusesHttp) {
  LocalHttpServer server;
  TempFolder tmp;
  const rt::DownloadOptions https_only{.https_only = true};
  for (const char* path : {"/file/10", "/redirect"}) {
    const rt::DownloadResult result =
        rt::DownloadToFile(server.Url(path), tmp.File("a.zip"), nullptr, {}, https_only);
    EXPECT_EQ(result.outcome, rt::DownloadOutcome::kFailed) << path;
    EXPECT_TRUE(rt::ListFiles(tmp.path()).empty()) << path;
  }
}

TEST(HttpDownload, RedirectsAreFollowedUpToALimit) {
  LocalHttpServer server;
  TempFolder tmp;
  const rt::DownloadResult followed = rt::DownloadToFile(server.Url("/redirect"), tmp.File("a.zip"));
  ASSERT_TRUE(followed.ok()) << followed.error;
  // The redirect's own body is empty and /file/10 sends ten bytes, so the size shows that the
  // final answer was stored.
  EXPECT_EQ(tmp.Read("a.zip").size(), 10u);

  // This path redirects to itself, so nothing but the limit on redirects ends the request.
  const rt::DownloadResult looped = rt::DownloadToFile(server.Url("/loop"), tmp.File("b.zip"));
  EXPECT_EQ(looped.outcome, rt::DownloadOutcome::kFailed);
  EXPECT_FALSE(rt::FileExists(tmp.File("b.zip")));
}

// Every failure leaves no file: no target, no temporary file beside it, an older target as it was.
TEST(HttpDownload, FailedDownloadsLeaveNothing) {
  LocalHttpServer server;
  const struct {
    const char* what;
    std::string url;
    // The status expected with the failure. A body cut short still has 200, because the head
    // arrived whole before the connection closed; 0 stands where no HTTP answer came at all.
    long status;
  } cases[] = {
      {"not found", server.Url("/nothing-here"), 404},
      {"cut short", server.Url("/partial"), 200},
      {"connection refused", "http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/gg.zip", 0},
      {"other protocol", "file:///etc/hostname", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that a file found in it can only come from that case.
    TempFolder tmp;
    const rt::DownloadResult fresh = rt::DownloadToFile(c.url, tmp.File("sms.zip"));
    EXPECT_EQ(fresh.outcome, rt::DownloadOutcome::kFailed);
    EXPECT_EQ(fresh.http_status, c.status);
    EXPECT_FALSE(fresh.error.empty());
    EXPECT_TRUE(rt::ListFiles(tmp.path()).empty());

    // The second run starts with a target in place. Its content has to survive, so a download may
    // not write into the target before it has succeeded.
    tmp.Write("sms.zip", "older package");
    EXPECT_FALSE(rt::DownloadToFile(c.url, tmp.File("sms.zip")).ok());
    EXPECT_EQ(rt::ListFiles(tmp.path()), std::vector<std::string>{"sms.zip"});
    EXPECT_EQ(tmp.Read("sms.zip"), "older package");
  }
}

TEST(HttpDownload, CancelEndsTheDownloadAndLeavesNothing) {
  LocalHttpServer server;
  TempFolder tmp;
  std::atomic<bool> cancel{false};
  // The progress callback raises the flag that its own download watches. The server sends 512
  // bytes at a time, so eight pieces make 4096, which is not yet enough, and the ninth makes 4608
  // and cancels. Once raised, the flag stays raised.
  const rt::DownloadResult result =
      rt::DownloadToFile(server.Url("/endless"), tmp.File("sms.zip"), &cancel,
                         [&](std::int64_t received, std::int64_t) { cancel = cancel || received > 4096; });
  EXPECT_EQ(result.outcome, rt::DownloadOutcome::kCancelled);
  EXPECT_TRUE(rt::ListFiles(tmp.path()).empty());
}

TEST(HttpDownload, HelpPackageAddressIsASetting) {
  testing_support::TempProgramFolder program;
  EXPECT_EQ(rt::HelpPackageAddress(), "https://www.tarvin-soft.example/other/updatg/gg.zip");
  // The call after this write must give the new address, so the default returned by the earlier
  // call may not be kept.
  ASSERT_TRUE(rt::WriteIniItem(program.File("updata.ini"), "帮助", "下载地址",
                               "http://127.0.0.1:8080/other/updatg/gg.zip"));
  EXPECT_EQ(rt::HelpPackageAddress(), "http://127.0.0.1:8080/other/updatg/gg.zip");
}

}  // namespace
