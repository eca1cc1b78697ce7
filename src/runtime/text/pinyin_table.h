#pragma once
// Layout of the pinyin initials table, shared by the build-time generator and the lookup. The
// table is flat: one byte per GBK double-byte code (lead 0x81..0xFE, trail 0x40..0xFE), holding
// the lower-case initial letter or 0. The generated source defines InitialsBytes.
#include <cstddef>
#include <string_view>

namespace rt::pinyin_table {

inline constexpr unsigned kFirstLead = 0x81;
inline constexpr unsigned kLastLead = 0xFE;
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kLastTrail = 0xFE;
inline constexpr std::size_t kTrailCount = kLastTrail - kFirstTrail + 1;
inline constexpr std::size_t kSize = (kLastLead - kFirstLead + 1) * kTrailCount;

// A lead byte and a byte that can follow it in a GBK double-byte character (0x7F never can).
constexpr bool IsDoubleByteCode(unsigned lead, unsigned trail) {
  return lead >= kFirstLead && lead <= kLastLead && trail >= kFirstTrail && trail <= kLastTrail &&
         trail != 0x7F;
}

constexpr std::size_t IndexOf(unsigned lead, unsigned trail) {
  return (lead - kFirstLead) * kTrailCount + (trail - kFirstTrail);
}

// The table's kSize bytes, generated at build time from the Unicode readings data.
std::string_view InitialsBytes();

}  // namespace rt::pinyin_table
