#pragma once
// The picture behind a window that follows the shell's: the shell keeps the number of the picture
// it shows (1 to 5) under skin\bl.ini [底图路径] 记录, and such a window shows the next one.
#include <string>
#include <string_view>

namespace tarvin {

// program folder\skin\bk\<n>.jpg with n the number after the record (NumberAfter: the record
// read as a whole number, 2 when there is none, below 1 as none numbered yet), 6 becoming 1. Empty
// when the record leaves no whole number after it (a hand-edited file at the largest or beyond):
// the window then shows no picture, as for a record naming no file.
std::string NextSkinPicturePath(std::string_view program_folder);

}  // namespace tarvin
