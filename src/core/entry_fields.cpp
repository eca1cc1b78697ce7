#include "core/entry_fields.h"

#include <algorithm>

namespace tarvin {

rt::FieldDeclaration BindFields(std::initializer_list<EntryField> fields) {
  rt::FieldDeclaration declaration;
  for (const EntryField& field : fields) {
    const auto found = std::find_if(field.fields.begin(), field.fields.end(),
                                    [&](const rt::FieldDesc& desc) { return desc.name == field.name; });
    // A memo takes any length; a missing or number field is no place for a typed text.
    rt::DeclaredField declared{std::string(field.table), std::string(field.name), -1, {}};
    if (found != field.fields.end() && found->type == rt::FieldType::Text) declared.width = found->length;
    if (found != field.fields.end() && found->type == rt::FieldType::Memo) declared.width = 0;
    if (found != field.fields.end()) {
      declared.separators = found->separators;
      declared.key_name = found->key_name;
    }
    declaration.fields.push_back(std::move(declared));
  }
  return declaration;
}

rt::FieldDeclaration Fieldless(std::string_view why) { return {{}, std::string(why)}; }

}  // namespace tarvin
