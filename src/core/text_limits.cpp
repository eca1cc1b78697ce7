/*
 * Compares texts with the widths of the fields they go into and reports the first that is too
 * long, as a label and a width that TooLongMessage turns into the sentence shown. FirstTooLong
 * takes the widths from a table's field list, TooLong from its caller. Lengths are byte counts, so
 * a two-byte character uses up two.
 */
#include "core/text_limits.h"

namespace tarvin {

namespace {

std::string LabelOf(std::string_view field) {
  if (field == "单位编号" || field == "区域编号") return "编号";
  if (field == "单位名称" || field == "区域名称") return "名称";
  return std::string(field);
}

}  // namespace

std::string TooLongMessage(const TextLimit& limit) {
  return limit.label + "不能超过" + std::to_string(limit.bytes) + "个字节，请修改";
}

int TextFieldWidth(const std::vector<rt::FieldDesc>& fields, std::string_view name) {
  for (const rt::FieldDesc& field : fields)
    if (field.name == name) return field.type == rt::FieldType::Text ? field.length : 0;
  return 0;
}

std::optional<TextLimit> TooLong(std::string_view label, std::string_view text, int bytes) {
  // A negative width switches the check off. A width of 0 lets only an empty text pass, unlike the
  // 0 of TextFieldWidth, which means no limit.
  if (bytes < 0 || text.size() <= static_cast<std::size_t>(bytes)) return std::nullopt;
  return TextLimit{std::string(label), bytes};
}

std::optional<TextLimit> FirstTooLong(const std::vector<rt::FieldDesc>& fields,
                                      const std::vector<LimitedText>& texts) {
  for (const LimitedText& text : texts) {
    // A field number of 0 or past the list is skipped without a check.
    if (text.field < 1 || static_cast<std::size_t>(text.field) > fields.size()) continue;
    const rt::FieldDesc& field = fields[static_cast<std::size_t>(text.field - 1)];
    if (field.type != rt::FieldType::Text) continue;
    if (text.text.size() > static_cast<std::size_t>(field.length)) {
      return TextLimit{text.label.empty() ? LabelOf(field.name) : std::string(text.label), field.length};
    }
  }
  return std::nullopt;
}

std::optional<TextLimit> FirstTooLong(const std::vector<rt::FieldDesc>& fields,
                                      std::initializer_list<LimitedText> texts) {
  return FirstTooLong(fields, std::vector<LimitedText>(texts));
}

}  // namespace tarvin
