/*
 * Reads the attachment settings from two tables and turns a sales total into its share. The
 * loaders return plain values and keep nothing open, so a caller can load once and rate many
 * totals. The share rule touches no table: it picks a rate by the mode and the total, then
 * multiplies.
 */
#include "commission/statistics/attachment_share.h"

#include "commission/statistics/commission_stats_common.h"
#include "core/money.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

std::vector<AttachmentObject> LoadAttachmentObjects(std::string_view commission_folder,
                                                    std::string_view password, ReadResult* read) {
  std::vector<AttachmentObject> objects;
  rt::TableFile table;
  const std::string path = rt::JoinPath(commission_folder, "glyg.edb");
  const bool opened = table.Open(path, password);
  if (read) *read = opened ? ReadResult::Loaded() : TableUnread(path);
  if (!opened) return objects;
  for (bool more = table.First(); more; more = table.Next())
    objects.push_back({table.ReadText(1), table.ReadText(3)});
  return objects;
}

AttachmentRatios LoadAttachmentRatios(std::string_view commission_folder, std::string_view password,
                                      ReadResult* read) {
  AttachmentRatios ratios;
  rt::TableFile table;
  const std::string path = rt::JoinPath(commission_folder, "fcbl.edb");
  const bool opened = table.Open(path, password);
  if (read) *read = opened ? ReadResult::Loaded() : TableUnread(path);
  if (!opened || !table.First()) return ratios;
  ratios.fixed_ratio = table.ReadText("比例");
  // Starts with Next because the record First stopped on holds the fixed ratio and is no band.
  while (table.Next()) {
    ratios.bands.push_back({rt::TextToNumber(table.ReadText(2)), rt::TextToNumber(table.ReadText(3)),
                            rt::TextToNumber(table.ReadText(5))});
  }
  return ratios;
}

std::string AttachmentShare(std::string_view share_mode, const AttachmentRatios& ratios, double total) {
  double rate = 0;
  if (share_mode == "固定比例") {
    rate = rt::TextToNumber(ratios.fixed_ratio);
  } else if (share_mode == "分段比例") {
    // With bands 0 to 1000 at 0.02 and 1000 to 5000 at 0.03, a total of 1000 stays in the first
    // and gives 20, while 1000.01 falls to the second and gives about 30. A total of 0 lies in
    // neither, so the rate stays 0.
    for (const ShareBand& band : ratios.bands) {
      if (total - band.start > kNearZero && total - band.top <= kNearZero) {
        rate = band.rate;
        break;
      }
    }
  } else {
    return "0";
  }
  return MoneyText(total * rate);
}

}  // namespace tarvin
