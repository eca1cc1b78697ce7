#include "parties/party_windows.h"

#include <string>

#include "goods/goods_texts.h"
#include "runtime/ini/ini.h"

namespace tarvin {

rt::FormOptions FixedDialogOptions(int width, int height, rt::HWND owner) {
  return {.width = width,
          .height = height,
          .border = rt::FormBorder::kFixed,
          .min_button = false,
          .max_button = false,
          .owner = owner};
}

void ColumnWidthCycle::Dragged(int column, int width) {
  if (column < 0) return;
  const std::size_t item = static_cast<std::size_t>(column);
  if (item >= current.size()) current.resize(item + 1);
  current[item] = std::to_string(width);
  changed = true;
}

void ColumnWidthCycle::SaveIfChanged(std::string_view settings_file, std::string_view section) const {
  if (changed) rt::WriteIniItem(settings_file, section, "设置列宽", JoinTextArray(current, ","));
}

}  // namespace tarvin
