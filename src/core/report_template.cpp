/*
 * Loads a report template from text by way of a file on disk. LoadReportTemplate writes the text
 * to bb.grf, has the report read it back, then overwrites the file with a picture whether or not
 * the load succeeded. The picture is a GIF assembled byte by byte in memory on first use and kept
 * for later calls.
 */
#include "core/report_template.h"

#include <cstdint>

#include "core/failure_cause.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"

namespace tarvin {
namespace {

constexpr int kSide = 20;
constexpr int kRetries = 3;
constexpr int kRetryWaitMs = 1000;

// Colour index of a pixel: a frame, a light ground and a dark diagonal.
int PixelColour(int x, int y) {
  // The frame is tested first, so the corners, which also lie on the diagonals, get 1. In row 5
  // the dark pixels are x = 5 and x = 14.
  if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) return 1;
  if (x == y || x == kSide - 1 - y) return 3;
  return 2;
}

// LZW data that never grows its code table past 3-bit codes: a clear code before every two
// pixels, so every decoder reads the same pixels without the encoder keeping a table.
std::string UncompressedLzw() {
  constexpr int kClear = 4;
  constexpr int kEnd = 5;
  std::string bytes;
  std::uint32_t bits = 0;
  int bit_count = 0;
  auto put = [&](int code) {
    // Codes are packed from the low bit up. The first three, 4, 1 and 1, make 4 + 8 + 64 = 0x4C,
    // which goes out as a byte with one bit carried over.
    bits |= static_cast<std::uint32_t>(code) << bit_count;
    bit_count += 3;
    while (bit_count >= 8) {
      bytes.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      bit_count -= 8;
    }
  };
  for (int i = 0; i < kSide * kSide; ++i) {
    if (i % 2 == 0) put(kClear);
    put(PixelColour(i % kSide, i / kSide));
  }
  put(kEnd);
  // 400 pixels, 200 clear codes and the end code take 1803 bits: 225 full bytes and 3 bits left to
  // flush here.
  if (bit_count > 0) bytes.push_back(static_cast<char>(bits & 0xFF));
  return bytes;
}

std::string MakeGif() {
  std::string gif = "GIF89a";
  auto word = [&gif](int value) {
    gif.push_back(static_cast<char>(value & 0xFF));
    gif.push_back(static_cast<char>(value >> 8));
  };
  word(kSide);
  word(kSide);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  gif += std::string("\x81\x00\x00", 3);  // global palette of 4 colours
  gif += std::string("\xFF\xFF\xFF\x3A\x6E\xA5\xE8\xF0\xF8\x1F\x3B\x5C", 12);
  gif.push_back(',');
  word(0);
  word(0);
  word(kSide);
  word(kSide);
  gif.push_back('\0');
  gif.push_back('\x02');  // minimum code size
  const std::string data = UncompressedLzw();
  // A block's length is stored in one byte, hence at most 255; the 226 bytes made here fit in one
  // block.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    gif.push_back(static_cast<char>(block.size()));
    gif += block;
  }
  gif.push_back('\0');
  gif.push_back(';');
  return gif;
}

bool WriteWithRetries(const std::string& path, std::string_view bytes) {
  if (rt::WriteScratchFile(path, bytes)) return true;
  for (int attempt = 0; attempt < kRetries; ++attempt) {
    // Blocks the caller, for three seconds in all when every attempt fails.
    rt::SleepMilliseconds(kRetryWaitMs);
    if (rt::WriteScratchFile(path, bytes)) return true;
  }
  return false;
}

}  // namespace

const std::string& FixedReportPicture() {
  static const std::string picture = MakeGif();
  return picture;
}

TemplateLoad LoadReportTemplate(std::string_view program_folder, rt::report::Report& report,
                                std::string_view template_text) {
  constexpr std::string_view kFailed = "报表模板载入失败：";
  const std::string folder = rt::JoinPath(program_folder, "grf");
  if (!rt::IsDirectoryPath(folder)) rt::CreateFolder(folder);
  const std::string path = rt::JoinPath(folder, "bb.grf");
  if (!WriteWithRetries(path, template_text))
    return TemplateLoad::Failed(std::string(kFailed) +
                                FileUnwritten(path, FailureCause(rt::FileLastError())));
  const bool loaded = report.LoadFromFile(path);
  // Taken before the picture is written, so the reason is the one the load left.
  const std::string why = loaded ? std::string() : report.LastError();
  rt::WriteScratchFile(path, FixedReportPicture());
  if (!loaded) return TemplateLoad::Failed(std::string(kFailed) + ShownFileName(path) + "（" + why + "）");
  return TemplateLoad::Loaded();
}

}  // namespace tarvin
