// Start → login window shown and idle, on the built program run as a child process
// (`tarvin --data DIR --quit-after-start`, offscreen, its own runtime folder so no other copy on
// the machine counts as already running):
// - FirstRun: a fresh program folder each time (files copied in, keys and data set made, the
//   picture caches written).
// - SecondStart: the same folder again, as every later start.
// - SecondStartNoPictureCache: a second start with the picture caches removed before it, so the
//   pictures are decoded as before the caches existed: the difference is the decoding's share.
// peak_rss_MB is the child's peak resident memory, cpu_ms its user and system CPU time (getrusage).
// In-process, the pictures the start loads: /0 the skin (twice: main window and login), /1 the 35
// panel icons:
// - StartPictures_Decode: read and decoded from JPEG/PNG.
// - StartPictures_Cached: read from their pixel caches (checked against the pictures) and loaded.
// Run: build/bench/bench_start --benchmark_filter=Start (10 repetitions each; read the medians)
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/gdiplus/picture_cache.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A folder below the system's temporary folder, removed with its contents at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarvin-start-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What one start of the child took: its peak resident memory in MB (-1 when it failed) and its
// user and system CPU time.
struct StartUse {
  double peak_mb = -1;
  double cpu_ms = 0;
};

// One start of the program on `data`.
StartUse StartOnce(const std::string& data, const std::string& runtime_dir) {
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime_dir};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = TARVIN_PROGRAM;
  std::string data_option = "--data";
  std::string folder = data;
  std::string quit = "--quit-after-start";
  char* argv[] = {program.data(), data_option.data(), folder.data(), quit.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {usage.ru_maxrss / 1024.0, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

void Report(benchmark::State& state, const StartUse& use, double cpu_ms) {
  if (use.peak_mb < 0) state.SkipWithError("the program did not start and end cleanly");
  state.counters["peak_rss_MB"] = use.peak_mb;
  state.counters["cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
}

void BM_Start_FirstRun(benchmark::State& state) {
  ScratchFolder runtime;
  StartUse use;
  double cpu_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      ScratchFolder data;
      state.ResumeTiming();
      use = StartOnce(data.path(), runtime.path());
      cpu_ms += use.cpu_ms;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  Report(state, use, cpu_ms);
}

// The program's start again and again on one folder after its first run; with `without_caches`
// the picture caches are removed (untimed) before each start.
void SecondStarts(benchmark::State& state, bool without_caches) {
  ScratchFolder runtime;
  ScratchFolder data;
  if (StartOnce(data.path(), runtime.path()).peak_mb < 0) return state.SkipWithError("the first run failed");
  StartUse use;
  double cpu_ms = 0;
  for (auto _ : state) {
    if (without_caches) {
      state.PauseTiming();
      std::vector<fs::path> caches;
      for (const auto& entry : fs::recursive_directory_iterator(fs::path(data.path()) / "skin")) {
        if (entry.path().extension() == ".pixels") caches.push_back(entry.path());
      }
      for (const fs::path& cache : caches) fs::remove(cache);
      state.ResumeTiming();
    }
    use = StartOnce(data.path(), runtime.path());
    cpu_ms += use.cpu_ms;
  }
  Report(state, use, cpu_ms);
}

void BM_Start_SecondStart(benchmark::State& state) { SecondStarts(state, false); }
void BM_Start_SecondStartNoPictureCache(benchmark::State& state) { SecondStarts(state, true); }

// The pictures a start loads, in a copy of the shipped skin folder: the skin (main window and
// login) when `skins`, else the 35 panel icons.
std::vector<std::string> StartPictures(const std::string& skin, bool skins) {
  if (skins) return {rt::JoinPath(skin, "bk\\2.jpg"), rt::JoinPath(skin, "bk\\2.jpg")};
  std::vector<std::string> paths;
  for (const std::string& name : rt::ListFiles(skin)) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") paths.push_back(rt::JoinPath(skin, name));
  }
  return paths;
}

void LoadAll(benchmark::State& state, bool cached) {
  ScratchFolder copy;
  fs::copy(TARVIN_SHIPPED_SKIN, copy.path(), fs::copy_options::recursive);
  const std::vector<std::string> pictures = StartPictures(rt::FromOsPath(copy.path()), state.range(0) == 0);
  for (const std::string& path : pictures) rt::ReadPictureBytes(path);  // writes the caches
  for (auto _ : state) {
    for (const std::string& path : pictures) {
      std::string bytes;
      if (cached) {
        bytes = rt::ReadPictureBytes(path);
      } else {
        rt::ReadFileBytes(path, bytes);
      }
      rt::GpImage image = 0;
      if (rt::GdipLoadImageFromStream(bytes, &image) != rt::Ok) return state.SkipWithError("no picture");
      rt::GdipDisposeImage(image);
    }
  }
  state.counters["pictures"] = static_cast<double>(pictures.size());
}

void BM_StartPictures_Decode(benchmark::State& state) { LoadAll(state, false); }
void BM_StartPictures_Cached(benchmark::State& state) { LoadAll(state, true); }

}  // namespace

BENCHMARK(BM_Start_FirstRun)->Iterations(1)->Repetitions(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start_SecondStart)->Iterations(1)->Repetitions(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start_SecondStartNoPictureCache)
    ->Iterations(1)
    ->Repetitions(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartPictures_Decode)->Arg(0)->Arg(1)->Repetitions(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartPictures_Cached)->Arg(0)->Arg(1)->Repetitions(10)->Unit(benchmark::kMillisecond);
