/*
 * Serves canned HTTP answers on the loopback address so that download tests need no outside
 * network. The constructor binds, listens and starts a thread, which accepts one client at a time,
 * reads its request head and picks the answer by path. Url and SetAsset are called from the test's
 * thread, so the asset is guarded by a mutex and the stop flag is atomic. An answer in progress
 * holds up the next client.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace net_test {
namespace {

int BindLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
  addr.sin_port = 0;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  *port = ntohs(addr.sin_port);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error return, where SIGPIPE would end the whole test program.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// The length is announced as given, whatever is sent afterwards. Each line in extra has to bring
// its own line end, since the blank line that closes the head follows directly.
std::string Head(const std::string& status, std::size_t length, const std::string& extra = "") {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(length) +
         "\r\nConnection: close\r\n" + extra + "\r\n";
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  // A proxy from the environment must not carry the tests' requests away from this machine.
  ::setenv("no_proxy", "127.0.0.1", 1);
  ::setenv("NO_PROXY", "127.0.0.1", 1);
  // The socket listens before the thread starts, so a request made right after construction waits
  // in the queue and is not refused.
  listener_ = BindLoopback(&port_);
  ::listen(listener_, 8);
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // The order matters: the thread has to see the flag and end before the listener it polls is
  // closed.
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::SetAsset(std::string body) {
  std::lock_guard lock(asset_mutex_);
  asset_ = std::move(body);
}

void LocalHttpServer::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 20 ms limit brings the loop back to check stop_ even when no client comes.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void LocalHttpServer::Answer(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // In "GET /file/10 HTTP/1.1" the first space is at 3 and the second at 12, so the path is the 8
  // characters from position 4.
  const std::size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);

  if (path.rfind("/file/", 0) == 0) {
    const std::size_t size = std::stoul(path.substr(6));
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = FileByte(i);
    SendAll(client, Head("200 OK", size) + body);
  } else if (path == "/asset") {
    std::lock_guard lock(asset_mutex_);
    SendAll(client, Head("200 OK", asset_.size()) + asset_);
  } else if (path == "/partial") {
    SendAll(client, Head("200 OK", 100000) + std::string(1000, 'p'));
  } else if (path == "/endless") {
    if (!SendAll(client, Head("200 OK", 100u << 20))) return;
    // At 512 bytes every 5 ms the announced 104857600 bytes would take about 17 minutes, so the
    // client has to break off. Checking stop_ lets the destructor finish even while a client is
    // still reading.
    while (!stop_ && SendAll(client, std::string(512, 'e')))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } else if (path == "/redirect") {
    SendAll(client, Head("302 Found", 0, "Location: /file/10\r\n"));
  } else if (path == "/loop") {
    SendAll(client, Head("302 Found", 0, "Location: /loop\r\n"));
  } else {
    SendAll(client, Head("404 Not Found", 9) + "not found");
  }
}

int ClosedPort() {
  int port = 0;
  // The socket is bound but never listens, and closing it gives the port back, so a connection to
  // it is refused.
  const int fd = BindLoopback(&port);
  ::close(fd);
  return port;
}

}  // namespace net_test
