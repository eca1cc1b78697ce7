#pragma once
// Build-time tools hand their drawn images to the program as C++ sources that hold the bytes.
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// One routine of the generated source: `std::string_view <routine>()` returning `bytes`.
struct EmbeddedBytes {
  std::string routine;
  std::string bytes;
};

// A source that includes `header` and defines every routine in namespace `name_space`.
std::string EmbeddedSource(std::string_view header, std::string_view name_space,
                           const std::vector<EmbeddedBytes>& items);

}  // namespace tools
