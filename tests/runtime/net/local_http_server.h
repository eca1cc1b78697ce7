#pragma once
// A tiny HTTP server on 127.0.0.1 for download tests, one connection at a time on its own thread.
//   /file/<n>      200 with n bytes
//   /partial       announces 100000 bytes, sends 1000 and closes
//   /endless       announces 100 MB and sends a little every few milliseconds until the client goes
//   /redirect      302 to /file/10
//   /loop          302 to itself
//   /asset         200 with the body given to SetAsset
//   anything else  404
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace net_test {

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  std::string Url(const std::string& path) const;
  void SetAsset(std::string body);
  // A body byte that /file/<n> sends at position i.
  static char FileByte(std::size_t i) { return static_cast<char>('a' + i % 26); }

 private:
  void Serve();
  void Answer(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex asset_mutex_;
  std::string asset_;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

}  // namespace net_test
