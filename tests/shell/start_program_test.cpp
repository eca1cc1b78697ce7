#include "shell/start_program.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/operator_table.h"
#include "core/shared_context.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/files/manual_page.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/first_run.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/testing/shell_testing.h"
#include "support/child_entry.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace {

// A box of the library, confirmed with Enter as a user would.
void ExpectBoxConfirmed(rt::test::ModalScript& script) {
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::test::KeyPress(loop.window, rt::VK_RETURN);
    return std::nullopt;
  });
}

// Each test has its own runtime folder, so the single-instance locks of tests running at the same
// time, and of a real copy of the program, never meet.
class StartProgramTest : public ::testing::Test {
 protected:
  StartProgramTest() {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) old_runtime_dir_ = old;
    had_runtime_dir_ = old != nullptr;
    setenv("XDG_RUNTIME_DIR", rt::ToOsPath(runtime_dir_.path()).c_str(), 1);
  }
  ~StartProgramTest() override {
    if (had_runtime_dir_)
      setenv("XDG_RUNTIME_DIR", old_runtime_dir_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

  int Start(const testing_support::TempFolder& folder) {
    std::string program = rt::ToOsPath(folder.path());
    char name[] = "tarvin";
    char quit[] = "--quit-after-start";
    char data[] = "--data";
    char* argv[] = {name, quit, data, program.data(), nullptr};
    return tarvin::StartProgram(4, argv);
  }

 private:
  testing_support::TempFolder runtime_dir_;
  std::string old_runtime_dir_;
  bool had_runtime_dir_ = false;
};

// The first login on a fresh folder: 管理员 / yyy / the default password, which must be replaced.
void ExpectFirstLogin(rt::test::ModalScript& script, const std::string& new_password) {
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::testing::LogIn(loop.window, 0, 0, "123");
    return std::nullopt;
  });
  ExpectBoxConfirmed(script);
  rt::test::ExpectInputBox(script, new_password);
}

// The login shows and nobody touches it.
void ExpectLoginLeftAlone(rt::test::ModalScript& script) {
  script.Expect(rt::ModalKind::kMessageLoop,
                [](const rt::ModalLoop&) -> std::optional<int> { return std::nullopt; });
}

// What scripts/run.sh sets for the program's own heap reaches no process the program starts: the
// manual's browser is started with an environment without it.
TEST_F(StartProgramTest, AChildOfTheProgramInheritsNoneOfItsOwnStartVariables) {
  setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
  char name[] = "tarvin";
  char help[] = "--help";
  char* argv[] = {name, help, nullptr};
  EXPECT_EQ(tarvin::StartProgram(2, argv), 0);
  EXPECT_EQ(std::getenv("GLIBC_TUNABLES"), nullptr);

  // A stand-in browser that writes down the environment it was given beside the page.
  testing_support::TempFolder folder;
  folder.Write("bin\\xdg-open", "#!/bin/sh\nenv > \"$1.env.tmp\" && mv \"$1.env.tmp\" \"$1.env\"\n");
  ASSERT_EQ(chmod(rt::ToOsPath(folder.File("bin\\xdg-open")).c_str(), 0755), 0);
  folder.Write("软件说明\\index.htm", "<html></html>");
  const std::string path_before = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (rt::ToOsPath(folder.File("bin")) + ":" + path_before).c_str(), 1);
  rt::SetManualPageOpenerForTest({});  // the real start of a browser, this once
  const bool opened = rt::OpenManualPage(folder.path(), "软件说明\\index.htm");
  rt::SetManualPageOpenerForTest([](const std::string&) { return true; });
  setenv("PATH", path_before.c_str(), 1);
  ASSERT_TRUE(opened);
  const std::string written = folder.File("软件说明\\index.htm.env");
  ASSERT_TRUE(testing_support::WaitUntil([&] { return rt::FileExists(written); }));
  const std::string environment = folder.Read("软件说明\\index.htm.env");
  EXPECT_NE(environment.find("PATH="), std::string::npos);
  EXPECT_EQ(environment.find("GLIBC_TUNABLES"), std::string::npos);
}

// The program started under a file-size limit (ulimit -f) smaller than a file it ships: the copy
// past the limit fails with its reason and the start ends with exit code 2, instead of the
// limit's signal ending the program. The child sets only the limit; StartProgram does the rest.
constexpr char kStartUnderFileSizeLimit[] = "start-under-file-size-limit";

int StartUnderFileSizeLimit(const std::vector<std::string>& args) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = 4 << 10;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
  std::string program = args.at(0);
  char name[] = "tarvin";
  char quit[] = "--quit-after-start";
  char data[] = "--data";
  char* argv[] = {name, quit, data, program.data(), nullptr};
  // The failure is said in a box too, which the child answers as its owner would.
  std::string said;
  rt::test::ModalScript script([](const std::string&) {});
  script.Expect(rt::ModalKind::kMessageLoop, [&said](const rt::ModalLoop& loop) -> std::optional<int> {
    said = loop.text;
    return rt::kAnswerOk;
  });
  const int exit_code = tarvin::StartProgram(4, argv);
  if (exit_code != 2) return 11;
  if (rt::FileLastError().find("文件超过了允许的大小") == std::string::npos) return 12;
  return said.find("文件超过了允许的大小") != std::string::npos ? 0 : 13;
}

const testing_support::ChildEntryRegistration kStartUnderLimit{kStartUnderFileSizeLimit,
                                                               &StartUnderFileSizeLimit};

TEST_F(StartProgramTest, AWritePastTheFileSizeLimitFailsWithItsReasonInsteadOfEndingTheProgram) {
  testing_support::TempFolder folder;
  EXPECT_EQ(testing_support::RunChildEntry(kStartUnderFileSizeLimit, {rt::ToOsPath(folder.path())}), 0);
}

// Started from the desktop, a program folder that cannot be made ready is said in a box with its
// reason (a file where the folder or one of its parents should be), then the program ends.
TEST_F(StartProgramTest, AProgramFolderThatCannotBeMadeIsSaidInABoxWithItsReason) {
  testing_support::TempFolder parent;
  parent.Write("shop", "a file where the program folder goes");
  for (const std::string& place : {parent.File("shop"), parent.File("shop\\data")}) {
    SCOPED_TRACE(place);
    rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    std::string program = rt::ToOsPath(place);
    char name[] = "tarvin";
    char quit[] = "--quit-after-start";
    char data[] = "--data";
    char* argv[] = {name, quit, data, program.data(), nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(tarvin::StartProgram(4, argv), 2);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(script.Seen().size(), 1u);
    const std::string said = script.Seen()[0].text;
    EXPECT_NE(said.find("无法准备程序文件夹"), std::string::npos) << said;
    EXPECT_NE(said.find("shop”是文件，不是文件夹"), std::string::npos) << said;
    EXPECT_EQ(script.Seen()[0].icon, rt::kBoxCritical);
  }
  EXPECT_EQ(parent.Read("shop"), "a file where the program folder goes");
}

// Every other start that ends before the main window with a nonzero code says why in the same
// box: an option the program does not know, a main window the window system does not make.
TEST_F(StartProgramTest, AStartThatEndsBeforeTheMainWindowSaysWhyInABox) {
  testing_support::TempFolder folder;
  std::string program = rt::ToOsPath(folder.path());
  char name[] = "tarvin";
  char data[] = "--data";
  std::string unknown = rt::GbkToUtf8("--颜色");  // as the system gives it
  char quit[] = "--quit-after-start";
  const struct {
    const char* what;
    std::vector<char*> arguments;
    bool refuse_form;
    std::vector<std::string> said;
  } cases[] = {
      {"an unknown option",
       {name, data, program.data(), unknown.data()},
       false,
       {"无法识别的启动参数，程序不能启动：--颜色", "--data DIR"}},
      {"no main window", {name, quit, data, program.data()}, true, {"无法建立程序主窗口，程序不能启动。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    if (c.refuse_form) tarvin::MainWindow::RefuseNextFormForTest();
    std::vector<char*> argv = c.arguments;
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(tarvin::StartProgram(static_cast<int>(argv.size()) - 1, argv.data()), 2);
    const std::string stderr_text = testing::internal::GetCapturedStderr();
    ASSERT_EQ(script.Seen().size(), 1u) << stderr_text;
    const std::string said = script.Seen()[0].text;
    for (const std::string& words : c.said) EXPECT_NE(said.find(words), std::string::npos) << said;
    EXPECT_EQ(script.Seen()[0].icon, rt::kBoxCritical);
    EXPECT_NE(stderr_text.find(rt::GbkToUtf8(c.said[0])), std::string::npos) << stderr_text;
  }
}

TEST_F(StartProgramTest, AFreshFolderRunsFirstRunThenLogsInWithANewPasswordAndEndsWithExitCodeZero) {
  testing_support::TempFolder folder;
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  ExpectFirstLogin(script, "店长的密码");
  EXPECT_EQ(Start(folder), 0);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(rt::FileExists(folder.File("keys.ini")));
  EXPECT_TRUE(rt::FileExists(folder.File("tzrb\\tzrb.edb")));
  EXPECT_TRUE(rt::FileExists(folder.File("hsk\\pz.edb")));
  EXPECT_FALSE(rt::FileExists(folder.File(std::string(tarvin::kFirstRunFlagName))));
  EXPECT_EQ(rt::ReadIniItem(folder.File("bl.ini"), "漏洞", "数值"), "13");
  tarvin::SharedContext context;
  ASSERT_TRUE(tarvin::SetUpSharedContext(context, folder.path()));
  rt::TableFile operators;
  ASSERT_TRUE(operators.Open(context.operator_table_path, tarvin::TablePassword(context).View()));
  EXPECT_TRUE(
      tarvin::VerifyOperatorPassword(tarvin::ReadOperatorGroupRecord(operators), "yyy", "店长的密码"));
  operators.Close();
  // The run released its single-instance event.
  EXPECT_EQ(rt::OpenEventA(rt::EVENT_ALL_ACCESS, rt::FALSE, std::string(tarvin::kProductTitle).c_str()), 0u);
}

TEST_F(StartProgramTest, AFailedFirstRunEndsBeforeTheLoginAndRunsAgainAtTheNextStart) {
  testing_support::TempFolder folder;
  folder.Write("lsk", "a file where the scratch folder goes");
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  ExpectBoxConfirmed(script);
  EXPECT_EQ(Start(folder), 1);
  EXPECT_TRUE(rt::FileExists(folder.File(std::string(tarvin::kFirstRunFlagName))));
  EXPECT_FALSE(rt::FileExists(folder.File("bl.ini")));

  ASSERT_TRUE(rt::RemoveFile(folder.File("lsk")));
  ExpectFirstLogin(script, "abc987");
  EXPECT_EQ(Start(folder), 0);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_FALSE(rt::FileExists(folder.File(std::string(tarvin::kFirstRunFlagName))));
  EXPECT_EQ(rt::ReadIniItem(folder.File("bl.ini"), "漏洞", "数值"), "13");
}

TEST_F(StartProgramTest, ClosingTheFirstLoginWindowEndsTheProgramWithExitCodeZero) {
  testing_support::TempFolder folder;
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  EXPECT_EQ(Start(folder), 0);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(rt::FileExists(folder.File("tzrb\\tzrb.edb"))) << "first run came before the login";
}

TEST_F(StartProgramTest, DamagedKeysAreReportedAndTheProgramEndsWithoutReplacingThem) {
  testing_support::TempFolder folder;
  const std::string damaged = "[keys]\r\nKeyText=abc\r\nItem0=not hex\r\n";
  folder.Write("keys.ini", damaged);
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  EXPECT_EQ(Start(folder), 1);
  EXPECT_EQ(script.Pending(), 0) << "the message box was shown";
  EXPECT_EQ(folder.Read("keys.ini"), damaged);
}

// What start-up does with the key file: an empty folder gets new keys, a data set whose keys.ini is
// missing or damaged gets none (the program names the file, asks for it from a backup and ends).
// --quit-after-start ends each run that gets as far as the login once the login shows.
TEST_F(StartProgramTest, KeysAreMadeOnlyForAnEmptyFolderAndNeverBesideAnExistingDataSet) {
  const std::string damaged = "[keys]\r\nKeyText=abc\r\nItem0=not hex\r\n";
  const struct {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files;
    int exit_code;
    bool keys_made;
    const char* said;  // on stderr, UTF-8
  } cases[] = {
      {"an empty folder", {}, 0, true, ""},
      {"operators without keys", {{"tzrb\\pswd.edb", "x"}}, 1, false, "keys.ini，无法打开数据。请从备份"},
      {"goods without keys", {{"spk\\spkc.edb", "x"}}, 1, false, "缺少密钥文件"},
      {"damaged keys beside a data set", {{"keys.ini", damaged}, {"spk\\spkc.edb", "x"}}, 1, false, "已损坏"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    for (const auto& [name, bytes] : c.files) folder.Write(name, bytes);
    const std::string keys_before = rt::FileExists(folder.File("keys.ini")) ? folder.Read("keys.ini") : "";
    rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
    if (c.exit_code != 0)
      ExpectBoxConfirmed(script);
    else
      ExpectLoginLeftAlone(script);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start(folder), c.exit_code);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_NE(said.find(rt::GbkToUtf8(c.said)), std::string::npos) << said;
    if (c.keys_made) {
      EXPECT_TRUE(rt::FileExists(folder.File("keys.ini")));
      EXPECT_TRUE(rt::FileExists(folder.File("tzrb\\tzrb.edb"))) << "first run ran";
    } else if (keys_before.empty()) {
      EXPECT_FALSE(rt::FileExists(folder.File("keys.ini")));
    } else {
      EXPECT_EQ(folder.Read("keys.ini"), keys_before);
    }
  }
}

TEST_F(StartProgramTest, QuitAfterStartEndsAtTheLoginOfAFreshAndOfAnExistingFolder) {
  testing_support::TempFolder folder;
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  ExpectLoginLeftAlone(script);
  ExpectLoginLeftAlone(script);
  EXPECT_EQ(Start(folder), 0) << "a fresh folder: first run, then the login shows and the run ends";
  EXPECT_TRUE(rt::FileExists(folder.File("tzrb\\tzrb.edb")));
  EXPECT_EQ(Start(folder), 0) << "the same folder again";
  EXPECT_EQ(script.Pending(), 0);
}

// What the shop did to a shipped file is kept by every later start: cspz.ini without its last
// line and an emptied manual page are not copied over again.
TEST_F(StartProgramTest, ShippedFilesTheShopShortenedOrEmptiedSurviveARestart) {
  testing_support::TempFolder folder;
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  ExpectLoginLeftAlone(script);
  ExpectLoginLeftAlone(script);
  ASSERT_EQ(Start(folder), 0);
  const std::string settings = folder.Read("cspz.ini");
  std::string shortened = settings.substr(0, settings.find_last_not_of("\r\n") + 1);
  shortened.resize(shortened.rfind('\n') + 1);
  ASSERT_LT(shortened.size(), settings.size());
  ASSERT_EQ(settings.compare(0, shortened.size(), shortened), 0) << "the shop's copy begins the shipped file";
  folder.Write("cspz.ini", shortened);
  const std::string manual = "软件说明\\Tarvin软件说明书\\index.htm";
  ASSERT_FALSE(folder.Read(manual).empty());
  folder.Write(manual, "");
  EXPECT_EQ(Start(folder), 0);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(folder.Read("cspz.ini"), shortened);
  EXPECT_EQ(folder.Read(manual), "");
}

TEST(StartProgramOptions, HelpPrintsTheUsageAndEndsWithExitCodeZero) {
  char name[] = "tarvin";
  char help[] = "--help";
  char* argv[] = {name, help, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(tarvin::StartProgram(2, argv), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("usage: tarvin"), std::string::npos) << printed;
  EXPECT_NE(printed.find("--data DIR"), std::string::npos);
}

TEST_F(StartProgramTest, ASecondCopySaysSoInABoxAndEndsBeforeMakingAnythingInTheProgramFolder) {
  rt::HANDLE32 running = 0;
  ASSERT_EQ(tarvin::EnsureSingleInstance(tarvin::kProductTitle, running), 0);
  ASSERT_NE(running, 0u);
  testing_support::TempFolder folder;
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  ExpectBoxConfirmed(script);
  EXPECT_EQ(Start(folder), 0);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(rt::ListFiles(folder.path()).empty());
  EXPECT_TRUE(rt::ListFolders(folder.path()).empty());
  rt::CloseHandle(running);
}

TEST_F(StartProgramTest, OfCopiesStartingTogetherExactlyOneRuns) {
  testing_support::TempFolder folder;
  const std::string arrived = rt::ToOsPath(folder.File("arrived"));
  const std::vector<int> results = testing_support::RunChildrenTogether(4, [&](int) {
    rt::HANDLE32 event = 0;
    const int second = tarvin::EnsureSingleInstance(tarvin::kProductTitle, event);
    testing_support::MeetAll(arrived, 4);  // a copy that runs keeps running while the others look
    return second == 0 && event != 0 ? 1 : 0;
  });
  int running = 0;
  for (int r : results) running += r;
  EXPECT_EQ(running, 1);
}

TEST(StartProgramOptions, UnknownOptionEndsAtOnceWithExitCodeTwo) {
  char name[] = "tarvin";
  char bad[] = "--no-such-option";
  char* argv[] = {name, bad, nullptr};
  // Said in a box too (AStartThatEndsBeforeTheMainWindowSaysWhyInABox), answered as its owner would.
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  EXPECT_EQ(tarvin::StartProgram(2, argv), 2);
  EXPECT_EQ(script.Seen().size(), 1u);
}

TEST(StartProgramOptions, NoOptionSetsTheOperatingMode) {
  for (const char* option : {"--mode", "--operating-mode", "--mode=21"}) {
    char name[] = "tarvin";
    std::string text = option;
    char value[] = "21";
    char* argv[] = {name, text.data(), value, nullptr};
    rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);  // the refusal's box
    EXPECT_EQ(tarvin::StartProgram(3, argv), 2) << option;
  }
}

}  // namespace
