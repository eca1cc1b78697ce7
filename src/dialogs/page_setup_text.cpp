#include "dialogs/page_setup_text.h"

#include <algorithm>

#include "core/composed_text.h"
#include "runtime/ini/ini.h"
#include "runtime/text/text.h"

namespace tarvin::dialogs {
namespace {

struct PaperRow {
  std::string_view name;
  std::string_view width;
  std::string_view height;
};

// Portrait sizes in cm, exactly as the boxes show them. Two names have a spelling with a space
// (as printers list them) and one without (as the writer stores them).
constexpr PaperRow kPapers[] = {
    {"A3", "29.7", "42.0"},
    {"A4", "21.0", "29.7"},
    {"A5", "14.8", "21.0"},
    {"A6", "10.5", "14.8"},
    {"A7", "7.4", "10.5"},
    {"B3", "35.3", "50.0"},
    {"B4", "25.0", "35.3"},
    {"B5", "17.6", "25.0"},
    {"B6", "12.5", "17.6"},
    {"C3", "32.4", "45.8"},
    {"C4", "22.9", "32.4"},
    {"C5", "16.2", "22.9"},
    {"C6", "11.4", "16.2"},
    {"8K", "29.0", "42.2"},
    {"16K", "18.4", "26.0"},
    {"32K", "13.0", "18.4"},
    {"Letter", "21.59", "27.94"},
    {"LetterSmall", "21.59", "27.94"},
    {"Letter Small", "21.59", "27.94"},
    {"Tabloid", "27.94", "43.18"},
    {"Ledger", "43.18", "27.94"},
    {"Legal", "21.59", "35.56"},
    {"A4Small", "20.99", "29.7"},
    {"A4 Small", "20.99", "29.7"},
    {"Note", "21.59", "27.94"},
};

}  // namespace

std::vector<std::string> FitItems(std::string_view text, std::size_t count) {
  std::vector<std::string> items = rt::Split(text, ",");
  items.resize(count);
  return items;
}

std::string RemoveSpaces(std::string_view text) {
  // A space byte is never the trail byte of a GBK character, so bytes can be dropped one by one.
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

PageSetupItems PageSetupText::Parse(std::string_view text) {
  const std::vector<std::string> fitted = FitItems(text, 10);
  PageSetupItems items;
  std::copy(fitted.begin(), fitted.end(), items.begin());
  return items;
}

std::optional<std::string> PageSetupText::Format(const PageSetupItems& items, std::string* refusal) {
  const std::optional<std::string> joined =
      JoinItems(std::vector<std::string>(items.begin(), items.end()), ",", ",", refusal);
  if (!joined) return std::nullopt;
  return RemoveSpaces(*joined);
}

PaperSizeTexts PaperSizeTable(std::string_view paper_name, bool landscape) {
  PaperSizeTexts size{"默认", "默认"};
  for (const PaperRow& row : kPapers) {
    if (row.name == paper_name) {
      size = {std::string(row.width), std::string(row.height)};
      break;
    }
  }
  if (landscape) std::swap(size.width, size.height);
  return size;
}

PageSetupItems ReadPageSetup(std::string_view settings_file, std::string_view section) {
  return PageSetupText::Parse(rt::ReadIniItem(settings_file, section, kPageSetupKey, kPageSetupDefault));
}

}  // namespace tarvin::dialogs
