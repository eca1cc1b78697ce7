// The operator login windows driven as a user would: lists chosen with the mouse, the password typed
// into the window's own box, buttons and keys through the real input path, boxes answered by script.
#include "shell/login_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/key_settings.h"
#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/form.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "shell/program_tables.h"
#include "shell/testing/shell_testing.h"
#include "shell_fixture.h"
#include "support/table_without_field.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"
#include "ui/core/ui_model.h"
#include "ui/core/window_host.h"

namespace {

using shell_test::ShellTest;
using tarvin::LoginOutcome;
using tarvin::OperatorGroupRecord;
using tarvin::RightsList;
using tarvin::testing::LoginButton;
namespace drive = tarvin::testing;

// Each test queues in `script` what the modal loops will meet, in the order they will come, and
// only then calls the login entry. The entry does not return until the window is done with, so the
// window is driven from inside the queued handler, and the checks after the call see the outcome.
class LoginTest : public ShellTest {
 protected:
  // The tests choose groups and names by list index, so the order here matters: group 0 is 管理员
  // with yyy at 0 and 张三 at 1, and group 1 is 总部|营业员 with 李四 at 0.
  void SetUp() override {
    WriteOperators({Group("管理员", {{"yyy", "abc"}, {"张三", "zs1"}}, {"商品销售", "管理员权"}),
                    Group("总部|营业员", {{"李四", "ls"}}, {"商品销售"})});
  }

  // The login window's loop: `drive` works it, then the window must be gone (or a box may follow).
  void ExpectLoginWindow(std::function<void(rt::HWND)> drive_window) {
    // The handler keeps its own copy of `drive_window` because it runs later, inside the login
    // entry, when this helper has already returned. Locals that a test's own lambda captures by
    // reference must still be alive at that call.
    script.Expect(rt::ModalKind::kMessageLoop,
                  [drive_window](const rt::ModalLoop& loop) -> std::optional<int> {
                    EXPECT_EQ(loop.title, "操作员登录");
                    drive_window(loop.window);
                    return std::nullopt;
                  });
  }

  // Initialised while the fixture is being constructed, before SetUp runs, so Context() and
  // `globals` must already be usable once the ShellTest constructor has finished.
  tarvin::LoginModule login{Context(), globals->Login(),
                            globals->UiInstance(tarvin::ui::SubApplication::kSystem)};
};

TEST_F(LoginTest, EachMissingEntryIsAskedForInTurnAndAWrongPasswordCanBeRetried) {
  // Six attempts: without a group, without a name, without a password, with the incomplete "zs",
  // with another operator's password, and at last with the right one by Enter. The window stays
  // open after a refusal, and the group and name already chosen are kept.
  ExpectLoginWindow([](rt::HWND window) {
    drive::ClickLoginButton(window, LoginButton::kLogin);
    drive::ChooseLoginGroup(window, 0);
    drive::ClickLoginButton(window, LoginButton::kLogin);
    drive::ChooseLoginName(window, 1);
    drive::ClickLoginButton(window, LoginButton::kLogin);
    drive::TypeLoginPassword(window, "zs");
    drive::ClickLoginButton(window, LoginButton::kLogin);
    drive::ReplaceLoginPassword(window, "abc");  // yyy's, not 张三's
    drive::ClickLoginButton(window, LoginButton::kLogin);
    drive::ReplaceLoginPassword(window, "zs1");
    rt::test::KeyPress(window, rt::VK_RETURN);
  });
  // One box for each of the five refused attempts. They are queued after the window because they
  // come up while its handler is running.
  for (int box = 0; box < 5; ++box) ExpectBox(SystemUi());

  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLoggedIn);
  EXPECT_EQ(texts, (std::vector<std::string>{"请填写分组名称", "请填写用户名称", "请填写密码", "密码错误",
                                             "密码错误"}));
  // The three missing entries come with icon 0, the two wrong passwords with 48.
  EXPECT_EQ(icons, (std::vector<int>{0, 0, 0, 48, 48}));
  EXPECT_EQ(Context().operator_name, "张三");
  EXPECT_EQ(Context().operator_group, "管理员");
  EXPECT_EQ(Granted(Context().rights), (std::vector<std::string>{"商品销售", "管理员权"}));
}

TEST_F(LoginTest, TheGroupListShowsTheLastPartAndAGroupSharedByTwoRecordsGivesEachItsOwnRights) {
  // Two records carry the name 管理员 with different operators and rights, so a lookup by group name
  // would find the first one and grant 管理员权 instead of 仓库增减.
  WriteOperators({Group("管理员", {{"yyy", "abc"}}, {"管理员权"}),
                  Group("总部|营业员", {{"李四", "ls"}}, {"商品销售"}),
                  Group("管理员", {{"王五", "ww"}}, {"仓库增减"})});
  std::vector<std::string> groups;
  ExpectLoginWindow([&](rt::HWND window) {
    // The list is read inside the handler, while the login window is open; the checks on `groups`
    // wait until the entry has returned.
    for (int i = 0; i < login.Window()->用户组框.Count(); ++i)
      groups.push_back(login.Window()->用户组框.ItemText(i));
    drive::LogIn(window, 2, 0, "ww");
  });
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLoggedIn);
  EXPECT_EQ(groups, (std::vector<std::string>{"管理员", "营业员", "管理员"}));
  // The record number counts from 1 while the list index counts from 0: index 2 was chosen, so
  // record 3 is kept.
  EXPECT_EQ(globals->Login().group_record, 3);
  EXPECT_EQ(Granted(Context().rights), (std::vector<std::string>{"仓库增减"}));
}

TEST_F(LoginTest, TypedLettersOnlyTypeWhileAltKeysAndEnterRunTheCommands) {
  std::string typed;
  ExpectLoginWindow([&](rt::HWND window) {
    drive::ChooseLoginGroup(window, 0);
    drive::ChooseLoginName(window, 0);
    // These are the letters of the three commands: O logs in, B changes the password and C leaves.
    // Typed without Alt they must all arrive in the box, which `typed` records before any command
    // runs.
    drive::TypeLoginPassword(window, "OBC");
    typed = login.Window()->密码编辑框.Content();
    // The box still holds "OBC", so Alt+O is answered with 密码错误 and the Alt+B after it with
    // 现有密码错误. The two different texts show that each key reached its own command.
    rt::test::KeyPress(window, 'O', rt::test::kAltKey);
    rt::test::PressKey(rt::FindControl(window, "姓名框"), 'B', rt::test::kAltKey);  // 修改密码, from a list
    drive::ReplaceLoginPassword(window, "abc");
    // Enter is sent to the name list, not to the password box, so it has to log in from whichever
    // control has the keyboard.
    rt::test::PressKey(rt::FindControl(window, "姓名框"), rt::VK_RETURN);
  });
  ExpectBox(SystemUi());
  ExpectBox(SystemUi());
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLoggedIn);
  EXPECT_EQ(typed, "OBC");
  EXPECT_EQ(texts, (std::vector<std::string>{"密码错误", "现有密码错误"}));

  // Alt+C needs a window of its own because it ends the login: the entry returns kLeaveProgram
  // without a box.
  ExpectLoginWindow([](rt::HWND window) { rt::test::KeyPress(window, 'C', rt::test::kAltKey); });
  EXPECT_EQ(login.ReloginEntry(11), LoginOutcome::kLeaveProgram);
}

TEST_F(LoginTest, APasswordWithCharactersWhoseSecondByteIsALetterLogsIn) {
  // 說 and 時 end in the bytes of "f" and "r"; typed into the password box they stay whole.
  WriteOperators({Group("管理员", {{"yyy", "說明時1"}}, {"管理员权"})});
  std::string typed;
  ExpectLoginWindow([&](rt::HWND window) {
    drive::ChooseLoginGroup(window, 0);
    drive::ChooseLoginName(window, 0);
    // The click puts the keyboard in the password box. The text then comes in two ways, the three
    // characters committed by the input method and the "1" as an ordinary key.
    rt::test::Mouse(window, rt::test::MouseAction::kClick, 430, 174);
    rt::test::CommitInputMethodText(window, "說明時");
    rt::test::TypeText(window, "1");
    typed = login.Window()->密码编辑框.Content();
    if (typed != "說明時1") {
      rt::test::KeyPress(window, 'C', rt::test::kAltKey);  // leave rather than wait on a refusal
      return;
    }
    drive::ClickLoginButton(window, LoginButton::kLogin);
  });
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLoggedIn);
  EXPECT_EQ(typed, "說明時1");
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(Context().operator_name, "yyy");
}

TEST_F(LoginTest, ChangingAPasswordRewritesOnlyThatOperatorsItemAndTheNewOneWorksAtOnce) {
  const std::vector<OperatorGroupRecord> before = ReadOperators();
  // The old password is tried once more after the change and must be refused, and then the new one
  // logs in, all in the same window. This shows that the open window checks against the changed
  // password and not the one it read at the start.
  ExpectLoginWindow([](rt::HWND window) {
    drive::ClickHidePasswordBox(window);
    drive::ChooseLoginGroup(window, 0);
    drive::ChooseLoginName(window, 1);
    drive::TypeLoginPassword(window, "zs1");
    drive::ClickLoginButton(window, LoginButton::kChangePassword);
    drive::TypeLoginPassword(window, "zs1");
    drive::ClickLoginButton(window, LoginButton::kLogin);  // the old password
    drive::ReplaceLoginPassword(window, "新密码9");
    drive::ClickLoginButton(window, LoginButton::kLogin);
  });
  // The queue follows the handler's clicks: two input boxes for the new password, the box saying
  // it was changed, then the refusal of the old password.
  rt::test::ExpectInputBox(script, "新密码9");
  rt::test::ExpectInputBox(script, "新密码9");  // hidden input is asked twice
  ExpectBox(SystemUi());
  ExpectBox(SystemUi());

  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLoggedIn);
  EXPECT_EQ(texts, (std::vector<std::string>{"修改成功,请用新密码登陆", "密码错误"}));
  // Entry 0 of what the script saw is the login window itself, so entry 1 is the first input box.
  EXPECT_EQ(script.Seen()[1].title, "修改密码");
  const std::vector<OperatorGroupRecord> after = ReadOperators();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[1], before[1]);
  OperatorGroupRecord changed = after[0];
  EXPECT_TRUE(tarvin::VerifyOperatorPassword(changed, "张三", "新密码9"));
  EXPECT_TRUE(tarvin::VerifyOperatorPassword(changed, "yyy", "abc"));
  // The passwords of a group are stored as one text divided by "|", in the order of its operators.
  // Item 0 is yyy's and must keep its stored form exactly, not merely still verify.
  EXPECT_EQ(rt::Split(changed.passwords, "|")[0], rt::Split(before[0].passwords, "|")[0]);
  // With the old passwords put back, comparing the whole records shows that no other field was
  // touched. This must come after the checks above, which need the new passwords.
  changed.passwords = before[0].passwords;
  EXPECT_EQ(changed, before[0]) << "nothing but 张三's 密码 item changed";
}

TEST_F(LoginTest, ANewPasswordThatCannotBeStoredIsRefusedWithTheReason) {
  // The login window: the first operator with "abc", 修改密码, and then 退出.
  const auto AskToChangeThePassword = [this](bool hidden) {
    ExpectLoginWindow([hidden](rt::HWND window) {
      if (hidden) drive::ClickHidePasswordBox(window);
      drive::ChooseLoginGroup(window, 0);
      drive::ChooseLoginName(window, 0);
      drive::TypeLoginPassword(window, "abc");
      drive::ClickLoginButton(window, LoginButton::kChangePassword);
      drive::ClickLoginButton(window, LoginButton::kLeave);
    });
  };
  const std::vector<OperatorGroupRecord> before = ReadOperators();
  // `second` is used only when the password is hidden, since only then is the input asked twice.
  // In the last case "abc" and "abd" differ, so the change is refused.
  const struct {
    bool hidden;
    std::string first_utf8;
    std::string second;
    std::string message;
  } cases[] = {
      {false, "", "", "新密码不能为空"},
      {false, "a|b", "", "新密码中不能有字符“|”"},
      {true, "abc", "abd", "两次输入的新密码不一致"},
  };
  for (const auto& c : cases) {
    texts.clear();
    AskToChangeThePassword(c.hidden);
    rt::test::ExpectInputBoxUtf8(script, c.first_utf8);
    if (c.hidden) rt::test::ExpectInputBox(script, c.second);
    ExpectBox(SystemUi());
    // A refused change leaves the login window open, so it is the 退出 click at the end of the
    // handler that gives kLeaveProgram.
    EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLeaveProgram);
    EXPECT_EQ(texts, std::vector<std::string>{c.message}) << c.message;
  }
  // A character GBK cannot hold is refused as it is typed into the input box, which keeps what
  // was typed before it; cancelled then, nothing changes.
  AskToChangeThePassword(false);
  std::string kept;
  script.Expect(rt::ModalKind::kMessageLoop, [&kept](const rt::ModalLoop& loop) -> std::optional<int> {
    const rt::HWND edit = rt::test::FindControl(loop.window, "输入");
    rt::test::TypeUtf8Text(edit, "\xE5\xAF\x86\xE4\xB6\xAE");  // 密䶮
    rt::test::ProcessPendingEvents();
    kept = rt::test::ControlText(edit);
    rt::test::KeyPress(loop.window, rt::VK_ESCAPE);
    return std::nullopt;
  });
  // This box comes up while the input box's handler is still processing events, so it is queued
  // after that handler. It is answered directly and not through ExpectBox, which is why `texts`
  // stays empty below although a refusal was shown.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);  // the refusal
  texts.clear();
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLeaveProgram);
  EXPECT_EQ(kept, "密");
  EXPECT_TRUE(texts.empty());
  // A cancelled input box changes nothing and says nothing.
  AskToChangeThePassword(false);
  rt::test::ExpectInputBoxCancel(script);
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLeaveProgram);
  // One comparison covers all five attempts above: the three refused passwords, the character that
  // could not be typed and the cancelled box.
  EXPECT_EQ(ReadOperators(), before);
}

// The operator table unreadable after the window read it: the new password of 修改密码, and the one a
// first login with the default password sets, each say which table and why before "修改失败", and
// nothing is written.
TEST_F(LoginTest, APasswordThatCannotBeStoredSaysTheTableAndWhy) {
  const std::string initial = tarvin::DefaultOperatorPassword(Context().program_folder);
  // 张三 has the default password, so logging in as him asks for a new one, while yyy reaches the
  // same input box through 修改密码. Both ways of storing a password are tried on the same unreadable
  // table.
  WriteOperators({Group("管理员", {{"yyy", "abc"}, {"张三", initial}}, {"管理员权"})});
  const std::vector<OperatorGroupRecord> before = ReadOperators();
  const std::string table = Context().operator_table_path;
  const std::filesystem::path file = rt::ToOsPath(table);
  const std::filesystem::path away = rt::ToOsPath(table + ".away");
  const struct {
    int name;
    std::string typed;
    LoginButton button;
    std::size_t notices;  // boxes before the failure's
  } cases[] = {{0, "abc", LoginButton::kChangePassword, 0}, {1, initial, LoginButton::kLogin, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    texts.clear();
    ExpectLoginWindow([&](rt::HWND window) {
      drive::ChooseLoginGroup(window, 0);
      drive::ChooseLoginName(window, c.name);
      drive::TypeLoginPassword(window, c.typed);
      // Out of the program's sight, as another program or a failing disk would do it.
      std::filesystem::rename(file, away);
      // A directory under the table's name makes the path exist but not readable as a file. The
      // swap comes after the choices and the typing, so the window has already read its operators
      // and only the storing fails.
      std::filesystem::create_directory(file);
      drive::ClickLoginButton(window, c.button);
      drive::ClickLoginButton(window, LoginButton::kLeave);
    });
    // The default password's notice comes before the input box, so the second case expects one box
    // more than the first.
    for (std::size_t k = 0; k < c.notices; ++k) ExpectBox(SystemUi());
    rt::test::ExpectInputBox(script, "新密码9");
    ExpectBox(SystemUi());
    EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLeaveProgram);
    // The real table must be back before ReadOperators, and before the next case opens the login
    // window again.
    std::filesystem::remove_all(file);
    std::filesystem::rename(away, file);
    ASSERT_EQ(texts.size(), c.notices + 1);
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the table that could not be read; the next line checks how it ends.
    EXPECT_EQ(texts.back().rfind("无法读取 " + tarvin::ShownFileName(table), 0), 0u) << texts.back();
    EXPECT_TRUE(texts.back().ends_with("，修改失败")) << texts.back();
    EXPECT_EQ(ReadOperators(), before);
  }
}

// The operator table lacking a field the login reads is refused at open under the start's check:
// the login says which table lacks which field before the program ends.
TEST_F(LoginTest, AnOperatorTableLackingAFieldIsSaidWithTheFieldBeforeTheProgramEnds) {
  // The open tables are closed and the field check is taken off while the table without 分组 is
  // written. The check is set again before the login, since it is what refuses the table at open.
  rt::Tables().CloseAll();
  fields_check.reset();
  testing_support::WriteWithoutField(Context().operator_table_path, tarvin::TablePassword(Context()).View(),
                                     "分组");
  fields_check = tarvin::ProgramFieldsCheck(Context().program_folder,
                                            [this] { return tarvin::TablePassword(Context()); });
  texts.clear();
  // No login window is queued: the entry stops at the table, shows this one box and returns.
  ExpectBox(SystemUi());
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLeaveProgram);
  EXPECT_EQ(texts,
            std::vector<std::string>{"无法打开操作员数据表 tzrb\\pswd.edb（缺少字段“分组”），程序将退出。"});
}

TEST_F(LoginTest, ALoginWithTheDefaultPasswordCompletesOnlyOnceANewOneIsSet) {
  const std::string initial = tarvin::DefaultOperatorPassword(Context().program_folder);
  ASSERT_EQ(initial, "123");
  WriteOperators({Group("管理员", {{"yyy", initial}}, {"管理员权"})});
  ExpectLoginWindow([&](rt::HWND window) {
    // The password stays in the box after an attempt that did not complete, so the two later
    // attempts only click 登录 again.
    drive::LogIn(window, 0, 0, initial);                   // the notice, then the input box is cancelled
    drive::ClickLoginButton(window, LoginButton::kLogin);  // the notice, then the same password again
    drive::ClickLoginButton(window, LoginButton::kLogin);  // the notice, then a new one
  });
  // The queue by attempt: a notice and a cancelled input; a notice, the default password again and
  // the box refusing it; a notice and the new password. That makes four boxes and three inputs.
  // The last input completes the login without another click.
  ExpectBox(SystemUi());
  rt::test::ExpectInputBoxCancel(script);
  ExpectBox(SystemUi());
  rt::test::ExpectInputBox(script, initial);
  ExpectBox(SystemUi());
  ExpectBox(SystemUi());
  rt::test::ExpectInputBox(script, "店长2025");

  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLoggedIn);
  EXPECT_EQ(texts, (std::vector<std::string>{"您使用的是初始密码，请先设置新的密码再登录。",
                                             "您使用的是初始密码，请先设置新的密码再登录。",
                                             "新密码不能与初始密码相同",
                                             "您使用的是初始密码，请先设置新的密码再登录。"}));
  EXPECT_EQ(Context().operator_name, "yyy");
  const OperatorGroupRecord stored = ReadOperators().at(0);
  EXPECT_TRUE(tarvin::VerifyOperatorPassword(stored, "yyy", "店长2025"));
  EXPECT_FALSE(tarvin::VerifyOperatorPassword(stored, "yyy", initial));
}

TEST_F(LoginTest, AnOperatorTableThatCannotBeOpenedIsReportedAndEndsTheProgram) {
  ASSERT_TRUE(rt::RemoveFile(Context().operator_table_path));
  moves->TakeFaults();  // the test's own doing
  ExpectBox(SystemUi());
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kLeaveProgram);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("tzrb\\pswd.edb"), std::string::npos);
}

TEST_F(LoginTest, ClosingTheWindowChangesNothingAndAReloginShowsTheOwnerAgain) {
  Context().operator_name = "earlier";
  // Closing the window gives kClosed, unlike the 退出 button, which gives kLeaveProgram. The message
  // is posted, so it is handled by the window's loop and not inside this call.
  ExpectLoginWindow([](rt::HWND window) { rt::PostMessageA(window, rt::WM_CLOSE, 0, 0); });
  EXPECT_EQ(login.LoginModuleEntry(11), LoginOutcome::kClosed);
  EXPECT_EQ(Context().operator_name, "earlier");

  rt::Form owner;
  ASSERT_TRUE(owner.Create("MainWindow", "Tarvin服装鞋帽全面管理5.13.0.0"));
  Context().owner_window = owner.Handle();
  // Rights from an earlier login, which the new login must replace and not add to: 数据备份 may not
  // appear among the granted rights below.
  Context().rights = {{"数据备份"}, {1}};
  ExpectLoginWindow([](rt::HWND window) { drive::LogIn(window, 1, 0, "ls"); });
  EXPECT_EQ(login.ReloginEntry(11), LoginOutcome::kLoggedIn);
  EXPECT_TRUE(owner.Visible());
  EXPECT_EQ(Context().operator_name, "李四");
  // The context keeps the group's full stored name, although the login window lists only its last
  // part, 营业员.
  EXPECT_EQ(Context().operator_group, "总部|营业员");
  EXPECT_EQ(Granted(Context().rights), (std::vector<std::string>{"商品销售"}));
}

// The login window reads the skin the system windows share (the owner caption's first 8 bytes in
// zovo.ini [皮肤]) as they do: a stored picture whose file is gone gives the default one.
TEST_F(LoginTest, AStoredSkinWhoseFileIsGoneGivesTheDefaultPictureAsInTheOtherSystemWindows) {
  ASSERT_GT(rt::FileSize(rt::JoinPath(Context().program_folder, "skin\\bk\\2.jpg")), 0);
  rt::Form owner;
  ASSERT_TRUE(owner.Create("MainWindow", "Tarvin服装鞋帽全面管理5.13.0.0"));
  Context().owner_window = owner.Handle();
  // The key is the caption's first 8 bytes in GBK: six for "Tarvin" and two for 服. A caption that
  // began differently would be looked up under another key, and this stored picture would never be
  // tried.
  rt::WriteIniItem(rt::JoinPath(Context().program_folder, "zovo.ini"), "皮肤", "Tarvin服",
                   "/moved/skin/bk/5.jpg");
  rt::LPARAM skin = 0;
  ExpectLoginWindow([&skin](rt::HWND window) {
    // The skin is asked for while the window still exists; any answer but 0 means that it has a
    // picture in spite of the missing file.
    skin = rt::SendMessageA(window, tarvin::ui::kMsgGetSkinImage, 0, 0);
    rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(login.ReloginEntry(11), LoginOutcome::kClosed);
  EXPECT_NE(skin, 0);
}

// The login window is the skin and its own buttons: no caption row (no icon, caption text or
// caption buttons) and square corners.
TEST_F(LoginTest, TheLoginWindowHasNoCaptionRowAndSquareCorners) {
  tarvin::ui::UiLibraryInstance& ui = globals->UiInstance(tarvin::ui::SubApplication::kSystem).Ui();
  bool seen = false;
  ExpectLoginWindow([&](rt::HWND window) {
    const auto* host = dynamic_cast<const tarvin::ui::WindowHost*>(
        tarvin::ui::WindowHostOf(ui, tarvin::ui::FindWindowIndex(ui, window)));
    // A failed ASSERT leaves only this handler, not the test, and would skip the close message
    // below. `seen` is set after it, so the check at the end shows that the handler got past this
    // point.
    ASSERT_NE(host, nullptr);
    seen = true;
    EXPECT_EQ(host->caption_button_bits, 0);
    EXPECT_TRUE(host->caption_buttons.empty());
    EXPECT_EQ(host->background_mode, 0);
    rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(login.ReloginEntry(11), LoginOutcome::kClosed);
  EXPECT_TRUE(seen);
}

TEST_F(LoginTest, TheUnitWindowOffersEachOperatorsUnitsAndReportsThroughTheStandardBox) {
  OperatorGroupRecord group = Group("管理员", {{"yyy", "abc"}, {"张三", "zs1"}}, {"管理员权"});
  // The units of a group's operators are divided by "|", one operator's units by "&", and a unit's
  // name from its code by "!". Here yyy has 总店 with 1001 and 分店 with 1002, and 张三 has none.
  group.units = "总店!1001&分店!1002|";
  WriteOperators({group});
  std::vector<std::string> units;
  ExpectLoginWindow([&](rt::HWND window) {
    drive::ChooseLoginGroup(window, 0);
    drive::ChooseLoginName(window, 0);
    // The units belong to the operator, so the list is read only after group and name are chosen.
    // It shows the names without their codes.
    for (int i = 0; i < login.Window()->单位组合框.Count(); ++i)
      units.push_back(login.Window()->单位组合框.ItemText(i));
    drive::TypeLoginPassword(window, "abc");
    // Group, name and password are right but no unit is chosen, so this attempt is refused with
    // 请选择核算单位. Unit 1 is then 分店, whose code 1002 ends up in the login state.
    drive::ClickLoginButton(window, LoginButton::kLogin);
    drive::ChooseLoginUnit(window, 1);
    drive::ClickHidePasswordBox(window);  // the unit window logs in from its check box
  });
  ExpectStandardBox();
  // 21 opens the window with the unit list, where the other tests pass 11.
  EXPECT_EQ(login.LoginModuleEntry(21), LoginOutcome::kLoggedIn);
  EXPECT_EQ(units, (std::vector<std::string>{"总店", "分店"}));
  EXPECT_EQ(texts, std::vector<std::string>{"请选择核算单位"});
  EXPECT_EQ(globals->Login().unit_name, "分店");
  EXPECT_EQ(globals->Login().unit_code, "1002");
}

}  // namespace
