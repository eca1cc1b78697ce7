// Draws the shell's own art and writes it where the build wants it. The build runs it; change the
// drawing code here to change the pictures.
//
//   shell_art <skin folder> <source folder>
//
// The skin folder receives what ships in the program folder's skin folder: the background skins
// bk\1.jpg to bk\6.jpg and the panel icons (the seven group icons yy, sp, tj, wl, rs, cw, sj and
// the centre icons xs1..7, cg1..7, cc1..7, js1..7) and the windows' command tile icons rs\1 to
// rs\9, all PNG. The source folder receives the login
// banner (login_banner.gif), the program icon (program_icon.png) and shell_art_bytes.cpp, which
// embeds both in the program.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "embed/embedded_source.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"
#include "shell_art/banner.h"
#include "shell_art/canvas.h"
#include "shell_art/gif_writer.h"
#include "shell_art/icons.h"
#include "shell_art/skins.h"

namespace {

constexpr int kJpegQuality = 92;

bool WriteSkins(const std::string& skin_folder) {
  const std::string backgrounds = rt::JoinPath(skin_folder, "bk");
  if (!rt::CreateFolder(backgrounds)) return false;
  for (int number = 1; number <= art::kSkinCount; ++number) {
    art::Canvas skin(art::kSkinWidth, art::kSkinHeight);
    if (!skin.Ok()) return false;
    art::DrawSkin(skin, number);
    if (!rt::SaveImageAsJpeg(skin.Bitmap(), rt::JoinPath(backgrounds, std::to_string(number) + ".jpg"),
                             kJpegQuality)) {
      return false;
    }
  }
  return true;
}

bool WriteIcons(const std::string& skin_folder) {
  if (!rt::CreateFolder(rt::JoinPath(skin_folder, "rs"))) return false;
  std::vector<art::PanelIcon> icons = art::PanelIcons();
  for (art::PanelIcon& icon : art::TileIcons()) icons.push_back(std::move(icon));
  for (const art::PanelIcon& icon : icons) {
    art::Canvas canvas(icon.size, icon.size);
    if (!canvas.Ok()) return false;
    art::DrawBadgeIcon(canvas, icon.colours, icon.glyph);
    if (!rt::SaveImageAsPng(canvas.Bitmap(), rt::JoinPath(skin_folder, icon.file))) return false;
  }
  return true;
}

bool WriteEmbedded(const std::string& source_folder) {
  std::vector<tools::EmbeddedBytes> embedded = {{"LoginBannerGif", ""}, {"ProgramIconPng", ""}};
  art::Canvas banner(art::kBannerWidth, art::kBannerHeight);
  art::Canvas icon(art::kProgramIconSize, art::kProgramIconSize);
  if (!banner.Ok() || !icon.Ok()) return false;
  art::DrawLoginBanner(banner);
  art::DrawProgramIcon(icon);
  embedded[0].bytes = art::EncodeGif(banner);
  const std::string icon_path = rt::JoinPath(source_folder, "program_icon.png");
  return !embedded[0].bytes.empty() &&
         rt::WriteFileBytes(rt::JoinPath(source_folder, "login_banner.gif"), embedded[0].bytes) &&
         rt::SaveImageAsPng(icon.Bitmap(), icon_path) && rt::ReadFileBytes(icon_path, embedded[1].bytes) &&
         rt::WriteFileBytes(rt::JoinPath(source_folder, "shell_art_bytes.cpp"),
                            tools::EmbeddedSource("shell/art/shell_art.h", "tarvin", embedded));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: shell_art <skin folder> <source folder>\n");
    return 2;
  }
  const std::string skin_folder = rt::FromOsPath(argv[1]), source_folder = rt::FromOsPath(argv[2]);
  art::StartDrawing();
  if (!rt::CreateFolder(skin_folder) || !rt::CreateFolder(source_folder)) {
    std::fprintf(stderr, "shell_art: cannot make the output folders\n");
    return 1;
  }
  if (!WriteSkins(skin_folder)) {
    std::fprintf(stderr, "shell_art: cannot write the skins to %s\n", argv[1]);
    return 1;
  }
  if (!WriteIcons(skin_folder)) {
    std::fprintf(stderr, "shell_art: cannot write the panel icons to %s\n", argv[1]);
    return 1;
  }
  if (!WriteEmbedded(source_folder)) {
    std::fprintf(stderr, "shell_art: cannot write the banner and program icon to %s\n", argv[2]);
    return 1;
  }
  return 0;
}
