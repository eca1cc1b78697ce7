/*
 * Keeps one copy of each distinct cell format and hands out its position in a vector as the id;
 * Intern only appends, so an id keeps its meaning.
 */
#include "runtime/grid/cell_format.h"

namespace rt::grid {

std::size_t CellFormatHash::operator()(const CellFormat& f) const {
  std::size_t h = std::hash<std::string>()(f.font_name);
  for (std::uint64_t v :
       {std::uint64_t(f.font_size), std::uint64_t(f.font_style), std::uint64_t(f.text_colour),
        std::uint64_t(f.back_colour), std::uint64_t(f.alignment), std::uint64_t(f.diagonals),
        std::uint64_t(f.margin), std::uint64_t(f.read_only), std::uint64_t(f.role),
        std::uint64_t(f.picture_mode), std::uint64_t(f.borders)}) {
    h = (h ^ v) * 0x100000001B3ull;
  }
  return h;
}

// The all-default format goes in first, so id 0 exists before any lookup and Get can fall back on
// it for an unknown id.
FormatTable::FormatTable() { Intern(CellFormat{}); }

const CellFormat& FormatTable::Get(std::uint32_t id) const {
  return id < formats_.size() ? formats_[id] : formats_[0];
}

std::uint32_t FormatTable::Intern(const CellFormat& format) {
  auto it = ids_.find(format);
  if (it != ids_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(formats_.size());
  formats_.push_back(format);
  ids_.emplace(format, id);
  any_borders_ = any_borders_ || format.borders != 0;
  return id;
}

std::uint32_t FormatTable::Derive(std::uint32_t id, const std::function<void(CellFormat&)>& change) {
  // Works on a copy, since other cells may share this id and Intern may move the stored formats
  // when the vector grows.
  CellFormat format = Get(id);
  change(format);
  return Intern(format);
}

}  // namespace rt::grid
