/*
 * Fetches a URL into a temporary file and renames it over the target once the body is complete and
 * on disk. The transfer blocks the calling thread, while libcurl calls back to store data, report
 * progress and look at the cancel flag. The callbacks share a Transfer on the caller's stack,
 * which also records whether a write failed. The end result is sorted into done, cancelled or
 * failed, and every outcome but done removes the temporary file.
 */
#include "runtime/net/http_download.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"

namespace rt {
namespace {

constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;

// Several threads may start a first download together; call_once lets one initialise libcurl while
// the others wait for it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::FILE* out = nullptr;
  bool write_failed = false;
  const std::atomic<bool>* cancel = nullptr;
  const DownloadProgress* progress = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // A short write, such as on a full disk, is noted so that the user is told about the file and
  // not about the network.
  if (std::fwrite(data, 1, n, t->out) != n) {
    t->write_failed = true;
    return 0;  // ends the transfer
  }
  return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->cancel != nullptr && t->cancel->load()) return 1;  // aborts the transfer
  // libcurl gives a total of 0 when the size is unknown, which becomes the -1 that
  // DownloadProgress promises.
  if (t->progress != nullptr && *t->progress) (*t->progress)(received, total > 0 ? total : -1);
  return 0;
}

struct CurlCloser {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

DownloadResult Failed(std::string error, long status = 0) {
  return {DownloadOutcome::kFailed, status, std::move(error)};
}

}  // namespace

std::string HelpPackageAddress() {
  return ReadIniItem(JoinPath(ProgramFolder(), "updata.ini"), "帮助", "下载地址",
                     "https://www.tarvin-soft.example/other/updatg/gg.zip");
}

DownloadResult DownloadToFile(std::string_view url, std::string_view path, const std::atomic<bool>* cancel,
                              const DownloadProgress& progress, const DownloadOptions& options) {
  InitCurlOnce();
  const std::string target = ToOsPath(path);
  std::string temp;
  const int fd = CreateTemporaryFor(target, 0600, temp);
  if (fd < 0) return Failed("无法写入文件：" + std::string(path));
  Transfer transfer;
  transfer.out = ::fdopen(fd, "wb");
  // Without a stream nothing else owns the descriptor, so it is closed by hand; afterwards fclose
  // does that.
  if (transfer.out == nullptr) {
    ::close(fd);
    std::remove(temp.c_str());
    return Failed("无法写入文件：" + std::string(path));
  }
  transfer.cancel = cancel;
  transfer.progress = &progress;

  std::unique_ptr<CURL, CurlCloser> curl(curl_easy_init());
  char error_text[CURL_ERROR_SIZE] = {};
  // Stays in place when no handle could be made, so that case ends in the last branch below with
  // libcurl's own text for it.
  CURLcode code = CURLE_FAILED_INIT;
  long status = 0;
  if (curl) {
    // A string_view need not end in a zero byte, which libcurl's string options require.
    const std::string url_text(url);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url_text.c_str());
    const char* protocols = options.https_only ? "https" : "http,https";
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    const std::string ca_file = options.ca_file.empty() ? std::string() : ToOsPath(options.ca_file);
    if (!ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // runs on a worker thread
    // Makes a status of 400 or more an error, so a server's error page is never put at the target.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  }
  if (code == CURLE_OK && options.writing) options.writing();
  const bool flushed = std::fflush(transfer.out) == 0 && ::fsync(::fileno(transfer.out)) == 0;
  // Closed whatever the flush gave, and checked too, since a late write error can still show up
  // here.
  const bool closed = std::fclose(transfer.out) == 0;

  DownloadResult result;
  if (code == CURLE_OK && flushed && closed) {
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (!ec) return {DownloadOutcome::kDone, status, {}};
    result = Failed("无法写入文件：" + std::string(path), status);
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    // OnProgress returned 1 because the cancel flag was set.
    result = {DownloadOutcome::kCancelled, status, "下载已取消"};
  } else if (transfer.write_failed || code == CURLE_OK) {
    // CURLE_OK here means the body came whole but flushing or closing failed.
    result = Failed("无法写入文件：" + std::string(path), status);
  } else {
    const std::string reason = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
    result = Failed("下载失败：" + Utf8ToGbk(reason), status);
  }
  std::remove(temp.c_str());
  return result;
}

}  // namespace rt
