#pragma once
// Window routines every sub-application's windows share: the maximise button that fills the work
// area, and the skin picture a custom-drawn window keeps under its caption in the program
// folder's zovo.ini, section 皮肤, with the skin caption button's new pick.
#include <string>
#include <string_view>

#include "runtime/controls/form.h"
#include "runtime/win/win_types.h"

namespace tarvin::dialogs {

// Restores a maximised window, or maximises it and then fits it to the screen's work area.
void ToggleMaximizeInWorkArea(rt::HWND window);

// The form of a fixed modal dialog: this client size, centred, no minimise or maximise button,
// owned by `owner`.
inline rt::FormOptions FixedDialogOptions(int width, int height, rt::HWND owner) {
  return {.width = width,
          .height = height,
          .border = rt::FormBorder::kFixed,
          .min_button = false,
          .max_button = false,
          .owner = owner};
}

inline constexpr std::string_view kSkinButtonTip = "点我可以换肤哟";
inline constexpr int kSkinCaptionButton = 64;

// The window's skin picture: the path stored under the caption, else (no caption, no path, or its
// file is gone or empty) `default_picture` below the program folder. ReadWindowSkin gives its bytes
// (empty when the default is missing too).
std::string WindowSkinPath(std::string_view program_folder, std::string_view caption,
                           std::string_view default_picture);
std::string ReadWindowSkin(std::string_view program_folder, std::string_view caption,
                           std::string_view default_picture);
// Picks skin\bk\<n>.jpg with n from 1 to 6 (rt::RandomInt), writes its path under the caption and
// returns its bytes.
std::string PickWindowSkin(std::string_view program_folder, std::string_view caption);

// A print sent without its dialog that did not happen says why, in a box over `owner`, with the
// print layer's reason ("没有安装打印机，无法打印。"); nothing is shown when it printed or when
// there is no reason. Returns `printed`.
bool SayIfUnprinted(bool printed, std::string_view reason, rt::HWND owner);

}  // namespace tarvin::dialogs
