/*
 * Gives download tests two loopback endpoints: a real TLS file server run as a child process, and
 * a port that connects but stays mute. The first makes its keys, picks a port, forks `openssl
 * s_server` on it and waits until it accepts; its destructor ends the child. Both get their port
 * from the same bind helper and build their URLs from it.
 */
#include "local_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "runtime/files/files.h"
#include "support/wait_until.h"

namespace admin_test {

namespace {

// sin_port stays 0, so the kernel picks a free port and getsockname reads it back. The socket is
// bound but not listening; when bind fails, -1 comes back and *port is untouched.
int BindLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

LocalHttpsServer::LocalHttpsServer() {
  const std::string keys = rt::ToOsPath(keys_.path());
  // The && chain stops at the first failing step. The address goes in through san.ext because
  // clients match an IP against subjectAltName.
  const std::string make_keys =
      "cd '" + keys +
      "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test-ca -keyout ca.key -out ca.pem"
      " && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr"
      " && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext"
      " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext"
      " -out server.pem";
  // pid_ is still -1 here, so Running() is false and the destructor does nothing.
  if (!Run(make_keys)) return;
  const int fd = BindLoopback(&port_);
  ::close(fd);
  // Everything the child needs is made before the fork.
  const std::string served = rt::ToOsPath(served_.path());
  const std::string accept = std::to_string(port_);
  const std::string cert = keys + "/server.pem";
  const std::string key = keys + "/server.key";
  pid_ = ::fork();
  if (pid_ == 0) {
    // -WWW resolves requested names against the working directory, so this makes the files from
    // Put reachable. _exit skips the exit handlers copied from the parent.
    if (::chdir(served.c_str()) != 0) _exit(1);
    ::execlp("openssl", "openssl", "s_server", "-quiet", "-WWW", "-accept", accept.c_str(), "-cert",
             cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
    _exit(1);
  }
  // The child binds the port some time after the fork; without this wait a first download could be
  // refused.
  testing_support::WaitUntil([this] { return Accepts(port_); }, {}, std::chrono::milliseconds(20));
}

LocalHttpsServer::~LocalHttpsServer() {
  // kill(-1) would signal every process this user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string LocalHttpsServer::Url(const std::string& name) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

void LocalHttpsServer::Put(const std::string& name, const std::string& bytes) const {
  served_.Write(name, bytes);
}

SilentServer::SilentServer() {
  // The kernel completes connections into the backlog without accept(), so a client connects and
  // then waits for a TLS reply.
  fd_ = BindLoopback(&port_);
  ::listen(fd_, 4);
}

SilentServer::~SilentServer() { ::close(fd_); }

std::string SilentServer::Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/sms.zip"; }

}  // namespace admin_test
