// The manual backup (tables copied through the engine, keys and settings, packed, the archive's
// entries checked) and its restore (unpacked into staging, every table opened with this
// installation's password, swapped in folder by folder, the old folders dropped), each against
// the bare work on the same files in the same run: plain file copies packed, and the archive
// unpacked into an empty folder.
#include <benchmark/benchmark.h>

#include "../shop_year/shop_ledgers.h"
#include "admin/data_folders.h"
#include "admin/whole_data.h"
#include "core/settings_file.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"

namespace {

// The shop with what a manual backup also packs: keys.ini, tzrb.ini and the operator tables.
struct Shop {
  // Adds to the program folder of the shared year instead of copying it, and keeps its own
  // context, so the settings password joins only this copy of the key list.
  Shop() {
    const bench_shop_year::ShopYear& year = bench_shop_year::FullYearWithLedgers();
    context.key_text = year.context.key_text;
    context.key_list = year.context.key_list;
    context.key_list[tarvin::kSettingsPasswordItem] = rt::EncipherData("bench-settings", context.key_text);
    tarvin::SetFolderValues(context, year.program);
    std::string keys = "[keys]\r\nKeyText=" + context.key_text + "\r\n";
    for (std::size_t item = 0; item < tarvin::kKeyListSize; ++item) {
      // Items without a key get an enciphered filler, so each Item line in keys.ini carries a
      // value.
      const std::string enciphered = context.key_list[item].empty()
                                         ? rt::EncipherData("unused", context.key_text)
                                         : context.key_list[item];
      // Enciphered bytes need not be printable, so they are written as hex to stay on one INI
      // line.
      keys += "Item" + std::to_string(item) + "=" + rt::ToHex(enciphered) + "\r\n";
    }
    rt::WriteFileBytes(rt::JoinPath(year.program, "keys.ini"), keys);
    // The password given here has to match the one enciphered into the settings item above.
    tarvin::WriteIniValue(rt::JoinPath(year.program, "tzrb.ini"), "bench-settings", "备份目录", "路径",
                          "bench");
    rt::CreateFolder(rt::JoinPath(year.program, "tzrb"));
    // The backup folder sits beside the program folder, which keeps archives and staging out of
    // the trees being copied.
    target = rt::JoinPath(rt::FolderPart(year.program), "backup");
    rt::CreateFolder(target);
    archive = rt::JoinPath(target, "main.fg");
  }
  // main.fg, made once for the restores.
  void MakeArchive(rt::ZipArchive& zip) {
    std::string error;
    // An archive left by BM_ManualBackup is reused, as it has the same path; when only the
    // restores are run, it is packed here.
    if (!rt::FileExists(archive))
      tarvin::PackDataSet(context, zip, tarvin::kManualBackupFolders, {&tarvin::kArchiveSettingsFile, 1},
                          rt::JoinPath(target, "bf"), archive, &error);
  }
  tarvin::SharedContext context;
  std::string target;
  std::string archive;
};

// The four benchmarks share one Shop, built at the first call, which each of them makes before its
// timed loop.
Shop& TheShop() {
  static Shop shop;
  return shop;
}

// Copies the files of a folder and then calls itself for each subfolder, without opening a table
// through the engine.
void CopyPlainTree(const std::string& from, const std::string& to) {
  rt::CreateFolder(to);
  for (const std::string& name : rt::ListFiles(from))
    rt::CopyFileReplace(rt::JoinPath(from, name), rt::JoinPath(to, name));
  for (const std::string& name : rt::ListFolders(from))
    CopyPlainTree(rt::JoinPath(from, name), rt::JoinPath(to, name));
}

void BM_ManualBackup(benchmark::State& state) {
  Shop& shop = TheShop();
  rt::ZipArchive zip;
  std::string error;
  for (auto _ : state) {
    if (!tarvin::PackDataSet(shop.context, zip, tarvin::kManualBackupFolders,
                             {&tarvin::kArchiveSettingsFile, 1}, rt::JoinPath(shop.target, "bf"),
                             shop.archive, &error))
      state.SkipWithError(error.c_str());
  }
  // Read after the loop, so it is not timed. It is the size of the last archive in decimal
  // megabytes: 25,000,000 bytes show as 25.
  state.counters["MB"] = static_cast<double>(rt::FileSize(shop.archive)) / 1e6;
}
// Wall time also counts waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_ManualBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCopiesPacked(benchmark::State& state) {
  Shop& shop = TheShop();
  rt::ZipArchive zip;
  // Staging and archive have names of their own, so this run leaves the main.fg that the restores
  // read untouched.
  const std::string staging = rt::JoinPath(shop.target, "bare");
  const std::string archive = rt::JoinPath(shop.target, "bare.fg");
  for (auto _ : state) {
    // Clears what an interrupted run may have left, which would otherwise be packed too.
    rt::RemoveFolderTree(staging);
    // Takes the same folder list as the real backup, so both sides carry the same tables.
    for (const std::string_view name : tarvin::kManualBackupFolders)
      CopyPlainTree(rt::JoinPath(shop.context.program_folder, name), rt::JoinPath(staging, name));
    for (const char* file : {"tzrb.ini", "keys.ini"})
      rt::CopyFileReplace(rt::JoinPath(shop.context.program_folder, file), rt::JoinPath(staging, file));
    zip.CompressFolder(staging, archive);
    // Dropping the staging tree is inside the loop and counts towards the time.
    rt::RemoveFolderTree(staging);
  }
}
BENCHMARK(BM_BareCopiesPacked)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestoreManualBackup(benchmark::State& state) {
  Shop& shop = TheShop();
  rt::ZipArchive zip;
  std::string error;
  // Made before the loop, so packing never counts as restore time.
  shop.MakeArchive(zip);
  for (auto _ : state) {
    // Restores into the program folder the archive was packed from, so each pass after the first
    // starts from the data the last one put back.
    if (!tarvin::ReplaceFromArchive(shop.context, zip, shop.archive,
                                    {tarvin::kManualBackupFolders, tarvin::kManualBackupFiles}, &error))
      state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_RestoreManualBackup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareUnpack(benchmark::State& state) {
  Shop& shop = TheShop();
  rt::ZipArchive zip;
  shop.MakeArchive(zip);
  const std::string destination = rt::JoinPath(shop.target, "unpacked");
  for (auto _ : state) {
    // Each pass needs an empty destination. From the second pass on, the time includes deleting
    // the previous tree.
    rt::RemoveFolderTree(destination);
    zip.ExtractTo(shop.archive, destination);
  }
  // Removes the last pass's tree untimed; the library may call this function again with more
  // iterations, and that call then starts without one.
  rt::RemoveFolderTree(destination);
}
BENCHMARK(BM_BareUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
