/*
 * Turns archive entry names into lists of parts and back into path text, working on GBK bytes.
 * Both byte walks step over a two-byte character as a whole, since its second byte may equal "\"
 * (0x5C) and would otherwise split the name or be rewritten.
 */
#include "runtime/archive/entry_name.h"

#include "runtime/text/gbk.h"

namespace rt {

bool SplitEntryName(std::string_view name, EntryPath& path) {
  path = {};
  std::string part;
  bool last_was_separator = false;
  auto finish_part = [&]() {
    // Only a part that is exactly ".." fails; "a.." stays an ordinary name.
    if (part == "..") return false;
    if (!part.empty() && part != ".") path.parts.push_back(part);
    part.clear();
    return true;
  };
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsGbkLeadByte(c) && i + 1 < name.size()) {
      part.append(name.substr(i, 2));
      i += 2;
      last_was_separator = false;
      continue;
    }
    if (c == '/' || c == '\\') {
      // A separator at position 0 makes the name absolute; later doubled ones just give empty
      // parts, so "a//b" yields "a" and "b".
      if (i == 0) return false;
      if (!finish_part()) return false;
      last_was_separator = true;
    } else {
      if (c == ':' || c < 0x20 || c == 0x7F) return false;
      part.push_back(static_cast<char>(c));
      last_was_separator = false;
    }
    ++i;
  }
  if (!finish_part()) return false;
  // "a/b/" ends as parts "a", "b" with is_folder true.
  path.is_folder = last_was_separator;
  return true;
}

std::string JoinEntryParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& p : parts) {
    if (!joined.empty()) joined.push_back('\\');
    joined += p;
  }
  return joined;
}

std::string EntryNameFromPath(std::string_view relative) {
  std::string name;
  for (std::size_t i = 0; i < relative.size();) {
    const auto c = static_cast<unsigned char>(relative[i]);
    if (IsGbkLeadByte(c) && i + 1 < relative.size()) {
      name.append(relative.substr(i, 2));
      i += 2;
    } else {
      name.push_back(c == '\\' ? '/' : static_cast<char>(c));
      ++i;
    }
  }
  return name;
}

}  // namespace rt
