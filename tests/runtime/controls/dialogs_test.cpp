// The standard message box, the input box and the common dialogs, answered by a script.
#include "runtime/controls/dialogs.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"

namespace {

using namespace rt;
using controls_test::FormTest;

// The answer is scripted before the box opens, because the call returns only once the box has been
// answered. What the box showed is read afterwards from the script's record.
TEST_F(FormTest, AMessageBoxShowsItsTextTitleIconAndButtonsToTheScript) {
  script.Answer(ModalKind::kMessageLoop, kAnswerNo);
  EXPECT_EQ(StandardMessageBox("是否保存当前表格?", kBoxYesNoCancel | kBoxQuestion, "询问", Window()),
            kAnswerNo);
  ASSERT_EQ(script.Seen().size(), 1u);
  const ModalLoop& box = script.Seen().front();
  EXPECT_EQ(box.title, "询问");
  EXPECT_EQ(box.text, "是否保存当前表格?");
  // The flags went in combined. The record holds the icon part alone, and the button part comes
  // back as captions.
  EXPECT_EQ(box.icon, kBoxQuestion);
  EXPECT_EQ(box.buttons, (std::vector<std::string>{"是(&Y)", "否(&N)", "取消"}));
  EXPECT_TRUE(surprises.empty());
}

// Runs one box per case and lets real keys, clicks and close messages end it, so the answer comes
// from the box's own handling. Escape gives Cancel where there is such a button, but OK on a box
// with only OK.
TEST_F(FormTest, AMessageBoxAnswersWithTheButtonTheUserTakes) {
  Show();
  struct Case {
    int flags;
    std::function<void(HWND)> act;
    int answer;
  };
  const Case cases[] = {
      {kBoxOkCancel, [](HWND box) { test::KeyPress(box, VK_RETURN); }, kAnswerOk},
      {kBoxOkCancel, [](HWND box) { test::KeyPress(box, VK_ESCAPE); }, kAnswerCancel},
      {kBoxConfirmCancel, [](HWND box) { test::Click(FindControl(box, "按钮1")); }, kAnswerOk},
      {kBoxConfirmCancel, [](HWND box) { test::KeyPress(box, VK_ESCAPE); }, kAnswerCancel},
      {kBoxOk, [](HWND box) { test::KeyPress(box, VK_ESCAPE); }, kAnswerOk},
      {kBoxYesNo, [](HWND box) { test::KeyPress(box, 'N', test::kAltKey); }, kAnswerNo},
      {kBoxYesNoCancel, [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }, kAnswerCancel},
      // A 是/否 box refuses the close button; only a button ends it.
      {kBoxYesNo,
       [](HWND box) {
         // Sent, not posted, so the refusal is over before the click. If the close were obeyed,
         // the answer would not be Yes.
         SendMessageA(box, WM_CLOSE, 0, 0);
         test::Click(FindControl(box, "按钮1"));
       },
       kAnswerYes},
  };
  for (const Case& c : cases) {
    // The handler may hold the case by reference, since its box opens and ends within the same
    // turn of the loop.
    script.Expect(ModalKind::kMessageLoop, [&](const ModalLoop& loop) {
      c.act(loop.window);
      // No value means the script gives no answer itself and leaves the box to end through what
      // the action did.
      return std::nullopt;
    });
    EXPECT_EQ(StandardMessageBox("内容", c.flags | kBoxExclamation, "标题", Window()), c.answer) << c.flags;
    // The owner must take input again after each way of ending the box, or the form would stay
    // dead.
    EXPECT_TRUE(IsWindowEnabled(Window()));
  }
  EXPECT_EQ(script.Pending(), 0);
  // The beep carries the icon flag alone, without the button flags it was combined with.
  EXPECT_EQ(BeepsForTest().back(), static_cast<UINT>(kBoxExclamation));
}

TEST_F(FormTest, AButtonOfABoxIsClickedByItsCaption) {
  test::ExpectMessageBoxClick(script, "取消");
  EXPECT_EQ(StandardMessageBox("将要清空", kBoxOkCancel, "危险操作，请慎重"), kAnswerCancel);
}

// With nothing scripted, the fixture's callback stores a report in surprises. The box still ends,
// with Cancel, although a Yes/No box has no such button, so a forgotten expectation cannot hang
// the run.
TEST_F(FormTest, ABoxNoScriptExpectedIsReportedAndEndsAsCancelled) {
  EXPECT_EQ(StandardMessageBox("意外", kBoxYesNo), kAnswerCancel);
  ASSERT_EQ(surprises.size(), 1u);
  // The report is UTF-8 while the box text is GBK, so the text is converted before the search.
  EXPECT_NE(surprises[0].find(GbkToUtf8("意外")), std::string::npos);
}

TEST_F(FormTest, TheInputBoxReturnsTheTypedTextOrSaysItWasCancelled) {
  // Expectations are used up in the order they are added: the first box gets "3", the second is
  // cancelled, the third is confirmed empty.
  test::ExpectInputBox(script, "3");
  test::ExpectInputBoxCancel(script);
  test::ExpectInputBox(script, "");
  const InputBoxResult typed =
      InputBox("输入欲加线条的类型。", "输入...", "1", InputKind::kWholeNumber, Window());
  EXPECT_TRUE(typed.confirmed);
  EXPECT_EQ(typed.text, "3");
  const InputBoxResult cancelled = InputBox("请输入货币前缀:", "货币前缀设置", "$");
  EXPECT_FALSE(cancelled.confirmed);
  const InputBoxResult empty = InputBox("请输入货币前缀:", "货币前缀设置", "$");
  // An empty text that was confirmed is a real answer. Callers have to look at confirmed, not at
  // whether the text is empty.
  EXPECT_TRUE(empty.confirmed);
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(script.Seen()[0].text, "输入欲加线条的类型。");
  EXPECT_EQ(script.Seen()[0].buttons, (std::vector<std::string>{"确定", "取消"}));
}

TEST_F(FormTest, TheInputBoxKindDecidesWhatItTakes) {
  test::ExpectInputBox(script, "1a2");
  test::ExpectInputBox(script, "新密码");
  // A whole-number box keeps every key: the caller reads the figure, so "1a2" is refused there
  // rather than taken as the 12 nobody typed.
  EXPECT_EQ(InputBox("数量", {}, {}, InputKind::kWholeNumber).text, "1a2");
  EXPECT_EQ(InputBox("请输入修改密码", "修改密码", {}, InputKind::kMasked).text, "新密码");
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);  // confirmed as shown
  EXPECT_EQ(InputBox("边距", {}, "4").text, "4");
}

TEST_F(FormTest, TheInputBoxSaysWhenTheTypedTextHasCharactersGbkCannotHold) {
  test::ExpectInputBoxUtf8(script, "\xE5\xAF\x86\xE7\xA0\x81\xF0\x9F\x98\x80");  // 密码 and an emoji
  test::ExpectInputBoxUtf8(script, "\xE5\xAF\x86\xE7\xA0\x81");
  // The emoji comes back as one "?", which a user could also have typed. Only fits_gbk tells the
  // two apart, so a caller storing a password has to check it.
  const InputBoxResult lossy = InputBox("请输入修改密码", "修改密码", {}, InputKind::kMasked);
  EXPECT_TRUE(lossy.confirmed);
  EXPECT_FALSE(lossy.fits_gbk);
  EXPECT_EQ(lossy.text, "密码?");
  const InputBoxResult exact = InputBox("请输入修改密码", "修改密码", {}, InputKind::kMasked);
  EXPECT_TRUE(exact.fits_gbk);
  EXPECT_EQ(exact.text, "密码");
}

class FileDialogTest : public FormTest {
 protected:
  // The base SetUp has to run first, because the owner set here is the window of the form it
  // creates.
  void SetUp() override {
    FormTest::SetUp();
    folder.Write("报表.egd", "grid");
    options.filter = "表格文件(*.egd)|*.egd|所有文件(*.*)|*.*";
    options.folder = folder.path();
    options.owner = Window();
  }
  testing_support::TempFolder folder;
  FileDialogOptions options;
};

TEST_F(FileDialogTest, TheOpenDialogReturnsTheChosenFile) {
  test::ExpectFileChoice(script, folder.File("报表.egd"));
  // Both sides go through ToOsPath, so two spellings of a path that convert alike count as equal.
  EXPECT_EQ(ToOsPath(OpenFileDialog(options)), ToOsPath(folder.File("报表.egd")));
  EXPECT_EQ(script.Seen()[0].kind, ModalKind::kDialog);
  test::ExpectDialogCancel(script);
  EXPECT_EQ(OpenFileDialog(options), "");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FileDialogTest, TheOpenDialogRefusesAMissingFileWithAMessage) {
  test::ExpectFileChoice(script, folder.File("没有.egd"));
  // Two windows are open here: the message, and beneath it the file dialog, which is the first one
  // the script saw. The close is posted to the dialog so that it is handled after this message has
  // been answered.
  script.Expect(ModalKind::kMessageLoop, [this](const ModalLoop& box) -> std::optional<int> {
    EXPECT_NE(box.text.find("文件不存在"), std::string::npos);
    PostMessageA(script.Seen().front().window, WM_CLOSE, 0, 0);  // then the user gives up
    return kAnswerOk;
  });
  EXPECT_EQ(OpenFileDialog(options), "");
  // A plain cancel would also return an empty path. Nothing left pending proves that the message
  // did appear.
  EXPECT_EQ(script.Pending(), 0);
}

TEST_F(FileDialogTest, TheSaveDialogAddsTheFiltersExtension) {
  // The name has no extension, so the first filter, *.egd, supplies it: "利润表" becomes "利润表.egd".
  test::ExpectFileChoice(script, folder.File("利润表"));
  const std::string chosen = SaveFileDialog(options);
  EXPECT_EQ(FileNamePart(chosen), "利润表.egd");
  EXPECT_EQ(ToOsPath(FolderPart(chosen)), ToOsPath(folder.path()));
}

TEST_F(FileDialogTest, ANameGbkCannotHoldIsRefusedNeverReturnedWithQuestionMarks) {
  // The path is given in the system's UTF-8 form, since a GBK path could not carry these
  // characters to the dialog at all.
  test::ExpectFileChoiceOsPath(script, ToOsPath(folder.path()) + "/\xED\x95\x9C\xEA\xB8\x80.egd");  // Hangul
  script.Expect(ModalKind::kMessageLoop, [this](const ModalLoop& box) -> std::optional<int> {
    EXPECT_NE(box.text.find("无法使用的字符"), std::string::npos);
    PostMessageA(script.Seen().front().window, WM_CLOSE, 0, 0);
    return kAnswerOk;
  });
  EXPECT_EQ(SaveFileDialog(options), "");
  EXPECT_EQ(script.Pending(), 0);
}

TEST_F(FileDialogTest, TheFolderDialogReturnsTheChosenFolder) {
  // Created first, so that the dialog is given a folder that exists.
  CreateFolder(folder.File("数据"));
  test::ExpectFileChoice(script, folder.File("数据"));
  EXPECT_EQ(ToOsPath(FolderDialog("选择文件夹", folder.path(), Window())), ToOsPath(folder.File("数据")));
}

TEST_F(FormTest, TheFontDialogKeepsThePresetWhenConfirmedAsShown) {
  FontChoice choice;
  choice.font = FontSpec{"宋体", 12, true, false, false, false};
  choice.colour = 0x0000FF;
  // The dialog is confirmed untouched, so the values checked below must have gone into it and come
  // back out unchanged.
  test::ExpectDialogConfirm(script);
  ASSERT_TRUE(FontDialog(&choice, Window()));
  EXPECT_EQ(choice.font.name, "宋体");
  EXPECT_DOUBLE_EQ(choice.font.size, 12);
  EXPECT_TRUE(choice.font.bold);
  EXPECT_EQ(choice.colour, 0x0000FFu);
  test::ExpectDialogCancel(script);
  EXPECT_FALSE(FontDialog(&choice, Window()));
}

TEST_F(FormTest, TheColourDialogReturnsTheColourOnlyWhenConfirmed) {
  // Red sits in the lowest byte: 0xD5 is 213, 0xE6 is 230 and 0xFA is 250. With three different
  // parts, swapping red and blue would show.
  Colour colour = 0xFAE6D5;  // RGB 213, 230, 250
  test::ExpectDialogConfirm(script);
  ASSERT_TRUE(ColourDialog(&colour, Window()));
  EXPECT_EQ(colour, 0xFAE6D5u);
  test::ExpectDialogCancel(script);
  // A new value, so that the last check shows a cancelled dialog leaves the caller's colour as it
  // was.
  colour = 0x123456;
  EXPECT_FALSE(ColourDialog(&colour, Window()));
  EXPECT_EQ(colour, 0x123456u);
}

}  // namespace
