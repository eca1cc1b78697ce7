/*
 * Tests the edit box from its text arithmetic up to its behaviour in real windows with focus,
 * clipboard, input method and timers. The strings are GBK bytes, so lengths and limits count bytes
 * while caret positions count characters, and many cases probe the gap between the two. The
 * fixture makes a box, gives it the focus by a click and then sends keys, text or mouse input,
 * running the pending events before it looks at the content, caret and pixels. The composition
 * holds the picture without the caret, so caret checks read the screen instead. Tests that loop
 * over cases remove their box before the next one takes its place.
 */
#include "ui/elements/ui_edit_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "element_test_support.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/core/ui_button.h"

namespace {

using namespace tarvin::ui;
using rt::test::MouseAction;
using ui_test::TestWindow;

using ui_test::kWhite;
// The box sits at (10, 10), 200 x 24; its text area starts at x 12.
constexpr int kBoxX = 10, kBoxY = 10, kBoxW = 200, kBoxH = 24;
constexpr int kMiddleY = kBoxY + kBoxH / 2;

// Character positions count from 0 and byte positions from 1, which leaves 0 free to mean "no such
// character". In the sample text, character 2 is "b", behind one single byte and one pair, so its
// byte position is 4.
TEST(EditText, PositionsCountTwoByteCharactersAsOne) {
  const std::string text = "a中b文c";  // bytes: a, 2, b, 2, c
  EXPECT_EQ(CountDoubleByteChars(text), 2);
  struct Case {
    int k, byte;
  } positions[] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 7}, {5, 0}, {9, 0}};
  for (const Case& c : positions) EXPECT_EQ(BytePositionOfChar(text, c.k), c.byte) << c.k;
  EXPECT_EQ(BytePositionOfChar("", 0), 0);

  struct Span {
    int a, b;
    std::string bytes;
    int first, end;
  } spans[] = {{1, 3, "中b", 2, 5}, {3, 1, "中b", 2, 5}, {0, 5, text, 1, 8}, {4, 5, "c", 7, 8}};
  // The two positions may come in either order. Between 1 and 3 lie "中" and "b", three bytes from
  // byte 2 on, and end is one past the last of them: 2 + 3 = 5.
  for (const Span& s : spans) {
    const TextSpan span = TextBetweenPositions(text, s.a, s.b);
    EXPECT_EQ(span.bytes, s.bytes) << s.a << "," << s.b;
    EXPECT_EQ(span.first, s.first) << s.a << "," << s.b;
    EXPECT_EQ(span.end, s.end) << s.a << "," << s.b;
  }
  EXPECT_EQ(TextBetweenPositions(text, 2, 2).bytes, "");
}

// Gives the tests one window with a button beside the place of the box, and helpers that send
// input and then run the pending events. Focus matters throughout: keys and text are sent to the
// window, and the box receives them because a click has made it the focused element.
class EditBoxTest : public ui_test::ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    window = std::make_unique<ui_test::HostedWindow>(ui, 240, 60, kWhite);
    // Right of the box: a click there moves the focus away from it.
    focus_taker = std::make_unique<UiButton>(ui);
    // The button covers x 212 to 236 at the same height as the box, so Click(220) hits it and
    // takes the focus away.
    focus_taker->Create(window->hwnd(), "", kBoxX + kBoxW + 2, kBoxY, 24, kBoxH);
  }
  void TearDown() override {
    // Releases both modifier keys, so that a state left over from one test cannot turn the next
    // test's plain keys into selections or shortcuts.
    rt::SetKeyStateForTest(rt::VK_SHIFT, false);
    rt::SetKeyStateForTest(rt::VK_CONTROL, false);
  }
  // A box with the focus, given by a click into it.
  void MakeBox(UiEditBox& box, const std::string& text, const UiEditBoxOptions& options = {},
               int width = kBoxW) {
    box.Create(window->hwnd(), text, kBoxX, kBoxY, width, kBoxH, options);
    // Three pixels inside the right edge is beyond a short text, so the caret starts behind the
    // last character. With the default width the click is at x 207.
    Click(kBoxX + width - 3);
  }
  void Click(int x) {
    rt::test::Mouse(window->hwnd(), MouseAction::kClick, x, kMiddleY);
    rt::test::ProcessPendingEvents();
  }
  void Key(rt::UINT vk, rt::UINT keys = 0) {
    rt::test::KeyPress(window->hwnd(), vk, keys);
    rt::test::ProcessPendingEvents();
  }
  void Type(const std::string& gbk) {
    rt::test::TypeText(window->hwnd(), gbk);
    rt::test::ProcessPendingEvents();
  }
  // Where a character boundary lies on the window, found by placing the caret there.
  float BoundaryX(UiEditBox& box, int k) {
    const std::int32_t i = window->index();
    // Bytes less the number of two-byte characters gives the number of characters: "ab中" has 4 - 1
    // = 3.
    const int n = static_cast<int>(box.Content().size()) - CountDoubleByteChars(box.Content());
    // The boundary at the text's end has no character behind it, so it is reached from the
    // character in front. Either way the caret really moves, so call this before a test sets up
    // the caret position it needs.
    if (k == n)
      box.PlaceCaretAfter(i, k);
    else
      box.PlaceCaretBefore(i, k);
    return box.caret_x();
  }

  // Members are destroyed in reverse order, so the button goes before the window.
  std::unique_ptr<ui_test::HostedWindow> window;
  std::unique_ptr<UiButton> focus_taker;
};

TEST_F(EditBoxTest, TypedCharactersAreInsertedAtTheCaretAndTwoBytesMakeOneCharacter) {
  UiEditBox box(ui);
  MakeBox(box, "");
  EXPECT_EQ(window->host.focus_index, IndexOf(*window, box));
  Type("ab");
  rt::test::CommitInputMethodText(window->hwnd(), "中");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.Content(), "ab中");
  EXPECT_EQ(box.caret(), 3);

  // The first byte of a two-byte character waits for the second.
  const std::string wen = "文";
  // The cast matters because a plain char may be signed: a byte above 0x7F would then be
  // sign-extended and arrive as a huge wparam.
  Send(*window, box, rt::WM_CHAR, static_cast<unsigned char>(wen[0]), 1);
  EXPECT_EQ(box.Content(), "ab中");
  Send(*window, box, rt::WM_CHAR, static_cast<unsigned char>(wen[1]), 1);
  EXPECT_EQ(box.Content(), "ab中文");
  EXPECT_EQ(box.caret(), 4);

  Key(rt::VK_LEFT);
  Key(rt::VK_LEFT);
  EXPECT_EQ(box.caret(), 2) << "Left steps over a two-byte character in one press";
  Type("x");
  EXPECT_EQ(box.Content(), "abx中文");
  // The caret stands at 3, behind the "x". Right takes it past "中" to 4, and Backspace then
  // removes that character and leaves it at 3 again.
  Key(rt::VK_RIGHT);
  Key(rt::VK_BACK);
  EXPECT_EQ(box.Content(), "abx文") << "Backspace removes both bytes";
  EXPECT_EQ(box.caret(), 3);
  // The caret is behind the "x", so that is the character that goes, not the "文" after it.
  Key(rt::VK_DELETE);
  EXPECT_EQ(box.Content(), "ab文") << "Delete acts on the character before the caret";
  Key(rt::VK_HOME);
  Key(rt::VK_BACK);
  EXPECT_EQ(box.Content(), "ab文") << "Backspace at the start changes nothing";
  Key(rt::VK_END);
  EXPECT_EQ(box.caret(), 3);
  EXPECT_EQ(box.anchor(), 3);
}

TEST_F(EditBoxTest, CharactersWhoseSecondByteIsBelow0x80ArriveWholeByEveryPath) {
  // 說 is D5 66 and 時 95 72: their second bytes are also the letters "f" and "r".
  enum Path { kTyped, kComposed, kPasted };
  struct Case {
    std::int32_t mode;
    Path path;
  } cases[] = {{kEditNormal, kTyped},   {kEditNormal, kComposed},   {kEditNormal, kPasted},
               {kEditPassword, kTyped}, {kEditPassword, kComposed}, {kEditPassword, kPasted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " path " << c.path);
    UiEditBox box(ui);
    MakeBox(box, "", {.input_mode = c.mode});
    if (c.path == kTyped) {
      // Sends one byte per message, as the window would. The second byte of 說 looks like a typed
      // "f", and the box can tell the two apart only by remembering that a lead byte came just
      // before.
      for (unsigned char byte : std::string("說a時")) Send(*window, box, rt::WM_CHAR, byte, 1);
    } else if (c.path == kComposed) {
      rt::test::CommitInputMethodText(window->hwnd(), "說a時");
      rt::test::ProcessPendingEvents();
    } else {
      rt::SetClipboardText("說a時");
      // 0x56 is the virtual key of the letter V; letter keys have the code of their capital
      // letter. The same holds for 0x41, 0x43 and 0x58 in the tests below: A, C and X.
      Key(0x56, rt::MK_CONTROL);
    }
    EXPECT_EQ(box.Content(), "說a時");
    EXPECT_EQ(box.caret(), 3);
    Key(rt::VK_BACK);
    EXPECT_EQ(box.Content(), "說a") << "Backspace removes the whole character";
    // A lead byte still held from the text before would join with this "b" into one character, and
    // the content would not end in a plain "b".
    Type("b");
    EXPECT_EQ(box.Content(), "說ab") << "nothing is left waiting for a second byte";
    box.Remove();
  }
}

TEST_F(EditBoxTest, ShiftKeysSelectAndTheClipboardCopiesCutsAndPastes) {
  UiEditBox box(ui);
  MakeBox(box, "hello");
  Key(rt::VK_HOME);
  Key(rt::VK_RIGHT, rt::MK_SHIFT);
  Key(rt::VK_RIGHT, rt::MK_SHIFT);
  EXPECT_EQ(box.SelectedText(), "he");
  EXPECT_EQ(box.anchor(), 0);
  EXPECT_EQ(box.caret(), 2);
  // Empties the clipboard, so that the "he" found after the copy cannot be an earlier content.
  rt::SetClipboardText("");
  Key(0x43, rt::MK_CONTROL);
  EXPECT_EQ(rt::GetClipboardText(), "he");
  // Shift+Left moves the caret from 2 back to 1 while the anchor stays at 0, so the selection
  // shrinks. Shift+Right then restores "he" for the cut.
  Key(rt::VK_LEFT, rt::MK_SHIFT);
  EXPECT_EQ(box.SelectedText(), "h");
  Key(rt::VK_RIGHT, rt::MK_SHIFT);
  Key(0x58, rt::MK_CONTROL);
  EXPECT_EQ(box.Content(), "llo");
  EXPECT_EQ(rt::GetClipboardText(), "he");
  EXPECT_EQ(box.caret(), 0);
  Key(rt::VK_END, rt::MK_SHIFT);
  EXPECT_EQ(box.SelectedText(), "llo");
  // Drops the selection first. Otherwise the paste would replace "llo" instead of adding to it.
  Key(rt::VK_END);
  rt::SetClipboardText("中\r\n\t!");
  Key(0x56, rt::MK_CONTROL);
  EXPECT_EQ(box.Content(), "llo中") << "a one-line box takes the first line";
  Key(rt::VK_HOME, rt::MK_SHIFT);
  EXPECT_EQ(box.SelectedText(), "llo中");
  rt::SetClipboardText("\x01!\t?");
  Key(rt::VK_END);
  Key(0x56, rt::MK_CONTROL);
  EXPECT_EQ(box.Content(), "llo中!") << "control characters are dropped, a tab ends the first cell";

  Key(0x41, rt::MK_CONTROL);
  EXPECT_EQ(box.SelectedText(), "llo中!");
  Type("z");
  EXPECT_EQ(box.Content(), "z") << "typing replaces the selection";
  EXPECT_EQ(box.caret(), 1);
}

TEST_F(EditBoxTest, InputModesFilterWhatArrives) {
  struct Case {
    std::int32_t mode;
    // The pasted text of the normal mode is written as two literals because a hex escape takes in
    // the hex digits that follow: "\x01b" would be the single byte 0x1B.
    std::string start, typed, pasted, expected;
  } cases[] = {
      {kEditDigits, "", "1a2", "", "12"},
      {kEditDecimal, "", "", "1.2x", "1.2"},
      {kEditNormal, "", "a ~",
       "中\x01"
       "b",
       "a ~中b"},
      {kEditReadOnly, "keep", "ab", "cd", "keep"},
  };
  for (const Case& c : cases) {
    UiEditBox box(ui);
    MakeBox(box, c.start, {.input_mode = c.mode});
    Type(c.typed);
    // Also runs for the empty string, so that a case without a paste does not insert what the case
    // before left on the clipboard.
    rt::SetClipboardText(c.pasted);
    Key(0x56, rt::MK_CONTROL);
    EXPECT_EQ(box.Content(), c.expected) << c.mode;
    box.Remove();
  }

  UiEditBox read_only(ui);
  MakeBox(read_only, "keep", {.input_mode = kEditReadOnly});
  Key(rt::VK_BACK);
  Key(rt::VK_DELETE);
  Key(0x41, rt::MK_CONTROL);
  Key(0x58, rt::MK_CONTROL);
  EXPECT_EQ(read_only.Content(), "keep");
  Key(0x43, rt::MK_CONTROL);
  // The last case above left "cd" on the clipboard, so "keep" must have come from this box.
  EXPECT_EQ(rt::GetClipboardText(), "keep") << "a read-only box still copies";
}

TEST_F(EditBoxTest, APasswordBoxDrawsMasksButKeepsAndHidesTheRealText) {
  UiEditBox password(ui), plain(ui);
  password.Create(window->hwnd(), "ab中", kBoxX, kBoxY, 100, kBoxH,
                  {.input_mode = kEditPassword, .frame = 0});
  // The box to compare with holds four stars, as many as "ab中" has bytes. Neither box has a frame,
  // and both text areas start 2 pixels in, at x 12 and x 122, so that equal columns can be
  // compared.
  plain.Create(window->hwnd(), "****", 120, kBoxY, 100, kBoxH, {.frame = 0});
  EXPECT_EQ(password.Content(), "ab中");
  // Over the narrower of the two measured widths the masks look as a plain box of masks does.
  const int width = static_cast<int>(std::min(password.text_bounds().width, plain.text_bounds().width)) - 1;
  // Guards the loops below: with a width near 0 they would compare next to nothing and still pass.
  ASSERT_GT(width, 10);
  // Counts dark pixels because two blank boxes would also be equal.
  int ink = 0;
  for (int x = 0; x < width; ++x) {
    for (int y = kBoxY + 2; y < kBoxY + kBoxH - 2; ++y) {
      ASSERT_EQ(window->Composition(kBoxX + 2 + x, y), window->Composition(122 + x, y)) << x << "," << y;
      if (((window->Composition(122 + x, y) >> 8) & 0xFF) < 0x80) ++ink;
    }
  }
  EXPECT_GT(ink, 4) << "the masks are drawn";

  Click(kBoxX + 50);
  Key(0x41, rt::MK_CONTROL);
  EXPECT_EQ(password.SelectedText(), "ab中");
  // Puts a known text on the clipboard. It must survive both the copy and the cut, which shows
  // that neither wrote the password there.
  rt::SetClipboardText("before");
  Key(0x43, rt::MK_CONTROL);
  Key(0x58, rt::MK_CONTROL);
  EXPECT_EQ(rt::GetClipboardText(), "before");
  EXPECT_EQ(password.Content(), "ab中");
}

TEST_F(EditBoxTest, MasksWiderThanTheRealTextAreAllDrawn) {
  // "iiii" is far narrower than its four masks; the last masks must not be cut off.
  UiEditBox password(ui), plain(ui);
  password.Create(window->hwnd(), "iiii", kBoxX, kBoxY, 100, kBoxH,
                  {.input_mode = kEditPassword, .frame = 0});
  plain.Create(window->hwnd(), "****", 120, kBoxY, 100, kBoxH, {.frame = 0});
  // Makes sure the case is a real one: the measured real text must be at least 4 pixels narrower
  // than the masks. Drawing that stopped at the real text's width would then lose part of the last
  // mask, and the comparison below would find it.
  ASSERT_LT(password.text_bounds().width + 4, plain.text_bounds().width);
  const int width = static_cast<int>(plain.text_bounds().width);
  for (int x = 0; x < width; ++x) {
    for (int y = kBoxY + 2; y < kBoxY + kBoxH - 2; ++y) {
      ASSERT_EQ(window->Composition(kBoxX + 2 + x, y), window->Composition(122 + x, y)) << x << "," << y;
    }
  }
}

TEST_F(EditBoxTest, AFullBoxRefusesWhatIsTypedAndKeepsItsTextAndCaret) {
  UiEditBox box(ui);
  MakeBox(box, "abcd");
  box.MaxLength(4);
  Key(rt::VK_HOME);
  Key(rt::VK_RIGHT);
  Type("x");
  EXPECT_EQ(box.Content(), "abcd") << "a typed character never pushes out the end";
  EXPECT_EQ(box.caret(), 1);
  box.MaxLength(3);
  // Content with an argument sets the text and returns what was kept, so the limit applies to text
  // set by the program as well as to typed text.
  EXPECT_EQ(box.Content("123456"), "123");
}

TEST_F(EditBoxTest, APasteKeepsTheWholeCharactersThatFit) {
  const struct {
    const char* start;
    bool select_all;
    const char* pasted;
    const char* kept;
  } cases[] = {
      {"ab", false, "中文x", "ab中"},     // 文 has one byte of room: the paste stops there
      {"ab", false, "xyz", "abxyz"},      // exactly full
      {"abcde", false, "x", "abcde"},     // full already
      {"abcde", true, "中文字", "中文"},  // the selection it replaces makes room
  };
  for (const auto& c : cases) {
    UiEditBox box(ui);
    MakeBox(box, c.start);
    // The limit counts bytes. In the first case "ab" and "中" make 4, and "文" would make 6, so the
    // paste ends there. The "x" behind it would have fitted as the fifth byte but is not taken:
    // what is kept is the unbroken start of the pasted text.
    box.MaxLength(5);
    Key(rt::VK_END);
    // The caret key comes first because pressing End after Ctrl+A would drop the selection again.
    if (c.select_all) Key(0x41, rt::MK_CONTROL);
    rt::SetClipboardText(c.pasted);
    Key(0x56, rt::MK_CONTROL);
    EXPECT_EQ(box.Content(), c.kept) << c.start << " + " << c.pasted;
    box.Remove();
  }
}

// 䶮 (U+4DAE), a character of real names GBK has no form for: taken, it would read "?".
TEST_F(EditBoxTest, ACharacterGbkCannotHoldIsRefusedWithOneMessageAndTheTextStays) {
  // Spelled as UTF-8 bytes, since the GBK strings used elsewhere in these tests cannot hold the
  // character.
  const std::string yan = "\xE4\xB6\xAE";  // UTF-8
  const std::string refusal = "\xE2\x80\x9C" + yan +
                              "\xE2\x80\x9D\xE6\x97\xA0\xE6\xB3\x95\xE4\xBF\x9D\xE5\xAD\x98"
                              "\xEF\xBC\x8C\xE8\xAF\xB7\xE6\x8D\xA2\xE7\x94\xA8\xE5\x85\xB6\xE4\xBB\x96"
                              "\xE5\xAD\x97\xE7\xAC\xA6";  // “䶮”无法保存，请换用其他字符
  enum class Way { kTyped, kInputMethod, kPasted };
  const struct {
    Way way;
    std::int32_t mode;
    const char* expected;  // GBK
    int messages;
  } cases[] = {
      {Way::kTyped, kEditNormal, "王a", 1},  // one key press per character: "a" went in first
      {Way::kInputMethod, kEditNormal, "王", 1}, {Way::kPasted, kEditNormal, "王", 1},
      {Way::kTyped, kEditDigits, "王", 0},  // takes no such character anyway
      {Way::kPasted, kEditReadOnly, "王", 0},
  };
  for (const auto& c : cases) {
    // The script answers the message boxes that the box opens, and whatever it reports through the
    // callback becomes a test failure.
    rt::test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
    UiEditBox box(ui);
    MakeBox(box, "王", {.input_mode = c.mode});
    Key(rt::VK_END);
    // Queues one answer for each message the case expects. The cases with 0 queue none, since
    // there the characters must be dropped without a message.
    for (int i = 0; i < c.messages; ++i) script.Answer(rt::ModalKind::kMessageLoop, 1);
    switch (c.way) {
      case Way::kTyped:
        // Types the refused character twice in a row but expects a single message for both.
        rt::test::TypeUtf8Text(window->hwnd(), "a" + yan + yan);
        break;
      case Way::kInputMethod:
        rt::test::CommitInputMethodUtf8(window->hwnd(), "b" + yan);
        // The "b" in front could be stored, yet the case expects "王" unchanged: text committed in
        // one piece is refused as a whole. The paste below follows the same rule.
        break;
      case Way::kPasted:
        rt::test::SetClipboardUtf8("b" + yan);
        Key(0x56, rt::MK_CONTROL);
        break;
    }
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(box.Content(), c.expected) << static_cast<int>(c.way) << " " << c.mode;
    std::vector<std::string> shown;
    // Compares the UTF-8 form of the message, because its GBK form could not show the character it
    // names.
    for (const rt::ModalLoop& loop : script.Seen()) shown.push_back(loop.utf8_text);
    // Builds a list of c.messages copies of the text, so a case with 0 expects an empty list.
    EXPECT_EQ(shown, std::vector<std::string>(c.messages, refusal))
        << static_cast<int>(c.way) << " " << c.mode;
    box.Remove();
  }
}

// GBK keeps "€" as the one byte 0x80, which leads no two-byte character: "€王" is three bytes, and
// no byte is left waiting for the next box. Typed, pasted or committed alike.
TEST_F(EditBoxTest, TheOneByteEuroIsACharacterOfItsOwnAndLeavesNoByteBehind) {
  const std::string euro_wang = "\xE2\x82\xAC\xE7\x8E\x8B";  // UTF-8 "€王"
  for (int way = 0; way < 3; ++way) {
    UiEditBox box(ui);
    MakeBox(box, "");
    if (way == 0) rt::test::TypeUtf8Text(window->hwnd(), euro_wang);
    if (way == 1) rt::test::CommitInputMethodUtf8(window->hwnd(), euro_wang);
    if (way == 2) {
      rt::test::SetClipboardUtf8(euro_wang);
      Key(0x56, rt::MK_CONTROL);
    }
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(box.Content(), "\x80王") << way;
    // The byte that waits for its partner is kept in the shared ui object and not in the box. A
    // leftover would therefore outlive this box and spoil the first character typed into the next
    // one, which the second half of the loop tries.
    EXPECT_EQ(ui.pending_lead_byte, 0) << way;
    Key(rt::VK_BACK);
    EXPECT_EQ(box.Content(), "\x80") << "Backspace takes the whole last character";
    box.Remove();
    UiEditBox next(ui);
    MakeBox(next, "");
    Type("a");
    EXPECT_EQ(next.Content(), "a") << way;
    next.Remove();
  }
}

// A box declared to reach a composed field refuses its separators, typed or pasted, naming them.
TEST_F(EditBoxTest, ASeparatorOfTheComposedFieldTheBoxReachesIsRefused) {
  rt::test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
  std::vector<std::string> said;
  // Expects two message boxes, one for the typed separator and one for the paste. Their texts are
  // collected and compared at the end.
  for (int i = 0; i < 2; ++i)
    script.Expect(rt::ModalKind::kMessageLoop, [&said](const rt::ModalLoop& loop) -> std::optional<int> {
      said.push_back(loop.text);
      return 1;
    });
  UiEditBox box(ui);
  MakeBox(box, "");
  // The "!&" lists the separators the box must refuse, and "表头" is the name that appears in the
  // messages.
  box.SetFieldBinding({{{"gzk\\gzjl", "表头", 0, "!&"}}, ""});
  // Typed characters arrive one by one, so the "!" alone is dropped and the names on both sides go
  // in. The paste further down is judged as one piece and adds nothing.
  Type("张三!王五");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.Content(), "张三王五");
  rt::SetClipboardText("A&B");
  Key(0x56, rt::MK_CONTROL);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.Content(), "张三王五") << "a paste holding one is refused whole";
  EXPECT_EQ(said, (std::vector<std::string>{"表头中不能有分隔符“!”", "表头中不能有分隔符“&”"}));
}

TEST_F(EditBoxTest, AMaximumLengthNeverCutsAChineseCharacterInHalf) {
  UiEditBox box(ui);
  MakeBox(box, "");
  const struct {
    int max_length;
    const char* text;
    const char* kept;
  } cases[] = {
      {3, "a中文", "a中"}, {2, "a中文", "a"}, {4, "中文字", "中文"}, {5, "中文字", "中文"}, {1, "中", ""}};
  // A character that would straddle the limit is left out entirely. "a中文" with 3 bytes keeps 1 +
  // 2, with 2 bytes just the "a"; "中文字" with 5 keeps 4 and leaves one byte unused; "中" with 1
  // leaves an empty text.
  for (const auto& c : cases) {
    box.MaxLength(c.max_length);
    EXPECT_EQ(box.Content(c.text), c.kept) << c.max_length << " " << c.text;
  }
  // Typing into a full box keeps whole characters too.
  box.MaxLength(3);
  box.Content("ab");
  Key(rt::VK_END);
  // One byte is free and the character needs two, so nothing goes in.
  rt::test::CommitInputMethodText(window->hwnd(), "中");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.Content(), "ab");
}

TEST_F(EditBoxTest, ABoxCreatedAgainShowsItsCaretWhenItGetsTheFocus) {
  // A login window closed and opened again: its password box is removed and created anew, and
  // gets the focus without a click.
  UiEditBox box(ui);
  MakeBox(box, "ab");
  ASSERT_TRUE(box.caret_blinking());
  box.Remove();
  // Clears the window's focus by hand, so that the new box is not taken for the focused element
  // when it is created.
  window->host.focus_index = 0;
  box.Create(window->hwnd(), "", kBoxX, kBoxY, kBoxW, kBoxH);
  EXPECT_FALSE(box.caret_blinking());
  window->host.focus_index = IndexOf(*window, box);
  // The focus was set without a click, so this paint is the step at which the box can find out
  // that it has the focus and start its caret.
  Send(*window, box, rt::WM_PAINT, 0, kPaintNormal);
  const int x = static_cast<int>(box.caret_x());
  const int y = static_cast<int>(box.caret_y() + box.caret_height() / 2);
  // Reads the screen, where the caret is drawn, at half its height. The box is empty, so a dark
  // pixel there is the caret and not a letter.
  EXPECT_LT((window->Screen(x, y) >> 8) & 0xFF, 0x80u) << "the caret is drawn";
  EXPECT_TRUE(window->PumpUntil([&] { return box.caret_blinking(); })) << "and blinks";
}

TEST_F(EditBoxTest, TextWiderThanTheBoxScrollsToKeepTheCaretVisible) {
  UiEditBox box(ui);
  MakeBox(box, "", {}, 60);
  const rt::RectF area = box.text_area();
  const float right = area.x + area.width;
  for (int i = 0; i < 20; ++i) {
    // Each letter widens the text, and once it is wider than the area the scroll offset has to
    // follow at once. The small tolerance allows for float rounding.
    Type("w");
    EXPECT_LE(box.caret_x(), right + 1e-3f) << i;
    EXPECT_GE(box.caret_x(), area.x) << i;
  }
  ASSERT_GT(box.text_bounds().width, area.width);
  // The offset is 0 or negative and moves the text left by the part that does not fit: a text 80
  // wide in an area 56 wide would give -24.
  EXPECT_FLOAT_EQ(box.scroll_offset(), -(box.text_bounds().width - area.width))
      << "the text's right end sits at the area's right edge";
  Key(rt::VK_HOME);
  EXPECT_EQ(box.scroll_offset(), 0);
  EXPECT_FLOAT_EQ(box.caret_x(), area.x);
  Key(rt::VK_END);
  EXPECT_FLOAT_EQ(box.scroll_offset(), -(box.text_bounds().width - area.width));

  // Deleting keeps the right end in place while the text still overflows.
  while (box.scroll_offset() < 0) {
    // The sum is where the text's right end lies within the area. When a character goes, the width
    // shrinks and the offset rises by the same amount, so the sum stays put until the offset
    // reaches 0.
    const float end_before = box.scroll_offset() + box.text_bounds().width;
    Key(rt::VK_BACK);
    if (box.scroll_offset() < 0) {
      EXPECT_NEAR(box.scroll_offset() + box.text_bounds().width, end_before, 0.01);
    }
  }
  EXPECT_LE(box.text_bounds().width, area.width + 1e-3f);
  EXPECT_EQ(box.scroll_offset(), 0);
}

TEST_F(EditBoxTest, ClicksPlaceTheCaretByCharacterHalvesAndADoubleClickSelectsAll) {
  UiEditBox box(ui);
  box.Create(window->hwnd(), "WWWW", kBoxX, kBoxY, kBoxW, kBoxH);
  // Measures the boundaries from the box itself instead of assuming letter widths, which depend on
  // the font. These calls move the caret, which does no harm here because the clicks below set it
  // anew.
  const float b1 = BoundaryX(box, 1), b2 = BoundaryX(box, 2), end = BoundaryX(box, 4);
  // A quarter of a letter's width keeps a click clearly within one half of the letter. Just after
  // b1 is the left half of the second letter, so the caret goes to 1; just before b2 is its right
  // half, so it goes to 2.
  const int quarter = static_cast<int>((b2 - b1) / 4);
  ASSERT_GT(quarter, 0);
  struct Case {
    int x;
    std::int32_t caret;
  } cases[] = {{static_cast<int>(b1) + quarter, 1},
               {static_cast<int>(b2) - quarter, 2},
               {static_cast<int>(end) + 20, 4},
               {kBoxX + 3, 0}};
  for (const Case& c : cases) {
    Click(c.x);
    EXPECT_EQ(box.caret(), c.caret) << c.x;
    EXPECT_EQ(box.anchor(), c.caret) << c.x;
    EXPECT_EQ(box.SelectedText(), "") << c.x;
  }

  // The double click hits the second letter, yet the anchor goes to 0 and the caret to the end:
  // the whole text is selected wherever the click lands in it.
  rt::test::Mouse(window->hwnd(), MouseAction::kDoubleClick, static_cast<int>(b1) + quarter, kMiddleY);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.anchor(), 0);
  EXPECT_EQ(box.caret(), 4);
  EXPECT_EQ(box.SelectedText(), "WWWW");
  EXPECT_FLOAT_EQ(box.caret_x(), end);
  Click(static_cast<int>(b2) - quarter);
  EXPECT_EQ(box.SelectedText(), "") << "a single click collapses the selection";

  // Dragging from the first boundary to past the end selects the rest.
  rt::test::Mouse(window->hwnd(), MouseAction::kPress, static_cast<int>(b1) - quarter, kMiddleY);
  rt::test::Mouse(window->hwnd(), MouseAction::kMove, static_cast<int>(end) + 10, kMiddleY);
  EXPECT_FALSE(box.caret_shown()) << "the caret hides while a selection is dragged";
  rt::test::Mouse(window->hwnd(), MouseAction::kRelease, static_cast<int>(end) + 10, kMiddleY);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.SelectedText(), "WWW");
}

TEST_F(EditBoxTest, TheSelectionIsHighlightedBehindTheText) {
  UiEditBox box(ui);
  // The text is four spaces, which draw no ink, so a changed pixel between the boundaries can only
  // come from the highlight.
  MakeBox(box, "    ", {.frame = 0});
  const float b0 = BoundaryX(box, 0), b2 = BoundaryX(box, 2);
  const int y = static_cast<int>(box.caret_y() + box.caret_height() / 2);
  // The midpoint between boundaries 0 and 2 lies inside the two spaces selected next. The same
  // point is read before and after.
  const rt::ARGB before = window->Composition(static_cast<int>((b0 + b2) / 2), y);
  Key(rt::VK_HOME);
  Key(rt::VK_RIGHT, rt::MK_SHIFT);
  Key(rt::VK_RIGHT, rt::MK_SHIFT);
  const rt::ARGB selected = window->Composition(static_cast<int>((b0 + b2) / 2), y);
  EXPECT_NE(selected, before);
  EXPECT_GT(selected & 0xFF, (selected >> 16) & 0xFF) << "blue over white";
  EXPECT_EQ(window->Composition(static_cast<int>(BoundaryX(box, 4)) - 2, y), before)
      << "the unselected spaces stay plain";
}

TEST_F(EditBoxTest, TheCaretBlinksOnTheWindowAndStopsWhenTheFocusGoes) {
  UiEditBox box(ui);
  MakeBox(box, "ab");
  ASSERT_TRUE(box.caret_blinking());
  const int x = static_cast<int>(box.caret_x());
  const int y = static_cast<int>(box.caret_y() + box.caret_height() / 2);
  // The caret stands behind "ab", where no letter is drawn, so this pixel is dark exactly while
  // the caret is showing.
  auto dark = [&] { return ((window->Screen(x, y) >> 8) & 0xFF) < 0x80; };
  std::vector<bool> seen;
  window->after_timer = [&] { seen.push_back(dark()); };
  // Waits for three ticks, which gives two neighbouring pairs to compare. The caret must change
  // its state at each tick.
  ASSERT_TRUE(window->PumpUntil([&] { return seen.size() >= 3; }));
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);

  // Focus moves away: the caret is erased and the timer stops.
  Click(kBoxX + kBoxW + 10);
  EXPECT_FALSE(box.caret_blinking());
  EXPECT_FALSE(dark());
  seen.clear();
  // Pumps for the full 1200 ms, as the condition is never true. A caret timer still running in
  // that time would add an entry to the cleared list.
  window->PumpUntil([] { return false; }, 1200);
  EXPECT_TRUE(seen.empty());
}

// An edit box that notes the window each of its timer ticks came through.
class TickNotingBox : public UiEditBox {
 public:
  using UiEditBox::UiEditBox;
  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override {
    // For WM_TIMER the wparam is the timer's id. The tick is noted before the base class handles
    // it, so the caret goes on blinking as in an ordinary edit box.
    if (message == rt::WM_TIMER) ticks.push_back({window, static_cast<std::uint32_t>(wparam)});
    return UiEditBox::HandleMessage(window, message, wparam, lparam, window_index, element_index, present);
  }
  struct Tick {
    rt::HWND window;
    std::uint32_t id;
  };
  std::vector<Tick> ticks;
};

TEST_F(EditBoxTest, ClosingAnEarlierWindowKeepsEveryElementTimerOnItsOwnElement) {
  // Three windows of one instance; the second holds an element with a running timer at the
  // index the third's box has, so a tick that followed the old indexes would reach the box.
  ui_test::HostedWindow second(ui, 240, 60, kWhite), third(ui, 240, 60, kWhite);
  ui_test::RecordingElement ticking(ui);
  ticking.Create(second.hwnd(), {10, 10, 20, 20});
  TickNotingBox box(ui);
  box.Create(third.hwnd(), "ab", kBoxX, kBoxY, kBoxW, kBoxH);
  ASSERT_EQ(IndexOf(second, ticking), IndexOf(third, box));
  // A timer id is built from the window's index and the element's index. Both can change while a
  // timer runs, and the timer then has to continue under the new id, which is what this test and
  // the next one check.
  StartTimer(ui, second.hwnd(), ElementTimerId(second.index(), IndexOf(second, ticking)), 40);
  rt::test::Mouse(third.hwnd(), MouseAction::kClick, kBoxX + kBoxW - 3, kMiddleY);
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(box.caret_blinking());
  ASSERT_EQ(third.index(), 3);

  // Closing the first window moves the other two down by one, so the box's window, with index 3
  // until now, gets the 2 that belonged to the window of the ticking element.
  window.reset();  // the first window closes
  ASSERT_EQ(second.index(), 1);
  ASSERT_EQ(third.index(), 2);
  // Drops the ticks that came while the old indexes were valid, since their ids would rightly
  // differ from the ones expected below.
  box.ticks.clear();
  ticking.received.clear();
  const int x = static_cast<int>(box.caret_x());
  const int y = static_cast<int>(box.caret_y() + box.caret_height() / 2);
  std::vector<bool> dark;
  third.after_timer = [&] { dark.push_back(((third.Screen(x, y) >> 8) & 0xFF) < 0x80); };
  // Waits until both timers have ticked three times, so that each is shown to run on after the
  // change, and neither has taken the place of the other.
  ASSERT_TRUE(third.PumpUntil([&] { return box.ticks.size() >= 3 && ticking.Of(rt::WM_TIMER).size() >= 3; }));
  for (const TickNotingBox::Tick& tick : box.ticks) {
    EXPECT_EQ(tick.window, third.hwnd()) << "a tick of another window reached the box";
    EXPECT_EQ(tick.id, ElementTimerId(2, IndexOf(third, box)));
  }
  for (const ui_test::Received& tick : ticking.Of(rt::WM_TIMER)) {
    EXPECT_EQ(tick.wparam, ElementTimerId(1, IndexOf(second, ticking)));
  }
  EXPECT_TRUE(box.caret_blinking());
  ASSERT_GE(dark.size(), 3u);
  EXPECT_NE(dark[1], dark[2]) << "the caret still blinks";
}

TEST_F(EditBoxTest, TheCaretTimerFollowsTheBoxWhenTheElementsBelowItChange) {
  struct Case {
    const char* change;
    std::function<void(UiElement& below, UiEditBox& box)> apply;
  } cases[] = {
      {"an element below it is removed", [](UiElement& below, UiEditBox&) { below.Remove(); }},
      {"it is raised to the top", [](UiElement&, UiEditBox& box) { box.SetZOrder(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    UiButton below(ui);
    // Created before the box, so it lies below it, and clear of it on the window, so the click
    // that gives the box its focus does not hit it.
    below.Create(window->hwnd(), "", kBoxX, kBoxY + kBoxH + 2, 24, 20);
    TickNotingBox box(ui);
    MakeBox(box, "ab");
    ASSERT_TRUE(box.caret_blinking());
    // Above the box: the element that takes the box's old index.
    ui_test::RecordingElement above(ui);
    above.Create(window->hwnd(), {40, static_cast<float>(kBoxY + kBoxH + 2), 20, 20});
    // Say the box has index n, with one element below and one above at n + 1. Removing the lower
    // one moves the box to n - 1, while raising the box moves it to n + 1. In both cases the upper
    // element ends up at n, where a tick with the old id would reach it.
    const std::int32_t old_index = IndexOf(*window, box);

    c.apply(below, box);
    ASSERT_NE(IndexOf(*window, box), old_index);
    // Ticks noted so far carry the old id. From here on the id must match the box's new index.
    box.ticks.clear();
    ASSERT_TRUE(window->PumpUntil([&] { return box.ticks.size() >= 3; }));
    for (const TickNotingBox::Tick& tick : box.ticks) {
      EXPECT_EQ(tick.id, ElementTimerId(window->index(), IndexOf(*window, box)));
    }
    EXPECT_TRUE(above.Of(rt::WM_TIMER).empty()) << "the box's ticks reached another element";
    EXPECT_TRUE(box.caret_blinking());
  }
}

TEST_F(EditBoxTest, ABlockedBoxIgnoresTheMouseStopsItsCaretAndStillRepaints) {
  UiEditBox box(ui);
  MakeBox(box, "abc");
  Key(rt::VK_END);
  // Value(1) blocks the box. The click that follows is near the left edge and would otherwise move
  // the caret from 3 to 0.
  box.Value(1);
  Click(kBoxX + 3);
  EXPECT_EQ(box.caret(), 3);
  // The caret need not stop at the moment of blocking, so the test pumps messages until it has.
  ASSERT_TRUE(window->PumpUntil([&] { return !box.caret_blinking(); }));
  int paints = 0;
  // The change routine runs at each paint, which makes it a paint counter here.
  box.OnChange([&](std::int32_t, std::int32_t) { ++paints; });
  Send(*window, box, rt::WM_PAINT, 0, kPaintNormal);
  EXPECT_EQ(paints, 1);
}

TEST_F(EditBoxTest, TheChangeRoutineRunsAtEveryPaintWithTheBoxsIndexes) {
  UiEditBox box(ui);
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;
  box.OnChange([&](std::int32_t w, std::int32_t e) { calls.push_back({w, e}); });
  MakeBox(box, "a");
  const std::size_t after_create = calls.size();
  ASSERT_GE(after_create, 2u) << "creation and the click's release paint";
  EXPECT_EQ(calls.back(), std::make_pair(window->index(), IndexOf(*window, box)));
  Type("b");
  // Exactly one paint per typed character. A second one would mean wasted drawing and an extra
  // call of the change routine.
  EXPECT_EQ(calls.size(), after_create + 1);
  Click(kBoxX + kBoxW + 10);
  EXPECT_EQ(calls.size(), after_create + 2) << "losing the focus repaints";
}

TEST_F(EditBoxTest, AMovedBoxDrawsAndEditsAtItsNewPlace) {
  UiEditBox box(ui);
  // With neither background nor frame, the dark pixels counted below belong to the text alone.
  MakeBox(box, "WW", {.background = 0, .frame = 0});
  const auto ink_rows = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = kBoxX; x < kBoxX + 60; ++x) dark += (window->Composition(x, y) & 0xFF) < 0x80;
    return dark;
  };
  ASSERT_GT(ink_rows(kBoxY, kBoxY + kBoxH), 0);
  // The new top is 10 + 24 + 2 = 36, below the old bottom edge at 34. The two places do not
  // overlap, so leftover ink at the old one cannot be confused with the new text.
  constexpr int kNewY = kBoxY + kBoxH + 2;
  // An empty optional leaves the x coordinate as it is; only y changes.
  box.Move(std::nullopt, static_cast<float>(kNewY));
  rt::test::ProcessPendingEvents();
  // The text area has to move with the box and stay 2 pixels below its top edge. Caret and clicks
  // are worked out from this area, as the checks further down show.
  EXPECT_FLOAT_EQ(box.text_area().y, kNewY + 2);
  EXPECT_GT(ink_rows(kNewY, kNewY + kBoxH), 0) << "the text is drawn at the new place";
  EXPECT_EQ(ink_rows(kBoxY, kBoxY + kBoxH), 0) << "and nothing is left at the old one";
  EXPECT_GE(box.caret_y(), box.text_area().y);
  EXPECT_LE(box.caret_y() + box.caret_height(), box.text_area().y + box.text_area().height + 1);

  // A click at the new place puts the caret before the text's first character.
  rt::test::Mouse(window->hwnd(), MouseAction::kClick, kBoxX + 3, kNewY + kBoxH / 2);
  rt::test::ProcessPendingEvents();
  Type("x");
  EXPECT_EQ(box.Content(), "xWW");
}

TEST_F(EditBoxTest, AnEmptyBoxCentresTheCaretAtTheLeftEdge) {
  UiEditBox box(ui);
  MakeBox(box, "", {.font_size = 14});
  float font_height = 0;
  rt::GdipGetFontHeight(box.font(), window->record().composition_graphics, &font_height);
  EXPECT_FLOAT_EQ(box.caret_height(), font_height);
  // With no text to measure, the caret's place comes from the font height alone: the space left
  // over in the area, plus 1, is split in half. An area 20 high and a font 17 high would give (20
  // - 17 + 1) / 2 = 2.
  EXPECT_FLOAT_EQ(box.caret_y(), box.text_area().y + (box.text_area().height - font_height + 1) / 2);
  EXPECT_FLOAT_EQ(box.caret_x(), box.text_area().x);
  // The call reports false because an empty text has no character to stand behind.
  EXPECT_FALSE(box.PlaceCaretAfter(window->index(), 0));
  // Neither key has anything to remove, and the caret must stay at the left edge.
  Key(rt::VK_BACK);
  Key(rt::VK_DELETE);
  EXPECT_EQ(box.Content(), "");
  EXPECT_FLOAT_EQ(box.caret_x(), box.text_area().x);
  Send(*window, box, rt::WM_DESTROY);
  EXPECT_EQ(box.Content(), "");
}

TEST_F(EditBoxTest, InALayeredWindowTheCaretIsDrawnOnTheLayeredSurface) {
  // The last argument makes this a layered window, whose visible picture is a surface of its own.
  // The caret has to be drawn there to be seen.
  ui_test::HostedWindow layered(ui, 240, 60, kWhite, 255);
  UiEditBox box(ui);
  box.Create(layered.hwnd(), "ab", kBoxX, kBoxY, kBoxW, kBoxH);
  rt::test::Mouse(layered.hwnd(), MouseAction::kClick, kBoxX + kBoxW - 3, kMiddleY);
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(box.caret_shown());
  const int x = static_cast<int>(box.caret_x());
  const int y = static_cast<int>(box.caret_y() + box.caret_height() / 2);
  auto dark = [&] { return ((layered.Screen(x, y) >> 8) & 0xFF) < 0x80; };
  // Calls the drawing directly instead of waiting for the blink, so the result does not depend on
  // timing.
  box.DrawCaret(layered.index(), true);
  EXPECT_TRUE(dark());
  box.DrawCaret(layered.index(), false);
  EXPECT_FALSE(dark());
  // Erasing means copying the composition back over the caret, so afterwards the pixel must be
  // identical to it and not merely light.
  EXPECT_EQ(layered.Screen(x, y), layered.Composition(x, y)) << "erased from the composition";
}

TEST_F(EditBoxTest, ACopyKeepsTheTextAndHasAFormatOfItsOwn) {
  UiEditBox box(ui);
  MakeBox(box, "abc");
  {
    // The inner block destroys the copy before the caret is moved below. If the two shared one
    // text format, the box would then measure with a released one.
    std::unique_ptr<UiElement> copy = box.Copy();
    EXPECT_EQ(static_cast<UiEditBox&>(*copy).Content(), "abc");
  }
  // The box still measures with its own format after the copy is gone.
  Key(rt::VK_HOME);
  Key(rt::VK_RIGHT);
  EXPECT_GT(box.caret_x(), box.text_area().x);
  EXPECT_EQ(box.caret(), 1);
}

}  // namespace
