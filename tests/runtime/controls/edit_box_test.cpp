// Edit boxes: what each kind accepts, their events, selections in GBK bytes, multi-line texts.
#include "runtime/controls/edit_box.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/gbk.h"

namespace {

using namespace rt;
using controls_test::FormTest;

class EditBoxTest : public FormTest {
 protected:
  EditBox& Make(EditOptions options, std::string_view text = {}) {
    edit.Create(Window(), "编辑框1", 10, 10, 160, options.kind == EditKind::kMultiLine ? 80 : 22, text,
                options);
    Show();
    return edit;
  }
  EditBox edit;
};

TEST_F(EditBoxTest, EachKindTakesOnlyWhatItAccepts) {
  struct Case {
    EditKind kind;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {EditKind::kText, "ab-1.5中文", "ab-1.5中文"},
      {EditKind::kPassword, "密码ab", "密码ab"},  // masks show, the text stays the typed one
  };
  for (const Case& c : cases) {
    EditBox box;
    box.Create(Window(), "编辑框", 10, 40, 160, 22, {}, {.kind = c.kind});
    Show();
    test::Type(box.Handle(), c.typed);
    EXPECT_EQ(box.Text(), c.kept) << c.typed;
  }
}

// A number box drops no key: the window's reader takes the figure or refuses it. A dropped key
// made "1,20" the 120 and "1e5" the 15 that nobody typed.
TEST_F(EditBoxTest, NumberBoxesKeepEveryKeyTypedForTheWindowToRead) {
  const EditOptions kinds[] = {{.kind = EditKind::kWholeNumber},
                               {.kind = EditKind::kDecimal},
                               {.kind = EditKind::kWholeNumber, .spin = true}};
  const char* const typed[] = {"１，２００", "￥1,200.50", "1,20", "1e5", "1.2.3", " -12 "};
  for (const EditOptions& options : kinds) {
    for (const char* text : typed) {
      SCOPED_TRACE(text);
      EditBox box;
      box.Create(Window(), "编辑框", 10, 40, 160, 22, {}, options);
      Show();
      std::vector<std::string> seen;
      box.On(Event::kChanged, [&] { seen.push_back(box.Text()); });
      test::Type(box.Handle(), text);
      EXPECT_EQ(box.Text(), text);
      // One change per key: none was swallowed on the way.
      EXPECT_EQ(seen.size(), GbkToUtf16(text).size());
    }
  }
}

TEST_F(EditBoxTest, ANumberBoxStillKeepsItsLengthLimit) {
  Make({.kind = EditKind::kDecimal, .max_length = 4});
  test::Type(edit.Handle(), "１２３");
  EXPECT_EQ(edit.Text(), "１２");  // two bytes a full-width digit
}

TEST_F(EditBoxTest, TheLengthLimitCountsGbkBytes) {
  Make({.max_length = 5});
  test::Type(edit.Handle(), "商品abc");
  EXPECT_EQ(edit.Text(), "商品a");  // 2 + 2 + 1 bytes
}

TEST_F(EditBoxTest, ChangedComesForEveryKeyAndForTheProgramsText) {
  Make({});
  int changes = 0;
  edit.On(Event::kChanged, [&] { ++changes; });
  test::Type(edit.Handle(), "abc");
  EXPECT_EQ(changes, 3);
  edit.SetText("表头");
  EXPECT_EQ(changes, 4);
  test::PressKey(edit.Handle(), VK_END);
  test::PressKey(edit.Handle(), VK_BACK);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(edit.Text(), "表");
}

TEST_F(EditBoxTest, ASpinBoxKeepsItsRangeAndAnArrowClickIsAChange) {
  Make({.kind = EditKind::kWholeNumber, .spin = true, .minimum = 1, .maximum = 3}, "2");
  int changes = 0;
  edit.On(Event::kChanged, [&] { ++changes; });
  test::PressKey(edit.Handle(), VK_UP);
  test::PressKey(edit.Handle(), VK_UP);
  EXPECT_EQ(edit.Number(), 3);
  EXPECT_EQ(edit.Text(), "3");
  EXPECT_EQ(changes, 1);
  test::ClickAt(edit.Handle(), edit.Width() - 6, edit.Height() - 5);  // the down arrow
  EXPECT_EQ(edit.Number(), 2);
  EXPECT_EQ(changes, 2);
}

TEST_F(EditBoxTest, ASpinBoxMayBeEmptyAndKeepsTheTextItIsGiven) {
  Make({.kind = EditKind::kWholeNumber, .spin = true, .minimum = -100, .maximum = 100}, "");
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(edit.Number(), 0);
  std::vector<std::string> texts;
  edit.On(Event::kChanged, [&] { texts.push_back(edit.Text()); });
  test::Type(edit.Handle(), "-1x5");  // every key stays, for the window to read
  EXPECT_EQ(edit.Text(), "-1x5");
  edit.SetText("");
  test::PressKey(edit.Handle(), VK_UP);  // an empty box steps from 0
  EXPECT_EQ(edit.Text(), "1");
  edit.SetText("1.5");  // the program's text stays as given
  EXPECT_EQ(edit.Text(), "1.5");
  edit.SetText("250");
  test::PressKey(edit.Handle(), VK_DOWN);  // the arrows bring it into the range
  EXPECT_EQ(edit.Number(), 100);
  EXPECT_EQ(texts, (std::vector<std::string>{"-", "-1", "-1x", "-1x5", "", "1", "1.5", "250", "100"}));
}

TEST_F(EditBoxTest, ASpinBoxStepsOnlyAPlainWholeNumber) {
  Make({.kind = EditKind::kWholeNumber, .spin = true, .minimum = -100, .maximum = 5000});
  // Stepped from the 1 or 0 a plain reading makes of them, these would become other figures.
  for (const char* held : {"1,200", "１２", "1.5", "1e5", "abc"}) {
    SCOPED_TRACE(held);
    edit.SetText(held);
    test::PressKey(edit.Handle(), VK_UP);
    test::TurnWheel(edit.Handle(), -1);
    EXPECT_EQ(edit.Text(), held);
  }
  edit.SetText("-7");
  test::PressKey(edit.Handle(), VK_UP);
  EXPECT_EQ(edit.Text(), "-6");
}

TEST_F(EditBoxTest, KeyDownSeesRawCodesAndCanKeepAKeyFromTheBox) {
  Make({}, "abc");
  std::vector<int> keys;
  edit.On(Event::kKeyDown, [&](ControlEvent& e) {
    keys.push_back(e.key);
    if (e.key == static_cast<int>(VK_DELETE)) e.key = 0;
  });
  edit.SetSelStart(0);
  test::PressKey(edit.Handle(), VK_F1 + 1);
  test::PressKey(edit.Handle(), VK_DELETE);
  test::PressKey(edit.Handle(), VK_RIGHT);
  EXPECT_EQ(keys, (std::vector<int>{VK_F1 + 1, VK_DELETE, VK_RIGHT}));
  EXPECT_EQ(edit.Text(), "abc");
  EXPECT_EQ(edit.SelStart(), 1);
}

TEST_F(EditBoxTest, CharactersComeAsGbkBytesAndAHandlerCanDropThem) {
  Make({});
  std::string seen;
  edit.On(Event::kChar, [&](ControlEvent& e) {
    seen.push_back(static_cast<char>(e.key));
    if (e.key == '%') e.key = 0;
  });
  test::Type(edit.Handle(), "1%中");
  EXPECT_EQ(seen, "1%中");
  EXPECT_EQ(edit.Text(), "1中");
}

TEST_F(EditBoxTest, EnterFocusAndWheelAreEventsOfTheBox) {
  Make({});
  EditBox other;
  other.Create(Window(), "编辑框2", 10, 50, 100, 22);
  other.SetFocus();
  std::vector<std::string> events;
  edit.On(Event::kEnter, [&] { events.push_back("enter"); });
  edit.On(Event::kGotFocus, [&] { events.push_back("focus"); });
  edit.On(Event::kLostFocus, [&] { events.push_back("blur"); });
  edit.On(Event::kWheel, [&](ControlEvent& e) { events.push_back("wheel " + std::to_string(e.value)); });
  test::PressKey(edit.Handle(), VK_RETURN);
  test::TurnWheel(edit.Handle(), -1);
  other.SetFocus();
  EXPECT_EQ(events, (std::vector<std::string>{"focus", "enter", "wheel -1", "blur"}));
}

// A focus handler that showed a box (as 新建 says a full range from a name box) is not run again by
// the focus the answered box gives back, nor inside itself when its command moves the focus there:
// each answer would bring the next box, and unanswered the stack would never end. The user's next
// input on the form lets it run again.
TEST_F(EditBoxTest, AFocusHandlerThatShowedABoxWaitsForTheUsersNextInput) {
  Make({});
  EditBox other;
  other.Create(Window(), "编辑框2", 10, 50, 100, 22);
  other.SetFocus();
  int boxes = 0;
  edit.On(Event::kGotFocus, [&] {
    ++boxes;
    StandardMessageBox("编号已满，请另外分类", kBoxOk, {}, Window());
    edit.SetFocus();
  });
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  test::Click(edit.Handle());
  test::ProcessPendingEvents();
  other.SetFocus();  // the focus coming back without the user
  edit.SetFocus();
  test::ProcessPendingEvents();
  EXPECT_EQ(boxes, 1);
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  test::Click(other.Handle());
  test::Click(edit.Handle());
  test::ProcessPendingEvents();
  EXPECT_EQ(boxes, 2);
  EXPECT_TRUE(surprises.empty()) << surprises.front();
}

TEST_F(EditBoxTest, SelectionsCountGbkBytes) {
  Make({}, "商品abc");
  edit.SetSelStart(4);
  edit.SetSelLength(2);
  EXPECT_EQ(edit.SelText(), "ab");
  edit.SetSelStart(0);
  edit.SetSelLength(edit.Text().size());
  EXPECT_EQ(edit.SelLength(), 7);
  EXPECT_EQ(edit.SelText(), "商品abc");
  edit.SetSelStart(2);
  edit.SetSelLength(2);
  edit.SetSelText("名称");
  EXPECT_EQ(edit.Text(), "商名称abc");
}

TEST_F(EditBoxTest, AMultiLineTextSeparatesLinesWithCrLf) {
  Make({.kind = EditKind::kMultiLine}, "第一行\r\n第二行");
  EXPECT_EQ(edit.Text(), "第一行\r\n第二行");
  edit.SetSelStart(8);  // after "第一行\r\n"
  edit.SetSelLength(6);
  EXPECT_EQ(edit.SelText(), "第二行");
  test::PressKey(edit.Handle(), VK_END, MK_CONTROL);
  test::PressKey(edit.Handle(), VK_RETURN);
  test::Type(edit.Handle(), "x");
  EXPECT_EQ(edit.Text(), "第一行\r\n第二行\r\nx");
}

TEST_F(EditBoxTest, AReadOnlyBoxTakesNoTyping) {
  Make({.read_only = true}, "固定");
  test::Type(edit.Handle(), "ab");
  EXPECT_EQ(edit.Text(), "固定");
  edit.SetReadOnly(false);
  test::PressKey(edit.Handle(), VK_END);
  test::Type(edit.Handle(), "ab");
  EXPECT_EQ(edit.Text(), "固定ab");
}

TEST_F(EditBoxTest, ARichTextBoxKeepsItsFormattingAndReportsLosingTheFocus) {
  RichTextBox rich;
  rich.Create(Window(), "描述框", 10, 10, 200, 80);
  bool lost = false;
  rich.On(Event::kLostFocus, [&] { lost = true; });
  Show();
  rich.SetRichText("<p><b>粗体</b>正文</p>");
  EXPECT_EQ(rich.Text(), "粗体正文");
  EXPECT_NE(rich.RichText().find("font-weight"), std::string::npos);
  rich.SetFocus();
  edit.Create(Window(), "编辑框1", 10, 100, 100, 22);
  edit.SetFocus();
  EXPECT_TRUE(lost);
}

}  // namespace
