#pragma once
// The help download's worker: jobs on their own threads, all guarded by one critical section,
// and a status board the UI thread reads on its timer.
//
// Each Start runs its job on a new thread that holds the worker's critical section for the whole
// job, so a second start waits until the first job has finished and then runs; jobs run in the
// order they were started. The window never touches its controls from a job: a job writes its
// status text and its end to the StatusBoard, and the window's timer reads them (Read) and updates
// the label, the bar and the message box.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

// What a job last reported. Safe to write from a job and read from the UI thread.
class StatusBoard {
 public:
  struct View {
    std::string status;      // GBK
    bool finished = false;   // the job has ended
    bool succeeded = false;  // meaningful once finished
    std::int64_t received = 0;
    std::int64_t total = -1;  // -1 while unknown
  };

  void SetStatus(std::string status);
  void SetProgress(std::int64_t received, std::int64_t total);
  // Starts a new run: not finished, no progress.
  void Begin(std::string status);
  void Finish(bool succeeded, std::string status);
  View Read() const;

 private:
  mutable std::mutex mutex_;
  View view_;
};

class DownloadWorker {
 public:
  // A job gets the cancel flag to hand to DownloadToFile and to check between its steps.
  using Job = std::function<void(const std::atomic<bool>& cancel)>;

  DownloadWorker() = default;
  DownloadWorker(const DownloadWorker&) = delete;
  DownloadWorker& operator=(const DownloadWorker&) = delete;
  // Stops, so no job outlives what it reports to.
  ~DownloadWorker();

  void Start(Job job);
  // True while a started job has not ended.
  bool Busy() const { return running_.load() > 0; }
  // Ends every job: the running one at its download's next check, waiting ones before they
  // begin. Returns once all have ended; jobs started afterwards run normally.
  void Stop();

 private:
  // The critical section, held by a job for its whole run. A ticket lock, so jobs run in the
  // order they were started.
  std::mutex turn_mutex_;
  std::condition_variable turn_changed_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t serving_ = 0;
  std::atomic<bool> cancel_{false};
  std::atomic<int> running_{0};
  std::mutex threads_mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace rt
