#include "core/entry_fields.h"

#include <algorithm>
#include <charconv>

namespace tarvin {

namespace {

// "table\tname\twidth" per field, one a line; a fieldless box "-" and its reason.
constexpr char kFieldless = '-';

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

EntryBinding BindFields(std::initializer_list<EntryField> fields) {
  EntryBinding binding;
  bool known = fields.size() > 0;
  for (const EntryField& field : fields) {
    const auto found = std::find_if(field.fields.begin(), field.fields.end(),
                                    [&](const rt::FieldDesc& desc) { return desc.name == field.name; });
    // A memo takes any length; a missing or number field is no place for a typed text.
    int width = -1;
    if (found != field.fields.end() && found->type == rt::FieldType::Text) width = found->length;
    if (found != field.fields.end() && found->type == rt::FieldType::Memo) width = 0;
    known = known && width >= 0;
    if (width > 0 && (binding.bytes == 0 || width < binding.bytes)) binding.bytes = width;
    if (!binding.text.empty()) binding.text += '\n';
    binding.text += std::string(field.table) + '\t' + std::string(field.name) + '\t' + std::to_string(width);
  }
  if (!known) binding.bytes = 0;
  return binding;
}

EntryBinding Fieldless(std::string_view why) { return {0, kFieldless + std::string(why)}; }

ReadBinding ReadEntryBinding(std::string_view text) {
  ReadBinding read;
  if (text.empty()) return read;
  if (text.front() == kFieldless) {
    read.fieldless = std::string(text.substr(1));
    read.valid = !read.fieldless.empty();
    return read;
  }
  for (std::string_view line : Split(text, '\n')) {
    const std::vector<std::string_view> parts = Split(line, '\t');
    if (parts.size() != 3) return ReadBinding{};
    ReadBinding::Field field{std::string(parts[0]), std::string(parts[1]), 0};
    std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), field.width);
    read.fields.push_back(std::move(field));
  }
  read.valid = true;
  return read;
}

}  // namespace tarvin
