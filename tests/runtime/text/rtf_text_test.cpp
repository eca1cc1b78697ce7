#include "runtime/text/rtf_text.h"

#include <gtest/gtest.h>

namespace {

// What RichEdit stored for a Chinese detail text: a font table naming 宋体, a colour table, a
// generator group, then 红色纯棉, a line break, "cotton" in bold and a closing \par.
constexpr char kRichEditText[] =
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 "
    "\\'cb\\'ce\\'cc\\'e5;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Msftedit "
    "5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 "
    "\\'ba\\'ec\\'c9\\'ab\\'b4\\'bf\\'c3\\'de\\par\r\n"
    "\\cf1\\b cotton\\b0\\par\r\n}\r\n";

TEST(RtfText, ReadsTheWordsOfARichEditDetailText) {
  EXPECT_TRUE(rt::IsRtfText(kRichEditText));
  EXPECT_EQ(rt::RtfToText(kRichEditText), "红色纯棉\r\ncotton");
}

TEST(RtfText, ReadsEscapesCodePointsAndSkipsTheirFallbacks) {
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
      {"{\\rtf1\\uc2 \\u26825\\'c3\\'de!}", "棉!"},  // \u then its two fallback bytes
      {"{\\rtf1\\uc1 \\u26825?}", "棉"},
      {"{\\rtf1\\uc0 \\u26825 x}", "棉x"},  // no fallback
      {"{\\rtf1 one\\line two\\tab three}", "one\r\ntwo\tthree"},
      {"{\\rtf1 {\\*\\unknown hidden}shown}", "shown"},
      {"{\\rtf1 {\\b bold}{\\i\\'ba\\'ec}", "bold红"},  // unclosed group ends with the text
      {"{\\rtf1 \\u-255?}", "！"},                      // a negative code point is N + 65536
      {"{\\rtf1 bad\\'zz}", "badzz"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::RtfToText(c.rtf), c.text) << c.rtf;
}

TEST(RtfText, LeavesPlainTextAsItIs) {
  EXPECT_FALSE(rt::IsRtfText("纯棉\r\n{\\rtf1"));
  EXPECT_EQ(rt::RtfToText("纯棉\r\n第二行"), "纯棉\r\n第二行");
  EXPECT_EQ(rt::RtfToText(""), "");
  EXPECT_TRUE(rt::IsRtfText("  {\\rtf1 x}"));
}

}  // namespace
