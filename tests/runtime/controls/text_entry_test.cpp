// What the run time's text entry lets in: only characters GBK can hold, refused with one message
// box as they are typed or pasted, and no more than a box's limit, a paste keeping whole characters.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "controls_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/list_controls.h"
#include "runtime/text/gbk.h"

namespace {

using namespace rt;
using controls_test::FormTest;

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// 䶮 (U+4DAE), a character of real names that GBK has no form for: stored, it would read "?".
const std::string kYan = Utf8(u8"䶮");
const std::string kRefusal = Utf8(u8"“䶮”无法保存，请换用其他字符");

// Gives the control the focus and pastes.
void Paste(HWND control, const std::string& utf8) {
  test::Type(control, "");
  test::PasteText(control, utf8);
}

class TextEntryTest : public FormTest {
 protected:
  // Runs the refusals that are waiting; the texts of the boxes that showed.
  std::vector<std::string> Refusals() {
    const std::size_t before = script.Seen().size();
    script.Answer(ModalKind::kMessageLoop, kAnswerOk);
    test::ProcessPendingEvents();
    std::vector<std::string> texts;
    for (std::size_t i = before; i < script.Seen().size(); ++i) {
      const ModalLoop& box = script.Seen()[i];
      texts.push_back(box.utf8_text.empty() ? GbkToUtf8(box.text) : box.utf8_text);
    }
    if (script.Pending() > 0) script.Answer(ModalKind::kMessageLoop, kAnswerOk);  // none showed
    return texts;
  }
};

TEST_F(TextEntryTest, ACharacterGbkCannotHoldIsRefusedTypedOrPastedAndTheTextStays) {
  struct Entry {
    const char* what;
    std::function<HWND()> make;
    std::function<std::string()> text;
  };
  EditBox line, multi, figure;
  ComboBox combo;
  const Entry entries[] = {
      {"edit box",
       [&] {
         line.Create(Window(), "编辑框1", 10, 10, 160, 22, "王商行");
         return line.Handle();
       },
       [&] { return line.Text(); }},
      {"multi-line box",
       [&] {
         multi.Create(Window(), "编辑框2", 10, 40, 160, 60, "王商行", {.kind = EditKind::kMultiLine});
         return multi.Handle();
       },
       [&] { return multi.Text(); }},
      {"figure box",
       [&] {
         figure.Create(Window(), "编辑框3", 10, 110, 160, 22, "王商行", {.kind = EditKind::kDecimal});
         return figure.Handle();
       },
       [&] { return figure.Text(); }},
      {"editable combo box",
       [&] {
         combo.Create(Window(), "组合框1", 10, 140, 160, 22, ComboStyle::kEditable);
         combo.SetText("王商行");
         return combo.Handle();
       },
       [&] { return combo.Text(); }},
  };
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.what);
    const HWND box = entry.make();
    Show();
    test::Type(box, "");  // the focus
    test::TypeUtf8Text(box, kYan);
    EXPECT_EQ(entry.text(), "王商行");
    EXPECT_EQ(Refusals(), std::vector<std::string>{kRefusal});
    // One box for a paste however many such characters it holds; nothing of it is taken.
    Paste(box, Utf8(u8"甲䶮乙䶮"));
    EXPECT_EQ(entry.text(), "王商行");
    EXPECT_EQ(Refusals(), std::vector<std::string>{kRefusal});
    // What GBK holds still passes.
    Paste(box, "ab");
    EXPECT_NE(entry.text(), "王商行");
    EXPECT_TRUE(Refusals().empty());
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(TextEntryTest, TheInputBoxRefusesTheCharacterAndKeepsWhatWasTypedBeforeIt) {
  script.Expect(ModalKind::kMessageLoop, [](const ModalLoop& loop) -> std::optional<int> {
    const HWND edit = FindControl(loop.window, "输入");
    test::TypeUtf8Text(edit, Utf8(u8"王䶮商行"));
    test::ProcessPendingEvents();  // the refusal shows while the input box waits
    test::KeyPress(edit, VK_RETURN);
    return std::nullopt;
  });
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  const InputBoxResult typed = InputBox("请输入单位名称", "新增");
  EXPECT_TRUE(typed.confirmed);
  EXPECT_EQ(typed.text, "王商行");
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(script.Seen()[1].utf8_text, kRefusal);
  EXPECT_TRUE(surprises.empty());
}

// An input box takes the width and the separators of the field its text goes to: a title of a
// tree whose paths join titles by "\\", in a field of 6 bytes.
TEST_F(TextEntryTest, TheInputBoxTakesTheFieldItsTextGoesTo) {
  const FieldDeclaration title{{{"rsk\\rsbm", "标题", 6, "\\"}}, ""};
  script.Expect(ModalKind::kMessageLoop, [](const ModalLoop& loop) -> std::optional<int> {
    const HWND edit = FindControl(loop.window, "输入");
    test::KeyPress(edit, 'A', MK_CONTROL);
    test::TypeUtf8Text(edit, Utf8(u8"研发\\部门"));
    test::ProcessPendingEvents();  // the refusal shows while the input box waits
    test::KeyPress(edit, VK_RETURN);
    return std::nullopt;
  });
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  const InputBoxResult typed = InputBox("修改部门名称", "修改", "销售部", InputKind::kText, 0, title);
  EXPECT_TRUE(typed.confirmed);
  EXPECT_EQ(typed.text, "研发部");
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(GbkToUtf8(script.Seen()[1].text), Utf8(u8"标题中不能有分隔符“\\”"));
  EXPECT_TRUE(surprises.empty());
}

// A password's characters are never shown in a box: its window checks what was typed.
TEST_F(TextEntryTest, APasswordBoxLeavesTheCheckToItsWindow) {
  EditBox password;
  password.Create(Window(), "密码框", 10, 10, 160, 22, {}, {.kind = EditKind::kPassword});
  Show();
  test::Type(password.Handle(), "");
  test::TypeUtf8Text(password.Handle(), "a" + kYan);
  EXPECT_FALSE(password.TextFitsGbk());
  EXPECT_TRUE(Refusals().empty());
}

TEST_F(TextEntryTest, ABoxTakesWhatFitsItsLimitInWholeCharacters) {
  struct Case {
    EditKind kind;
    int limit;
    const char* before;
    const char* pasted;
    const char* kept;
  };
  const Case cases[] = {
      {EditKind::kText, 5, "", "商品abc", "商品a"},
      {EditKind::kText, 5, "ab", "商品", "ab商"},
      {EditKind::kText, 5, "abcd", "商", "abcd"},  // one byte of room: no half character
      {EditKind::kText, 4, "", "12345", "1234"},
      {EditKind::kDecimal, 4, "", "１２３", "１２"},
      // A line end takes the two bytes it is stored as.
      {EditKind::kMultiLine, 7, "", "a\n商品", "a\r\n商品"},
      {EditKind::kMultiLine, 6, "", "a\n商品", "a\r\n商"},
      {EditKind::kMultiLine, 4, "ab", "\ncd", "ab\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    EditBox box;
    box.Create(Window(), "编辑框", 10, 10, 160, c.kind == EditKind::kMultiLine ? 60 : 22, c.before,
               {.kind = c.kind, .max_length = c.limit});
    Show();
    test::Type(box.Handle(), "");  // the focus
    box.SetSelStart(static_cast<int>(std::string_view(c.before).size()));
    test::PasteText(box.Handle(), GbkToUtf8(c.pasted));
    EXPECT_EQ(box.Text(), c.kept);
    EXPECT_EQ(box.MaxLength(), c.limit);
  }
  EXPECT_TRUE(Refusals().empty());
}

TEST_F(TextEntryTest, ATextTheProgramSetsIsKeptWholeAndOnlyTypingIsLimited) {
  EditBox box;
  box.Create(Window(), "编辑框", 10, 10, 160, 22, {}, {.max_length = 4});
  Show();
  box.SetText("长长长长");
  EXPECT_EQ(box.Text(), "长长长长");
  test::PressKey(box.Handle(), VK_END);
  test::Type(box.Handle(), "a");
  EXPECT_EQ(box.Text(), "长长长长");
  test::PressKey(box.Handle(), VK_BACK);
  test::PressKey(box.Handle(), VK_BACK);
  test::PressKey(box.Handle(), VK_BACK);
  test::Type(box.Handle(), "短ab");
  EXPECT_EQ(box.Text(), "长短");
  box.SetSelStart(4);
  box.SetSelText("再");  // inserted by the program: kept whole too
  EXPECT_EQ(box.Text(), "长短再");
  box.SetMaxLength(0);
  test::PressKey(box.Handle(), VK_END);
  test::Type(box.Handle(), "ab");
  EXPECT_EQ(box.Text(), "长短再ab");
}

// The one gate, the same for every kind of entry: a one-line entry takes a pasted text's first
// line and no control character, a multi-line entry stores every line end as "\r\n" and counts it
// so, NUL enters nowhere, GBK's one-byte "€" is kept, and a separator of the composed field the
// entry is declared to reach is refused with a box that names it.
TEST_F(TextEntryTest, EveryKindOfEntryTakesTheSameGate) {
  const FieldDeclaration composed{{{"gzk\\gzjl", "表头", 0, "!&"}}, ""};
  struct Kind {
    const char* what;
    bool multi_line;
    std::function<HWND(int limit)> make;
    std::function<std::string()> text;
  };
  EditBox line, figure, spin, multi;
  ComboBox combo;
  RichTextBox rich;
  const auto declare = [&](auto& box, int limit) {
    box.SetMaxLength(limit);
    box.SetFieldBinding(composed);
    return box.Handle();
  };
  const Kind kinds[] = {
      {"edit box", false,
       [&](int limit) {
         line.Create(Window(), "编辑框1", 10, 10, 160, 22);
         return declare(line, limit);
       },
       [&] { return line.Text(); }},
      {"figure box", false,
       [&](int limit) {
         figure.Create(Window(), "编辑框2", 10, 10, 160, 22, {}, {.kind = EditKind::kDecimal});
         return declare(figure, limit);
       },
       [&] { return figure.Text(); }},
      {"spin box", false,
       [&](int limit) {
         spin.Create(Window(), "编辑框3", 10, 10, 160, 22, {},
                     {.kind = EditKind::kWholeNumber, .spin = true});
         return declare(spin, limit);
       },
       [&] { return spin.Text(); }},
      {"editable combo box", false,
       [&](int limit) {
         combo.Create(Window(), "组合框1", 10, 10, 160, 22, ComboStyle::kEditable);
         return declare(combo, limit);
       },
       [&] { return combo.Text(); }},
      {"multi-line box", true,
       [&](int limit) {
         multi.Create(Window(), "编辑框4", 10, 10, 160, 60, {}, {.kind = EditKind::kMultiLine});
         return declare(multi, limit);
       },
       [&] { return multi.Text(); }},
      {"rich-text box", true,
       [&](int limit) {
         rich.Create(Window(), "超级编辑框1", 10, 10, 160, 60);
         return declare(rich, limit);
       },
       [&] { return rich.Text(); }},
  };
  struct Case {
    const char8_t* pasted;
    int limit;
    const char* one_line;    // kept by a one-line entry (GBK)
    const char* multi_line;  // kept by a multi-line entry
    const char8_t* refusal;  // the box, or none
  };
  const Case cases[] = {
      {u8"丰泽\r\n", 0, "丰泽", "丰泽\r\n", nullptr},
      {u8"a\r\nb", 0, "a", "a\r\nb", nullptr},
      {u8"a\rb", 0, "a", "a\r\nb", nullptr},  // a lone CR is a line end too
      // A row copied from a sheet: one line takes its first cell, never the cells run together.
      {u8"100\t200", 0, "100", "100\t200", nullptr},
      {u8"丰泽\t001\r\n", 0, "丰泽", "丰泽\t001\r\n", nullptr},
      {u8"a\u0001b\u007f", 0, "ab", "ab", nullptr},
      {u8"€王", 0, "\x80王", "\x80王", nullptr},
      {u8"张三!王五", 0, "", "", u8"表头中不能有分隔符“!”"},
      {u8"A&B", 0, "", "", u8"表头中不能有分隔符“&”"},
      {u8"王−5", 0, "", "", u8"“−”无法保存，请换用其他字符"},
      // The limit counts bytes as stored: a line end is two.
      {u8"ab\rcd", 6, "ab", "ab\r\ncd", nullptr},
      {u8"abc\rde", 6, "abc", "abc\r\nd", nullptr},
  };
  for (const Kind& kind : kinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.what) + " " + Utf8(c.pasted));
      const HWND box = kind.make(c.limit);
      Show();
      Paste(box, Utf8(c.pasted));
      EXPECT_EQ(kind.text(), kind.multi_line ? c.multi_line : c.one_line);
      EXPECT_EQ(Refusals(),
                c.refusal ? std::vector<std::string>{Utf8(c.refusal)} : std::vector<std::string>{});
      // NUL never enters, whatever the channel.
      test::CommitInputMethodUtf8(box, std::string("x\0y", 3));
      EXPECT_EQ(kind.text().find('\0'), std::string::npos);
    }
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// Keys held with Ctrl still type their text (Ctrl+Alt is AltGr on some keyboards, Ctrl+Shift types
// format characters): every entry passes what it is given through the same gate, whatever is held.
TEST_F(TextEntryTest, TextTypedWithCtrlHeldPassesTheSameGate) {
  EditBox line, multi;
  RichTextBox rich;
  ASSERT_TRUE(line.Create(Window(), "编辑框1", 10, 10, 160, 22, {}, {.max_length = 6}));
  ASSERT_TRUE(multi.Create(Window(), "编辑框2", 10, 40, 160, 60, {},
                           {.kind = EditKind::kMultiLine, .max_length = 6}));
  ASSERT_TRUE(rich.Create(Window(), "超级编辑框1", 10, 110, 160, 60));
  rich.SetMaxLength(6);
  Show();
  const struct {
    const char* what;
    HWND box;
    std::function<std::string()> text;
    std::function<void()> clear;
  } boxes[] = {{"edit box", line.Handle(), [&] { return line.Text(); }, [&] { line.SetText(""); }},
               {"multi-line box", multi.Handle(), [&] { return multi.Text(); }, [&] { multi.SetText(""); }},
               {"rich-text box", rich.Handle(), [&] { return rich.Text(); }, [&] { rich.SetText(""); }}};
  const struct {
    const char8_t* typed;
    UINT keys;
    const char* kept;
    const char8_t* refusal;
  } cases[] = {
      {u8"䶮", MK_CONTROL | test::kAltKey, "", u8"“䶮”无法保存，请换用其他字符"},
      {u8"\u200D", MK_CONTROL | MK_SHIFT, "", u8"“\u200D”无法保存，请换用其他字符"},
      {u8"王\u200D", 0, "王", u8"“\u200D”无法保存，请换用其他字符"},
      {u8"aaaaaaaaaa", MK_CONTROL | test::kAltKey, "aaaaaa", nullptr},
  };
  for (const auto& box : boxes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(box.what) + " " + Utf8(c.typed));
      box.clear();
      test::Type(box.box, "");
      test::TypeUtf8Text(box.box, Utf8(c.typed), c.keys);
      EXPECT_EQ(box.text(), c.kept);
      EXPECT_EQ(Refusals(),
                c.refusal ? std::vector<std::string>{Utf8(c.refusal)} : std::vector<std::string>{});
    }
  }
  EXPECT_TRUE(surprises.empty());
}

// A name that finds or books a record is what it shows: a box declared to reach one gives its
// window what is typed without blanks at its ends (ASCII or full-width), and blanks alone as
// nothing, however it came; a name the program set (a stored one) stays as it is.
TEST_F(TextEntryTest, AKeyNameBoxGivesWhatIsTypedWithoutBlanksAtItsEnds) {
  const FieldDeclaration key_name{{{"gyk\\gysz", "单位名称", 40, "", true}}, ""};
  EditBox line;
  ComboBox combo;
  ASSERT_TRUE(line.Create(Window(), "编辑框1", 10, 10, 160, 22));
  ASSERT_TRUE(combo.Create(Window(), "组合框1", 10, 40, 160, 22, ComboStyle::kEditable));
  line.SetFieldBinding(key_name);
  combo.SetFieldBinding(key_name);
  Show();
  const struct {
    const char8_t* typed;
    const char* stored;
  } cases[] = {{u8"丰泽 ", "丰泽"}, {u8" \u3000丰 泽\u3000", "丰 泽"}, {u8"\u3000", ""}, {u8"   ", ""}};
  const struct {
    const char* what;
    HWND box;
    std::function<std::string()> text;
    std::function<void(const char*)> set;
  } boxes[] = {
      {"edit box", line.Handle(), [&] { return line.Text(); }, [&](const char* t) { line.SetText(t); }},
      {"editable combo box", combo.Handle(), [&] { return combo.Text(); },
       [&](const char* t) { combo.SetText(t); }}};
  for (const auto& box : boxes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(box.what) + " " + Utf8(c.typed));
      box.set("");
      test::Type(box.box, "");
      test::TypeUtf8Text(box.box, Utf8(c.typed));
      EXPECT_EQ(box.text(), c.stored);
      box.set("");
      Paste(box.box, Utf8(c.typed));
      EXPECT_EQ(box.text(), c.stored);
    }
    box.set(" 丰泽");
    EXPECT_EQ(box.text(), " 丰泽");
  }
  // A box that reaches no key name keeps its blanks.
  line.SetFieldBinding({{{"gyk\\gysz", "单位地址", 80, ""}}, ""});
  line.SetText("");
  test::Type(line.Handle(), " 东街 ");
  EXPECT_EQ(line.Text(), " 东街 ");
  EXPECT_TRUE(Refusals().empty());
}

}  // namespace
