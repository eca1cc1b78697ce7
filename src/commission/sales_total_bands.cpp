#include "commission/sales_total_bands.h"

#include "core/money.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr double kTolerance = 1e-7;

// The bands are kept as the number text of the table's values and read back at each lookup;
// taking that round trip once at loading gives the same numbers.
double AsNumberText(double value) { return rt::TextToNumber(rt::NumberToText(value)); }

}  // namespace

SalesTotalBands LoadSalesTotalBands(std::string_view commission_folder, std::string_view password,
                                    ReadResult* read) {
  SalesTotalBands bands;
  rt::TableFile table;
  const std::string path = rt::JoinPath(commission_folder, "zetc.edb");
  if (!table.Open(path, password)) {
    if (read) *read = TableUnread(path);
    return bands;
  }
  if (read) *read = ReadResult::Loaded();
  bands.reserve(static_cast<std::size_t>(table.RecordCount()));
  for (bool more = table.First(); more; more = table.Next())
    bands.push_back({AsNumberText(table.ReadNumber(1)), AsNumberText(table.ReadNumber(2)),
                     AsNumberText(table.ReadNumber(3))});
  return bands;
}

double SalesTotalBandRate(const SalesTotalBands& bands, double total) {
  for (const SalesTotalBand& band : bands)
    if (total - band.start > kTolerance && total - band.end <= kTolerance) return band.rate;
  return 0;
}

std::string SalesTotalBandCommission(const SalesTotalBands& bands, double total) {
  return MoneyText(total * SalesTotalBandRate(bands, total));
}

}  // namespace tarvin
