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
    for (std::size_t i = before; i < script.Seen().size(); ++i) texts.push_back(script.Seen()[i].utf8_text);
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

}  // namespace
