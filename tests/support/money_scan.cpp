/*
 * Walks a program folder recursively, opens its .edb tables and collects the money figures that
 * differ from their value rounded to the cent. Paths travel as a fixed root plus a relative part,
 * so results name tables relative to the program folder. One vector, passed by reference down the
 * recursion, gathers the findings, which a separate step turns into text.
 */
#include "support/money_scan.h"

#include <algorithm>
#include <array>

#include "core/money.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace testing_support {
namespace {

constexpr std::array<std::string_view, 12> kMoneyNames = {"利润",     "利润合计", "成本合计", "提成额",
                                                          "提成合计", "应收款",   "定金",     "订金",
                                                          "运费",     "应发",     "应扣",     "实发"};

void ScanTable(const std::string& path, const std::string& relative, std::string_view password,
               std::vector<NoisyMoneyFigure>& found) {
  rt::TableFile table;
  if (!table.Open(path, password)) {
    // Record 0 and an empty text mark a whole-table entry, so a table that fails to open still
    // shows up in the result.
    found.push_back({relative, "<unreadable>", 0, {}});
    return;
  }
  std::vector<int> money;
  for (int f = 1; f <= table.FieldCount(); ++f) {
    const rt::FieldDesc field = table.Field(f);
    if (field.type == rt::FieldType::Double && IsMoneyFieldName(field.name)) money.push_back(f);
  }
  // Without a money field there is nothing to compare, so the records are not walked.
  if (money.empty()) return;
  for (bool more = table.First(); more; more = table.Next()) {
    for (const int f : money) {
      const double value = table.ReadNumber(f);
      // The comparison is exact, with no tolerance: a stored 0.1 + 0.2 (0.30000000000000004) is
      // reported although it may print as 0.3.
      if (value != tarvin::Cents(value))
        found.push_back({relative, table.FieldName(f), table.RecordNumber(), table.ReadText(f)});
    }
  }
}

void ScanBelow(const std::string& program_folder, const std::string& relative, std::string_view password,
               std::vector<NoisyMoneyFigure>& found) {
  const std::string path = relative.empty() ? program_folder : rt::JoinPath(program_folder, relative);
  if (!rt::IsDirectoryPath(path)) {
    // Empty files and table work files are passed over here; otherwise they would reach Open and
    // could be listed as unreadable.
    if (rt::EndsWith(relative, ".edb") && rt::FileSize(path) > 0 &&
        !rt::IsTableWorkFile(rt::FileNamePart(relative)))
      ScanTable(path, relative, password, found);
    return;
  }
  const auto below = [&](const std::string& name) {
    return relative.empty() ? name : rt::JoinPath(relative, name);
  };
  for (const std::string& name : rt::ListFolders(path))
    ScanBelow(program_folder, below(name), password, found);
  for (const std::string& name : rt::ListFiles(path)) ScanBelow(program_folder, below(name), password, found);
}

}  // namespace

bool IsMoneyFieldName(std::string_view name) {
  if (name.find("金额") != std::string_view::npos || rt::EndsWith(name, "余额")) return true;
  // These names must match in full, unlike the substring and suffix tests above.
  return std::find(kMoneyNames.begin(), kMoneyNames.end(), name) != kMoneyNames.end();
}

std::vector<NoisyMoneyFigure> NoisyMoneyFigures(const std::string& program_folder,
                                                std::string_view password) {
  std::vector<NoisyMoneyFigure> found;
  ScanBelow(program_folder, "", password, found);
  return found;
}

std::string DescribeNoisyMoneyFigures(const std::vector<NoisyMoneyFigure>& figures, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < figures.size() && i < limit; ++i) {
    const NoisyMoneyFigure& f = figures[i];
    // The parts are joined first and converted from GBK as one line.
    text += rt::GbkToUtf8(f.table + " " + f.field + " #" + std::to_string(f.record) + " " + f.text) + "\n";
  }
  // With 25 figures and a limit of 20 this adds "… 5 more"; the check keeps the unsigned
  // subtraction from wrapping.
  if (figures.size() > limit) text += "… " + std::to_string(figures.size() - limit) + " more\n";
  return text;
}

}  // namespace testing_support
