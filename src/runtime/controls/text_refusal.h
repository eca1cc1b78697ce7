#pragma once
// The refusal of text_entry.h for entries that keep GBK bytes and see no Qt (the UI library's
// skinned boxes): the first character GBK cannot hold (a surrogate pair being one), empty when
// none, and the one message naming it.
#include <string>
#include <string_view>

namespace rt::controls {

std::u16string FirstCharacterOutsideGbk(std::u16string_view text);
void RefuseCharacter(std::u16string_view character);

}  // namespace rt::controls
