// Packing and unpacking a data folder the size of a shop's tables: eleven folders of table files.
// Enciphered tables look random and barely compress; plain ones are mostly repeated pages.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"

namespace {

// Times packing a folder tree into an archive and unpacking it again through rt::ZipArchive. Two
// benchmarks use the folder made here: 11 folders of 4 files of 256 KiB, filled with random bytes
// or with repetitive ones as the flag says. The third makes its own folder of one-byte files, so
// that its time reflects the number of files and not their size. In each, the input is built
// before the timed loop and removed after it, so neither step is measured.
std::string MakeDataFolder(bool enciphered) {
  // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/tarvin-archive-bench-XXXXXX";
  const std::string root = rt::FromOsPath(::mkdtemp(pattern));
  // The fixed seed gives the same bytes on every call, so packing and unpacking are measured on
  // equal data and runs can be compared.
  std::mt19937 random(7);
  const char* folders[] = {"dzk", "gzk", "rsk", "hsk", "tck", "spk", "khk", "gyk", "xsk", "cgk", "cwk"};
  for (const char* folder : folders) {
    for (int t = 0; t < 4; ++t) {
      std::string bytes(256 * 1024, '\0');
      // A plain file repeats in stretches of 4096 bytes: 600 letters running from 'a' to 'w', then
      // 3496 zeros. Byte 22 is 'w', byte 23 is 'a' again and byte 600 is 0.
      for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] =
            enciphered ? static_cast<char>(random()) : static_cast<char>(i % 4096 < 600 ? 'a' + i % 23 : 0);
      rt::CreateFolder(rt::JoinPath(root, folder));
      rt::WriteFileBytes(rt::JoinPath(root, std::string(folder) + "\\表" + std::to_string(t) + ".edb"),
                         bytes);
    }
  }
  return root;
}

void BM_CompressDataFolder(benchmark::State& state) {
  const std::string root = MakeDataFolder(state.range(0) != 0);
  // The archive lies beside the folder, not inside it, so it is never part of its own input.
  // Removing the folder therefore leaves it behind, and it needs its own removal below.
  const std::string archive = root + ".fg";
  rt::ZipArchive zip;
  for (auto _ : state) benchmark::DoNotOptimize(zip.CompressFolder(root, archive));
  // 44 is 11 folders times 4 files, so a pass counts 11,534,336 unpacked bytes. Change it together
  // with the folder list, the files per folder or the file size in MakeDataFolder.
  state.SetBytesProcessed(state.iterations() * 44 * 256 * 1024);
  rt::RemoveFolderTree(root);
  rt::RemoveFile(archive);
}
BENCHMARK(BM_CompressDataFolder)->Arg(0)->Arg(1)->ArgName("enciphered")->Unit(benchmark::kMillisecond);

void BM_ExtractDataFolder(benchmark::State& state) {
  const std::string root = MakeDataFolder(state.range(0) != 0);
  const std::string archive = root + ".fg";
  const std::string destination = root + "-back";
  rt::ZipArchive zip;
  zip.CompressFolder(root, archive);
  // The destination is not emptied between passes: the first starts without it, and later ones
  // extract over the files of the pass before.
  for (auto _ : state) benchmark::DoNotOptimize(zip.ExtractTo(archive, destination));
  state.SetBytesProcessed(state.iterations() * 44 * 256 * 1024);
  rt::RemoveFolderTree(root);
  rt::RemoveFolderTree(destination);
  rt::RemoveFile(archive);
}
BENCHMARK(BM_ExtractDataFolder)->Arg(0)->Arg(1)->ArgName("enciphered")->Unit(benchmark::kMillisecond);

}  // namespace

// Unpacking many small files into one folder: each name is matched against the folder ignoring
// case, which must not cost a listing of the whole folder per file.
void BM_ExtractFilesIntoOneFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/tarvin-archive-bench-XXXXXX";
  const std::string root = rt::FromOsPath(::mkdtemp(pattern));
  const std::string folder = rt::JoinPath(root, "pack");
  rt::CreateFolder(folder);
  for (int i = 0; i < count; ++i)
    rt::WriteFileBytes(rt::JoinPath(folder, "单据" + std::to_string(i) + ".txt"), "x");
  const std::string archive = rt::JoinPath(root, "pack.fg");
  rt::ZipArchive zip;
  zip.CompressFolder(folder, archive);
  const std::string destination = rt::JoinPath(root, "back");
  for (auto _ : state) {
    benchmark::DoNotOptimize(zip.ExtractTo(archive, destination));
    // Removing the unpacked files is kept out of the time, and makes every pass start without a
    // destination folder.
    state.PauseTiming();
    rt::RemoveFolderTree(destination);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  rt::RemoveFolderTree(root);
}
BENCHMARK(BM_ExtractFilesIntoOneFolder)
    ->Arg(1000)
    ->Arg(16000)
    ->ArgName("files")
    ->Unit(benchmark::kMillisecond);
