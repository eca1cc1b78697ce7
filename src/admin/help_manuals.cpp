/*
 * Builds the relative path of a manual's page and swaps a freshly unpacked manuals folder in for
 * the installed one. The install runs in a fixed order: clear leftovers, unpack, check the top
 * level, check every file's extension, then two renames. The installed folder is not touched until
 * all checks have passed, so an earlier failure only has the staging folder to clear.
 */
#include "admin/help_manuals.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"

namespace tarvin {

namespace {

constexpr std::string_view kManualFolder = "软件说明";
constexpr std::string_view kAllowedKinds[] = {"htm", "html", "css", "png", "jpg", "jpeg", "gif", "bmp"};

bool AllowedKind(std::string_view name) {
  // The last dot decides: "a.htm.exe" gives "exe" and is refused, as is a name without a dot.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string kind(name.substr(dot + 1));
  // The unsigned char cast matters for GBK bytes, which can be negative as char and are then
  // undefined input for tolower.
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(std::begin(kAllowedKinds), std::end(kAllowedKinds), kind) != std::end(kAllowedKinds);
}

// True when every file below the folder is of an allowed kind; names the first that is not.
bool OnlyAllowedFiles(const std::string& folder, std::string* offending) {
  for (const std::string& file : rt::ListFiles(folder)) {
    if (!AllowedKind(file)) {
      *offending = file;
      return false;
    }
  }
  for (const std::string& sub : rt::ListFolders(folder))
    if (!OnlyAllowedFiles(rt::JoinPath(folder, sub), offending)) return false;
  return true;
}

}  // namespace

std::string ManualPagePath(std::string_view manual, std::string_view topic) {
  if (std::find(std::begin(kManuals), std::end(kManuals), manual) == std::end(kManuals)) return {};
  // Letters and digits only keeps dots and backslashes out, so a topic cannot lead to another
  // folder. An empty topic passes too and becomes "index" below.
  const bool plain = std::all_of(topic.begin(), topic.end(),
                                 [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  if (!plain) return {};
  const std::string page = topic.empty() ? std::string("index") : std::string(topic);
  return std::string(kManualFolder) + "\\" + std::string(manual) + "\\" + page + ".htm";
}

bool InstallHelpPackage(std::string_view program_folder, std::string_view package, std::string* error) {
  std::string reason;
  const std::string update = rt::JoinPath(program_folder, "update");
  const std::string staging = rt::JoinPath(update, "unpacked");
  const std::string old_manuals = rt::JoinPath(update, "replaced");
  const std::string manuals = rt::JoinPath(program_folder, kManualFolder);
  const auto fail = [&](std::string why) {
    rt::RemoveFolderTree(staging);
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  // Files left in staging by a run that stopped early would otherwise be checked and installed
  // with the new package.
  for (const std::string& left : {staging, old_manuals})
    if (rt::FileExists(left) && !rt::RemoveFolderTree(left)) return fail("无法清空 " + left);
  rt::ZipArchive zip;
  if (!zip.ExtractTo(package, staging)) return fail(zip.LastError());
  const std::vector<std::string> folders = rt::ListFolders(staging);
  // Exactly one folder and no loose file may stand at the top level; an empty package fails here
  // too.
  if (!rt::ListFiles(staging).empty() || folders != std::vector<std::string>{std::string(kManualFolder)})
    return fail("说明书包中有软件说明以外的内容");
  std::string offending;
  if (!OnlyAllowedFiles(rt::JoinPath(staging, kManualFolder), &offending))
    return fail("说明书包中有不允许的文件：" + offending);
  const bool had_manuals = rt::FileExists(manuals);
  if (had_manuals && !rt::RenamePath(manuals, old_manuals)) return fail("无法替换 " + manuals);
  if (!rt::RenamePath(rt::JoinPath(staging, kManualFolder), manuals)) {
    // The old folder was already moved aside, so it is renamed back before the failure is
    // reported.
    if (had_manuals) rt::RenamePath(old_manuals, manuals);
    return fail("无法替换 " + manuals);
  }
  // The new manuals are in place by now, so a failed removal does not fail the install; the next
  // run clears what remains.
  rt::RemoveFolderTree(old_manuals);
  rt::RemoveFolderTree(staging);
  return true;
}

}  // namespace tarvin
