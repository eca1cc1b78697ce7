#pragma once
// Where the text of an entry goes, as the window declares it (core/entry_fields.h makes one from
// the tables' field lists): each table field its text reaches, with the field's width and the
// separators of a composed field, whether it is a key name, or why it reaches none; and where the
// text goes next from there (the fields it is copied into, the composed texts it joins), as those
// fields declare it (rt::FieldDesc::flows). Every entry (edit and
// combo boxes, tree titles, grid columns and cells, the input box, the UI library's skinned boxes) carries
// its declaration as this value; the gate refuses the separators as they are typed, and checks over whole
// windows read it back beside the entry's limit. Header only, Qt-free: the shared core makes declarations
// without the controls, and the controls, the grid and the UI library carry them.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/gbk.h"

namespace rt {

struct DeclaredField {
  std::string table;  // as the schema registry names it: "gyk\gysz"
  std::string name;
  int width = 0;  // GBK bytes of a text field, 0 for a memo, -1 when the list has no such text field
  // The GBK characters that part the items of a composed field ("!&"); no item may hold one.
  std::string separators;
  // A name that finds, joins or books a record (a party's, an account's): blanks at its ends are
  // no part of it.
  bool key_name = false;
  friend bool operator==(const DeclaredField&, const DeclaredField&) = default;
};

// A typed key name as it is stored: without the blanks at its ends, ASCII " " and full-width "　"
// (GBK A1A1) alike, whole characters; a name of blanks only is empty.
inline std::string WithoutEndBlanks(std::string_view gbk) {
  std::size_t first = gbk.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < gbk.size();) {
    const std::size_t length = GbkCharLength(gbk, i);
    const std::string_view character = gbk.substr(i, length);
    if (character != " " && character != "\xA1\xA1") {
      first = std::min(first, i);
      end = i + length;
    }
    i += length;
  }
  return first < end ? std::string(gbk.substr(first, end - first)) : std::string();
}

// The GBK characters of a separator list, one string each ("!&￥" gives "!", "&", "￥").
inline std::vector<std::string> SeparatorCharacters(std::string_view separators) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < separators.size();) {
    const std::size_t length = GbkCharLength(separators, i);
    characters.emplace_back(separators.substr(i, length));
    i += length;
  }
  return characters;
}

// The first separator the GBK text holds, as rt::Split finds one (whole characters, never a trail
// byte); empty when none.
inline std::string SeparatorHeld(std::string_view text, std::string_view separators) {
  const std::vector<std::string> characters = SeparatorCharacters(separators);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = GbkCharLength(text, i);
    const std::string_view character = text.substr(i, length);
    if (std::find(characters.begin(), characters.end(), character) != characters.end())
      return std::string(character);
    i += length;
  }
  return {};
}

// Each place of `places` not in `into` yet, in order.
inline void AddPlaces(std::vector<DeclaredField>& into, const std::vector<DeclaredField>& places) {
  for (const DeclaredField& place : places)
    if (std::find(into.begin(), into.end(), place) == into.end()) into.push_back(place);
}

struct FieldDeclaration {
  std::vector<DeclaredField> fields;
  std::string fieldless;  // why the entry's text reaches no field, for an entry without fields
  // Where the text goes next from its fields, each place once: it must fit each and hold none of
  // their separators, as it must its own fields. An entry that reaches no field as typed (an INI
  // setting the program composes into a stored text) may still declare where it goes.
  std::vector<DeclaredField> flows;
  // What the entry's refusals call it; without one, its first field's name.
  std::string label;

  // Declared at all: fields, or a reason for none.
  bool Declared() const { return !fields.empty() || !fieldless.empty(); }
  // The narrowest text field in GBK bytes, among the fields and where they go; 0 for none (memos
  // only, fieldless, or a field that is no text field of its list).
  int Limit() const {
    int narrowest = 0;
    for (const std::vector<DeclaredField>* list : {&fields, &flows}) {
      for (const DeclaredField& field : *list) {
        if (field.width < 0) return 0;
        if (field.width > 0 && (narrowest == 0 || field.width < narrowest)) narrowest = field.width;
      }
    }
    return narrowest;
  }
  std::string Label() const {
    if (!label.empty() || fields.empty()) return label;
    return fields.front().name;
  }
  // A key name reaches at least one of its fields: what a person types is read without blanks at
  // its ends (Typed).
  bool KeyName() const {
    return std::any_of(fields.begin(), fields.end(),
                       [](const DeclaredField& field) { return field.key_name; });
  }
  // What a window stores of a text a person typed into the entry.
  std::string Typed(std::string_view gbk) const {
    return KeyName() ? WithoutEndBlanks(gbk) : std::string(gbk);
  }
  // Every separator of every field and of every place it goes, each character once.
  std::string Separators() const {
    std::string all;
    for (const std::vector<DeclaredField>* list : {&fields, &flows})
      for (const DeclaredField& field : *list)
        for (const std::string& character : SeparatorCharacters(field.separators))
          if (SeparatorHeld(all, character).empty()) all += character;
    return all;
  }
  friend bool operator==(const FieldDeclaration&, const FieldDeclaration&) = default;
};

}  // namespace rt
