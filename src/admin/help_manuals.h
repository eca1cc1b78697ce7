#pragma once
// The manuals, as HTML pages below the program folder: 软件说明\<manual>\<topic>.htm, and
// index.htm for a request without a topic. A shipped short manual is there from the start; the
// help download replaces the whole 软件说明 folder from the maker's package.
#include <string>
#include <string_view>

namespace tarvin {

// The manuals the program asks for (a .hlp and a .chm of one name were one manual).
inline constexpr std::string_view kManuals[] = {"Tarvin软件说明书", "仓库说明", "物流说明", "综合说明",
                                                "提成说明"};
inline constexpr std::string_view kMainManual = "Tarvin软件说明书";

// A page that is there but that no program opens: a download would bring the same page again.
inline constexpr std::string_view kManualNotOpenedText =
    "说明书已在本机，但无法打开：请安装网页浏览器（xdg-open）后再试";

// The page's path below the program folder; empty for an unknown manual or a topic that is not
// letters and digits only (an empty topic gives the index).
std::string ManualPagePath(std::string_view manual, std::string_view topic);

// Replaces the program folder's 软件说明 with the one in the downloaded package, all or nothing:
// the package is unpacked into a staging folder below update, every entry must lie below
// 软件说明/ and be a page, a style sheet or a picture (htm, html, css, png, jpg, jpeg, gif, bmp),
// then the folders are swapped by renaming. On any failure the manuals stay as they were; the
// reason (GBK) goes to `error`.
bool InstallHelpPackage(std::string_view program_folder, std::string_view package,
                        std::string* error = nullptr);

}  // namespace tarvin
