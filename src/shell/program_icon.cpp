/*
 * Turns the embedded picture into an icon handle on the first call and returns that handle
 * afterwards.
 */
#include "shell/program_icon.h"

#include "runtime/gdiplus/gdiplus.h"
#include "shell/art/shell_art.h"
#include "ui/core/gdip_image.h"

namespace tarvin {

rt::HICON ProgramIcon() {
  static const rt::HICON icon = [] {
    ui::GdipImage image;
    image.LoadFromBytes(ProgramIconPng());
    // A picture that does not load leaves 0, and later calls do not try again.
    rt::HICON made = 0;
    if (image.Handle() != 0) rt::GdipCreateHICONFromBitmap(image.Handle(), &made);
    return made;
  }();
  return icon;
}

}  // namespace tarvin
