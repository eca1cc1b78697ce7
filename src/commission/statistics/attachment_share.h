#pragma once
// The business attachment's settings as the attachment statistics read them, and the share rule.
// glyg.edb names the attachment objects with their share mode; fcbl.edb's first record holds the
// fixed ratio (比例, by name) and every later one a band (fields 2, 3 and 5 by position). Each load
// gives fresh contents: an emptied table never leaves an earlier load's objects or bands behind.
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"

namespace tarvin {

struct AttachmentObject {
  std::string name;        // 附加对象名称 (field 1)
  std::string share_mode;  // 分成方式 (field 3): "固定比例" or "分段比例"
};

struct ShareBand {
  double start = 0;  // 起点, excluded (within 1e-7)
  double top = 0;    // 最高, included (within 1e-7)
  double rate = 0;   // 比例
};

struct AttachmentRatios {
  std::string fixed_ratio;  // 比例 of the 固定比例 record
  std::vector<ShareBand> bands;
};

// <commission folder>\glyg.edb in record order; none when the table is empty or cannot be read,
// which `read` then says.
std::vector<AttachmentObject> LoadAttachmentObjects(std::string_view commission_folder,
                                                    std::string_view password, ReadResult* read = nullptr);

// <commission folder>\fcbl.edb; an empty ratio and no bands when the table is empty or cannot be
// read, which `read` then says.
AttachmentRatios LoadAttachmentRatios(std::string_view commission_folder, std::string_view password,
                                      ReadResult* read = nullptr);

// The share of a sales total as its money text (total × rate to the cent): "固定比例" rates by
// the fixed ratio, "分段比例" by the first band with total − 起点 > 1e-7 and total − 最高 ≤ 1e-7 (0
// when none); any other mode, the empty one included, gives "0".
std::string AttachmentShare(std::string_view share_mode, const AttachmentRatios& ratios, double total);

}  // namespace tarvin
