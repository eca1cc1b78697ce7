#pragma once
// Plain text out of RichEdit RTF. Detail texts of goods once held RTF, which nothing here can
// show; a stored item that starts "{\rtf" is shown as its plain text and written back plain.
#include <string>
#include <string_view>

namespace rt {

// True when the text is RTF (starts "{\rtf", blanks before it allowed).
bool IsRtfText(std::string_view text);

// The text of an RTF document as GBK with "\r\n" line breaks: control words are dropped, the
// font table, colour table, style sheet, information and "\*" groups are skipped, \'hh is a GBK
// byte, \uN a code point (its \ucN fallback characters skipped), \par and \line break the line,
// \tab is a tab, \\ \{ \} are literal. A text that is not RTF comes back as it is. Never fails:
// an unclosed group ends with the text.
std::string RtfToText(std::string_view text);

}  // namespace rt
