#pragma once
// An https server on 127.0.0.1 for the help download's tests: `openssl s_server -WWW` serving the
// files of a folder, with a certificate made for 127.0.0.1 and signed by a certificate authority
// of the test's own (ca_file), so the download keeps its checks on and trusts only that CA.
#include <sys/types.h>

#include <string>

#include "support/temp_folder.h"

namespace admin_test {

class LocalHttpsServer {
 public:
  LocalHttpsServer();
  ~LocalHttpsServer();
  // False when the server could not be started (no openssl program).
  bool Running() const { return pid_ > 0; }
  // https://127.0.0.1:<port>/<name> of a file written with Put.
  std::string Url(const std::string& name) const;
  void Put(const std::string& name, const std::string& bytes) const;
  // The CA's certificate (GBK path text).
  std::string CaFile() const { return keys_.File("ca.pem"); }

 private:
  testing_support::TempFolder keys_;
  testing_support::TempFolder served_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// A port on 127.0.0.1 that accepts connections and never answers (a download to it waits).
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  std::string Url() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace admin_test
