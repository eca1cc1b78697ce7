#pragma once
// Text pieces of the .egd file: GBK texts become UTF-8 fields in which backslash, tab, line feed
// and carriage return are escaped (\\ \t \n \r), so a field never holds a separator. The
// conversion gives exactly what the run time's GBK converters give, through tables built from them
// once, because the converters' per-call cost would dominate saving a large grid.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt::grid {

void AppendEscapedUtf8(std::string& out, std::string_view gbk);
// The same into a buffer with room for kMaxEscapedBytesPerByte bytes per GBK byte; the end.
inline constexpr std::size_t kMaxEscapedBytesPerByte = 3;
char* EscapeUtf8Into(char* out, std::string_view gbk);
// Appends the GBK text of an escaped UTF-8 field; false on a bad escape or malformed UTF-8.
bool AppendUnescapedGbk(std::string& out, std::string_view field);

// Picture bytes in the file.
std::string Base64Encode(std::string_view bytes);
bool Base64Decode(std::string_view text, std::string& bytes);

// A checksum of the file body, so a damaged file is refused rather than half read.
std::uint64_t BodyChecksum(std::string_view body);

}  // namespace rt::grid
