/*
 * Runs jobs on a background worker and checks that they report their end through a status board,
 * run one after another, and can be stopped. The test thread starts a job and polls Busy or the
 * board, while the job downloads from a local server and posts progress and its result. Boards,
 * folders and flags are captured by reference, so they have to outlive the jobs that use them.
 */
#include "runtime/net/download_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/net/http_download.h"
#include "support/temp_folder.h"

namespace {

using net_test::LocalHttpServer;
using testing_support::TempFolder;

// What the UI thread's timer does: read the board until the job says it has ended.
rt::StatusBoard::View WaitForEnd(const rt::StatusBoard& board, const rt::DownloadWorker& worker) {
  while (worker.Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The job posts its result before it returns, so once the worker is idle this view is the final
  // one.
  return board.Read();
}

// The help download as the window runs it: fetch the package, unpack it into the program folder.
rt::DownloadWorker::Job HelpJob(const std::string& url, const std::string& program, rt::StatusBoard& board) {
  // The job runs after HelpJob has returned, so both paths are copied into it; the board is only
  // referenced and stays the caller's.
  return [url, program, &board](const std::atomic<bool>& cancel) {
    board.Begin("正在下载。。。。。。");
    rt::CreateFolder(rt::JoinPath(program, "update"));
    const std::string package = rt::JoinPath(program, "update\\sms.zip");
    bool ok = rt::DownloadToFile(url, package, &cancel, [&](std::int64_t r, std::int64_t t) {
                board.SetProgress(r, t);
              }).ok();
    // Unpacking needs a complete package. A failed download skips it, and a failure of either step
    // ends in the same Finish call below.
    if (ok) {
      board.SetStatus("正在解压文件。。。。。。");
      ok = rt::ZipArchive().ExtractTo(package, program);
    }
    board.Finish(ok, ok ? "下载完成！" : "下载失败！");
  };
}

TEST(DownloadWorker, HelpPackageIsFetchedAndUnpackedOnTheWorker) {
  TempFolder tmp;
  tmp.Write("pkg\\软件说明\\Tarvin软件说明书.chm", "manual");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("pkg"), tmp.File("gg.zip")));
  LocalHttpServer server;
  server.SetAsset(tmp.Read("gg.zip"));

  rt::StatusBoard board;
  rt::DownloadWorker worker;
  // The test has not made the program folder, so the job's CreateFolder has to make it together
  // with the update folder inside it.
  worker.Start(HelpJob(server.Url("/asset"), tmp.File("program"), board));
  const rt::StatusBoard::View end = WaitForEnd(board, worker);
  EXPECT_TRUE(end.finished);
  EXPECT_TRUE(end.succeeded);
  EXPECT_EQ(end.status, "下载完成！");
  EXPECT_EQ(tmp.Read("program\\软件说明\\Tarvin软件说明书.chm"), "manual");

  // A missing package fails the run, and leaves no package file behind.
  worker.Start(HelpJob(server.Url("/gone"), tmp.File("program2"), board));
  const rt::StatusBoard::View failed = WaitForEnd(board, worker);
  EXPECT_TRUE(failed.finished);
  EXPECT_FALSE(failed.succeeded);
  EXPECT_EQ(failed.status, "下载失败！");
  EXPECT_TRUE(rt::ListFiles(tmp.File("program2\\update")).empty());
}

TEST(DownloadWorker, SecondStartRunsAfterTheFirstHasEnded) {
  rt::DownloadWorker worker;
  std::mutex mutex;
  std::vector<std::string> events;
  auto job = [&](const std::string& name) {
    // The name is copied because the parameter is gone once job returns; the mutex and the event
    // list are shared by reference.
    return [&, name](const std::atomic<bool>&) {
      {
        std::lock_guard lock(mutex);
        events.push_back(name + " begins");
      }
      // The mutex is free during the sleep, so a second job running at the same time could slip
      // its events in between and break the expected order.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      std::lock_guard lock(mutex);
      events.push_back(name + " ends");
    };
  };
  worker.Start(job("first"));
  // Gives the first job time to begin, so that the second Start normally comes while the first is
  // still in its 30 ms sleep.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  worker.Start(job("second"));
  while (worker.Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(events, (std::vector<std::string>{"first begins", "first ends", "second begins", "second ends"}));
}

TEST(DownloadWorker, StopEndsARunningDownloadAndSkipsWaitingJobs) {
  LocalHttpServer server;
  TempFolder tmp;
  rt::DownloadWorker worker;
  rt::StatusBoard board;
  std::atomic<bool> waiting_job_ran{false};
  worker.Start([&](const std::atomic<bool>& cancel) {
    const rt::DownloadResult r = rt::DownloadToFile(
        server.Url("/endless"), tmp.File("sms.zip"), &cancel,
        [&](std::int64_t received, std::int64_t total) { board.SetProgress(received, total); });
    board.Finish(r.ok(), r.error);
  });
  worker.Start([&](const std::atomic<bool>&) { waiting_job_ran = true; });
  while (board.Read().received == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  // Bytes have arrived, so the first job is in the middle of its download and the second still
  // waits behind it. Stop has to raise the cancel flag, wait for the running job to end and drop
  // the waiting one, since the checks follow at once with no further waiting.
  worker.Stop();
  EXPECT_FALSE(worker.Busy());
  EXPECT_FALSE(waiting_job_ran);
  EXPECT_TRUE(board.Read().finished);
  EXPECT_FALSE(board.Read().succeeded);
  EXPECT_TRUE(rt::ListFiles(tmp.path()).empty());

  // The worker takes new jobs after a stop.
  worker.Start([&](const std::atomic<bool>&) { waiting_job_ran = true; });
  while (worker.Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(waiting_job_ran);
}

}  // namespace
