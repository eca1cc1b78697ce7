/*
 * Shared helpers for window size, skin pictures and print failures. Skin paths are kept per
 * caption in one INI file: PickWindowSkin writes them, and ReadWindowSkin reads them back through
 * WindowSkinPath, which falls back to a default picture.
 */
#include "dialogs/window_routines.h"

#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/random.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"

namespace tarvin::dialogs {

namespace {

std::string SkinSettings(std::string_view program_folder) { return rt::JoinPath(program_folder, "zovo.ini"); }

std::string ReadPicture(std::string_view path) {
  std::string bytes;
  rt::ReadFileBytes(path, bytes);
  return bytes;
}

}  // namespace

void ToggleMaximizeInWorkArea(rt::HWND window) {
  rt::SendMessageA(window, rt::WM_SYSCOMMAND, rt::IsZoomed(window) ? rt::SC_RESTORE : rt::SC_MAXIMIZE, 0);
  // Asked again after the command: a window that was just restored needs no fitting.
  if (!rt::IsZoomed(window)) return;
  rt::RECT area{};
  if (!rt::SystemParametersInfoA(rt::SPI_GETWORKAREA, 0, &area, 0)) return;
  // The size is the difference of the edges: a work area from 0,40 to 1920,1080 gives 1920 by
  // 1040.
  rt::MoveWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top, rt::TRUE);
}

std::string WindowSkinPath(std::string_view program_folder, std::string_view caption,
                           std::string_view default_picture) {
  const std::string fallback = rt::JoinPath(program_folder, default_picture);
  // Without a caption there is no key to look up.
  if (caption.empty()) return fallback;
  const std::string stored = rt::ReadIniItem(SkinSettings(program_folder), "皮肤", caption, fallback);
  // The program folder may have moved since the path was stored: its picture is gone, not the skin.
  return rt::FileSize(stored) > 0 ? stored : fallback;
}

std::string ReadWindowSkin(std::string_view program_folder, std::string_view caption,
                           std::string_view default_picture) {
  return ReadPicture(WindowSkinPath(program_folder, caption, default_picture));
}

std::string PickWindowSkin(std::string_view program_folder, std::string_view caption) {
  const std::string path =
      rt::JoinPath(program_folder, "skin\\bk\\" + std::to_string(rt::RandomInt(1, 6)) + ".jpg");
  // Stored before the picture is read; if that picture is missing, WindowSkinPath gives the
  // default at the next look.
  rt::WriteIniItem(SkinSettings(program_folder), "皮肤", caption, path);
  return ReadPicture(path);
}

bool SayIfUnprinted(bool printed, std::string_view reason, rt::HWND owner) {
  // A failure without a reason stays silent, but the caller still gets false.
  if (!printed && !reason.empty())
    rt::StandardMessageBox(reason, rt::kBoxOk | rt::kBoxExclamation, {}, owner);
  return printed;
}

}  // namespace tarvin::dialogs
