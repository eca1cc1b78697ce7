// The layer check run on a small tree: clean it passes; each planted violation fails it, naming
// the file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

struct CheckRun {
  // Stays -1 when popen gives no pipe. The clean run then fails on its status, while a planted
  // case passes its status check and fails on the empty output.
  int status = -1;
  std::string output;
};

// A tree with a runtime, ui, core, two sub-applications (documents uses goods) and a shell.
std::map<std::string, std::string> CleanTree() {
  // Keys are paths under the tree's root, values whole file texts. An include from one src folder
  // into another has a matching DEPS entry: documents.h includes goods/goods.h, and
  // tarvin_documents declares tarvin_goods. An include added between sub-applications needs its
  // entry too, or the check reports it.
  return {
      {"src/runtime/text/CMakeLists.txt", "tarvin_library(tarvin_runtime_text)\n"},
      {"src/runtime/text/text.h", "#pragma once\n#include <QString>\n#include <string>\n"},
      {"src/ui/core/CMakeLists.txt", "tarvin_library(tarvin_ui_core DEPS tarvin_runtime_text)\n"},
      {"src/ui/core/element.h", "#pragma once\n#include \"runtime/text/text.h\"\n"},
      {"src/core/CMakeLists.txt", "tarvin_library(tarvin_core DEPS tarvin_runtime_text)\n"},
      {"src/core/context.h", "#pragma once\n#include \"runtime/text/text.h\"\n"},
      {"src/goods/CMakeLists.txt", "tarvin_library(tarvin_goods DEPS tarvin_core)\n"},
      {"src/goods/goods.h", "#pragma once\n#include \"core/context.h\"\n"},
      {"src/goods/goods.cpp", "#include \"goods/goods.h\"\n\nint Goods() { return 1; }\n"},
      {"src/documents/CMakeLists.txt",
       "tarvin_library(tarvin_documents\n               DEPS tarvin_core tarvin_goods)\n"},
      {"src/documents/documents.h", "#pragma once\n#include \"goods/goods.h\"\n"},
      {"src/shell/CMakeLists.txt", "tarvin_library(tarvin_shell DEPS tarvin_documents tarvin_ui_core)\n"},
      {"src/shell/shell.cpp", "#include \"documents/documents.h\"\n#include \"ui/core/element.h\"\n"},
      {"tests/goods/goods_test.cpp", "#include \"goods/goods.h\"\n\n#include <gtest/gtest.h>\n"},
  };
}

// Writes the files and the project's .clang-format into a fresh folder and runs the check on it.
CheckRun RunCheck(const std::map<std::string, std::string>& files) {
  testing_support::TempFolder tree;
  for (const auto& [name, text] : files) tree.Write(name, text);
  std::ifstream style(PROJECT_CLANG_FORMAT);
  std::stringstream bytes;
  bytes << style.rdbuf();
  tree.Write(".clang-format", bytes.str());
  CheckRun run;
  // The quotes keep a path with spaces one shell argument. popen's read pipe carries only standard
  // output, so 2>&1 brings error text into what a failing test prints.
  const std::string command = std::string("'") + PYTHON_PROGRAM + "' '" + LAYER_CHECK_SCRIPT + "' --root '" +
                              rt::ToOsPath(tree.path()) + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  // Each problem is a line of its own; the leading line end lets a test look for a line's start.
  run.output.push_back('\n');
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  // pclose waits for the command to end and returns its wait status, not the plain exit code: on
  // Linux an exit code of 1 reads as 256. The tests therefore compare it only with 0.
  run.status = pclose(pipe);
  return run;
}

TEST(LayerCheck, CleanTreePasses) {
  const CheckRun run = RunCheck(CleanTree());
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(LayerCheck, EachPlantedViolationFailsWithItsFileAndLine) {
  const struct {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // the start of the line the check prints
  } cases[] = {
      {"Qt outside the run time", "src/goods/goods.cpp", "#include \"goods/goods.h\"\n#include <QWidget>\n",
       "src/goods/goods.cpp:2: third-party include <QWidget>"},
      {"another library outside the run time", "src/core/context.h", "#pragma once\n#include <sqlite3.h>\n",
       "src/core/context.h:2: third-party include <sqlite3.h>"},
      {"a test using a third-party header", "tests/goods/goods_test.cpp", "#include <curl/curl.h>\n",
       "tests/goods/goods_test.cpp:1: third-party include <curl/curl.h>"},
      {"core using a sub-application", "src/core/context.h", "#pragma once\n#include \"goods/goods.h\"\n",
       "src/core/context.h:2: core may not use goods: it is above it"},
      {"ui using core", "src/ui/core/element.h", "#pragma once\n#include \"core/context.h\"\n",
       "src/ui/core/element.h:2: ui/core may not use core: ui and core stay apart"},
      {"a sub-application using one it does not declare", "src/goods/goods.h",
       "#pragma once\n#include \"core/context.h\"\n#include \"documents/documents.h\"\n",
       "src/goods/goods.h:3: goods uses documents, but its CMakeLists.txt does not declare tarvin_documents"},
      {"declared dependencies in a cycle", "src/goods/CMakeLists.txt",
       "tarvin_library(tarvin_goods DEPS tarvin_core tarvin_documents)\n",
       "src/documents/CMakeLists.txt:1: declared dependencies form a cycle: tarvin_documents -> tarvin_goods "
       "-> "
       "tarvin_documents"},
      {"a file that differs from the format", "src/goods/goods.cpp",
       "#include \"goods/goods.h\"\n\nint Goods() {return 1;}\n",
       "src/goods/goods.cpp:3: differs from .clang-format"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> files = CleanTree();
    // The files named in the cases are all in the clean tree, so this overwrites a text; a
    // misspelt name would add another file instead. The map is made anew each turn, so violations
    // don't add up.
    files[c.file] = c.text;
    const CheckRun run = RunCheck(files);
    EXPECT_NE(run.status, 0) << c.what;
    // The added line end pins the match to the start of a line. The rest of that line is free, and
    // other problems may be printed beside it.
    EXPECT_NE(run.output.find(std::string("\n") + c.expected), std::string::npos) << c.what << "\n"
                                                                                  << run.output;
  }
}

}  // namespace
