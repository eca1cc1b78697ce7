#pragma once
// The refusals of text_entry.h for entries that keep GBK bytes and see no Qt (the UI library's
// skinned boxes): the one message naming a character GBK cannot hold (rt::FirstCharacterOutsideGbk
// finds it), and the one naming a separator of a composed field (GBK) and the entry's field.
#include <string>
#include <string_view>

namespace rt::controls {

void RefuseCharacter(std::u16string_view character);
void RefuseSeparator(std::string_view character, std::string_view label = {});

}  // namespace rt::controls
