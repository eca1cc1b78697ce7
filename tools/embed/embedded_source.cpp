#include "embed/embedded_source.h"

#include <cstdio>

namespace tools {

std::string EmbeddedSource(std::string_view header, std::string_view name_space,
                           const std::vector<EmbeddedBytes>& items) {
  std::string source = "// Generated at build time by a build tool; do not edit.\n#include \"";
  source.append(header).append("\"\n\nnamespace ").append(name_space).append(" {\n");
  for (const EmbeddedBytes& item : items) {
    source += "\nstd::string_view " + item.routine + "() {\n  static const unsigned char kBytes[] = {";
    for (std::size_t i = 0; i < item.bytes.size(); ++i) {
      char number[16];
      std::snprintf(number, sizeof(number), "%s%u,", i % 20 == 0 ? "\n      " : "",
                    static_cast<unsigned char>(item.bytes[i]));
      source += number;
    }
    source +=
        "\n  };\n"
        "  return std::string_view(reinterpret_cast<const char*>(kBytes), sizeof(kBytes));\n}\n";
  }
  source.append("\n}  // namespace ").append(name_space).append("\n");
  return source;
}

}  // namespace tools
