#pragma once
// HTTP download into a file, for the help package.
//
// The help package's address is a setting: program folder\updata.ini, section "帮助", key
// "下载地址"; when it is missing the address is
//   https://www.tarvin-soft.example/other/updatg/gg.zip
//
// The body is written to a temporary file beside the target and renamed over the target only when
// it is complete, so a failed or cancelled download leaves nothing (and an older file as it was).
// Only http and https are used, also after a redirect; at most five redirects are followed;
// certificates are checked; a server status of 400 or more is a failure.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// The help package's address from the settings.
std::string HelpPackageAddress();

enum class DownloadOutcome { kDone, kFailed, kCancelled };

struct DownloadResult {
  DownloadOutcome outcome = DownloadOutcome::kFailed;
  long http_status = 0;  // 0 when no answer came
  std::string error;     // GBK; empty when done
  bool ok() const { return outcome == DownloadOutcome::kDone; }
};

// `https_only` refuses http, also after a redirect (the help package). `ca_file` (GBK path text)
// replaces the system's certificate authorities; the checks stay on either way. `writing`, when
// given, is called on the download's thread once the whole body has come, before it is flushed to
// the disk and put at the target: the step a caller's status calls writing the file.
struct DownloadOptions {
  bool https_only = false;
  std::string ca_file;
  std::function<void()> writing;
};

// Bytes received so far and the announced size (-1 when the server did not say).
using DownloadProgress = std::function<void(std::int64_t received, std::int64_t total)>;

// Blocking GET of `url` into the file `path` (GBK path text). `cancel` (may be null) is checked
// while data flows and while waiting for it; once set, the download ends as kCancelled. Gives up
// after 30 seconds without a connection or 60 seconds without data.
DownloadResult DownloadToFile(std::string_view url, std::string_view path,
                              const std::atomic<bool>* cancel = nullptr,
                              const DownloadProgress& progress = {}, const DownloadOptions& options = {});

}  // namespace rt
