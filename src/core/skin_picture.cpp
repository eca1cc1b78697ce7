#include "core/skin_picture.h"

#include <cstdint>
#include <limits>

#include "core/number_after.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

std::string NextSkinPicturePath(std::string_view program_folder) {
  const std::string stored =
      rt::ReadIniItem(rt::JoinPath(program_folder, "skin\\bl.ini"), "底图路径", "记录", "2");
  // Read clamped, so a record past the int range is at its end and has no number after it.
  const std::optional<std::int64_t> next =
      NumberAfter(rt::TextToInt(stored), std::numeric_limits<std::int32_t>::max());
  if (!next) return {};
  const std::int64_t n = *next == 6 ? 1 : *next;
  return rt::JoinPath(program_folder, "skin\\bk\\" + std::to_string(n) + ".jpg");
}

}  // namespace tarvin
