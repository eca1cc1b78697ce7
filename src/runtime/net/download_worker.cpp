/*
 * Runs jobs one at a time, each on its own thread, and keeps a locked record of what they report.
 * Start takes a ticket, and the new thread waits for it to be served, runs the job and serves the
 * next. Stop raises the shared cancel flag and joins the threads.
 */
#include "runtime/net/download_worker.h"

namespace rt {

void StatusBoard::SetStatus(std::string status) {
  std::lock_guard lock(mutex_);
  view_.status = std::move(status);
}

void StatusBoard::SetProgress(std::int64_t received, std::int64_t total) {
  std::lock_guard lock(mutex_);
  view_.received = received;
  view_.total = total;
}

void StatusBoard::Begin(std::string status) {
  std::lock_guard lock(mutex_);
  view_ = View{};
  view_.status = std::move(status);
}

void StatusBoard::Finish(bool succeeded, std::string status) {
  std::lock_guard lock(mutex_);
  view_.finished = true;
  view_.succeeded = succeeded;
  view_.status = std::move(status);
}

StatusBoard::View StatusBoard::Read() const {
  std::lock_guard lock(mutex_);
  return view_;
}

DownloadWorker::~DownloadWorker() { Stop(); }

void DownloadWorker::Start(Job job) {
  ++running_;
  std::uint64_t ticket = 0;
  {
    std::lock_guard lock(turn_mutex_);
    ticket = next_ticket_++;
  }
  std::lock_guard lock(threads_mutex_);
  threads_.emplace_back([this, ticket, job = std::move(job)] {
    {
      std::unique_lock lock(turn_mutex_);
      turn_changed_.wait(lock, [&] { return serving_ == ticket; });
    }
    // A cancelled job is skipped but still passes its turn on below; otherwise later tickets would
    // wait for ever and Stop could not join them.
    if (!cancel_.load()) job(cancel_);
    {
      std::lock_guard lock(turn_mutex_);
      ++serving_;
    }
    // The waiters share one condition, so waking a single one might pick a thread whose ticket is
    // not next.
    turn_changed_.notify_all();
    --running_;
  });
}

void DownloadWorker::Stop() {
  std::vector<std::thread> threads;
  cancel_ = true;
  {
    std::lock_guard lock(threads_mutex_);
    threads.swap(threads_);
  }
  for (std::thread& t : threads) t.join();
  cancel_ = false;
}

}  // namespace rt
