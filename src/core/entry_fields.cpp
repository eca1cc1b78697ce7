/*
 * Turns references to table field lists into declarations carrying width, separators and onward
 * places, and tests a text against them. Each reference is looked up by name in its list; the
 * field found gives its own limits, and its flows are merged in after it. Flows are merged one
 * level deep, so a field's flows must already hold the later places, as those built by GoesTo do.
 * EntryTextFault reads only the finished declaration, not the lists.
 */
#include "core/entry_fields.h"

#include <algorithm>

#include "core/composed_text.h"
#include "core/text_limits.h"

namespace tarvin {

namespace {

// The field as its list declares it, and the list's own field description (null when it has none).
rt::DeclaredField DeclaredFieldOf(const EntryField& field, const rt::FieldDesc** desc) {
  const auto found = std::find_if(field.fields.begin(), field.fields.end(),
                                  [&](const rt::FieldDesc& d) { return d.name == field.name; });
  // A memo takes any length; a missing or number field is no place for a typed text.
  rt::DeclaredField declared{std::string(field.table), std::string(field.name), -1, {}};
  *desc = found != field.fields.end() ? &*found : nullptr;
  // With no match `found` is the end iterator, so this return must come before the reads below;
  // the place keeps width -1 and no separators.
  if (*desc == nullptr) return declared;
  if (found->type == rt::FieldType::Text) declared.width = found->length;
  if (found->type == rt::FieldType::Memo) declared.width = 0;
  declared.separators = found->separators;
  declared.key_name = found->key_name;
  return declared;
}

}  // namespace

rt::FieldDeclaration BindFields(std::initializer_list<EntryField> fields) {
  rt::FieldDeclaration declaration;
  for (const EntryField& field : fields) {
    const rt::FieldDesc* desc = nullptr;
    declaration.fields.push_back(DeclaredFieldOf(field, &desc));
    if (desc != nullptr) rt::AddPlaces(declaration.flows, desc->flows);
  }
  return declaration;
}

rt::FieldDeclaration Fieldless(std::string_view why) { return {{}, std::string(why)}; }

rt::FieldDeclaration FieldlessGoingTo(std::string_view why, std::string_view label,
                                      std::vector<rt::DeclaredField> flows) {
  return {{}, std::string(why), std::move(flows), std::string(label)};
}

std::vector<rt::DeclaredField> GoesTo(const EntryField& place) {
  const rt::FieldDesc* desc = nullptr;
  std::vector<rt::DeclaredField> places = {DeclaredFieldOf(place, &desc)};
  if (desc != nullptr) rt::AddPlaces(places, desc->flows);
  return places;
}

std::vector<rt::DeclaredField> ComposedPlace(std::string_view name, std::string_view separators,
                                             const std::vector<rt::DeclaredField>& stored_in) {
  // Width 0 sets no limit of its own, as for a memo; a limit can come only from `stored_in`.
  std::vector<rt::DeclaredField> places = {{{}, std::string(name), 0, std::string(separators)}};
  rt::AddPlaces(places, stored_in);
  return places;
}

std::vector<rt::DeclaredField> Flows(std::initializer_list<std::vector<rt::DeclaredField>> places) {
  std::vector<rt::DeclaredField> all;
  for (const std::vector<rt::DeclaredField>& list : places) rt::AddPlaces(all, list);
  return all;
}

std::string EntryTextFault(const rt::FieldDeclaration& declaration, std::string_view text) {
  const std::string label = declaration.Label();
  // Length is tested first, so a text both too long and holding a separator is refused for its
  // length. A limit of 0 or -1 skips this test, yet separators are still checked.
  if (const int narrowest = declaration.Limit(); narrowest > 0)
    if (const std::optional<TextLimit> limit = TooLong(label, text, narrowest)) return TooLongMessage(*limit);
  if (const std::string held = rt::SeparatorHeld(text, declaration.Separators()); !held.empty())
    return label + SeparatorRefusal(text, held);
  return {};
}

}  // namespace tarvin
