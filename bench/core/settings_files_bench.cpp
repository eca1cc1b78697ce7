// Reading and writing a 200-line settings file: the program's own reader/writer (plain and
// enciphered) and the plain INI commands.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace {

// Builds a fresh file in the temp folder and returns its path; an empty password gives the plain
// form the INI commands read.
std::string MakeFile(const std::string& name, const std::string& password) {
  const std::string folder = (std::filesystem::temp_directory_path() / "tarvin-bench").string();
  rt::CreateFolder(folder);
  const std::string path = rt::JoinPath(folder, name);
  // A leftover file may have been written under the other password, since both captures of a
  // benchmark share one name.
  rt::RemoveFile(path);
  // 20 sections of one heading and 9 keys each make the 200 lines.
  for (int s = 0; s < 20; ++s)
    for (int k = 0; k < 9; ++k)
      tarvin::WriteIniValue(path, password, "节" + std::to_string(s), "键" + std::to_string(k),
                            "值" + std::to_string(k));
  return path;
}

// Asks for the last pair written, section 19 key 8. The file is built before the timed loop.
void BM_ReadIniValue(benchmark::State& state, const char* password) {
  const std::string path = MakeFile("read.ini", password);
  for (auto _ : state) benchmark::DoNotOptimize(tarvin::ReadIniValue(path, password, "节19", "键8"));
}

// Overwrites an existing key, so the line count stays at 200; the counter makes every value differ
// from the one before.
void BM_WriteIniValue(benchmark::State& state, const char* password) {
  const std::string path = MakeFile("write.ini", password);
  int i = 0;
  for (auto _ : state) tarvin::WriteIniValue(path, password, "节10", "键5", std::to_string(++i));
}

// This reader takes no password, hence the plain file.
void BM_ReadIniItem(benchmark::State& state) {
  const std::string path = MakeFile("plain.ini", "");
  for (auto _ : state) benchmark::DoNotOptimize(rt::ReadIniItem(path, "节19", "键8"));
}

void BM_WriteIniItem(benchmark::State& state) {
  const std::string path = MakeFile("plain-write.ini", "");
  int i = 0;
  for (auto _ : state) rt::WriteIniItem(path, "节10", "键5", std::to_string(++i));
}

BENCHMARK_CAPTURE(BM_ReadIniValue, plain, "");
BENCHMARK_CAPTURE(BM_ReadIniValue, enciphered, "key");
BENCHMARK_CAPTURE(BM_WriteIniValue, plain, "");
BENCHMARK_CAPTURE(BM_WriteIniValue, enciphered, "key");
BENCHMARK(BM_ReadIniItem);
BENCHMARK(BM_WriteIniItem);

}  // namespace
