// The sweep over a form's text entries: a box that keeps its gate passes and is left holding what
// it held; a box whose window puts back what the gate kept out, or that cannot be given the
// keyboard, is named with what is wrong.
#include "runtime/grid/testing/entry_sweep.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/controls_fixture.h"
#include "runtime/controls/edit_box.h"
#include "runtime/text/field_declaration.h"
#include "runtime/text/gbk.h"

namespace {

using controls_test::FormTest;

// 供应商 名称: 10 bytes, and "!" parts the list it is joined into.
const rt::FieldDeclaration kName{{{"gyk\\gysz", "名称", 10, "!"}}, ""};
// The same as a key name: a window stores it without blanks at its ends.
const rt::FieldDeclaration kKeyName{{{"gyk\\gysz", "名称", 10, "!", true}}, ""};

class EntrySweepTest : public FormTest {
 protected:
  std::map<std::string, std::string> Sweep() {
    std::map<std::string, std::string> faults;
    for (const rt::test::SweepFault& fault : rt::test::SweepTextEntries(Window(), "测试"))
      faults[rt::GbkToUtf8(fault.entry)] = fault.fault;
    return faults;
  }
};

TEST_F(EntrySweepTest, ABoxThatKeepsItsGatePassesAndHoldsWhatItHeld) {
  rt::EditBox line, multi;
  ASSERT_TRUE(line.Create(Window(), "编辑框1", 10, 10, 160, 22, "王商行"));
  ASSERT_TRUE(
      multi.Create(Window(), "编辑框2", 10, 40, 160, 60, "甲\r\n乙", {.kind = rt::EditKind::kMultiLine}));
  for (rt::EditBox* box : {&line, &multi}) {
    box->SetMaxLength(kName.Limit());
    box->SetFieldBinding(kName);
  }
  Show();
  EXPECT_TRUE(Sweep().empty());
  EXPECT_EQ(line.Text(), "王商行");
  EXPECT_EQ(multi.Text(), "甲\r\n乙");
  EXPECT_TRUE(surprises.empty());
}

// Each box's window rewrites what it is given as the program, past the gate: the sweep names the
// box and what it then holds.
TEST_F(EntrySweepTest, ABoxWhoseWindowPutsBackWhatTheGateKeptOutIsNamed) {
  struct Case {
    const char* box;
    std::string added;  // what the window appends to every text it is given
    const char* fault;  // the start of what the sweep says (UTF-8)
    const rt::FieldDeclaration& declaration = kName;
    const char* only_after = nullptr;  // appended only to this text
  };
  const Case cases[] = {
      {"编辑框1", "\t", "holds the control character U+0009"},
      {"编辑框2", std::string(12, 'z'), "bytes where its field takes 10"},
      {"编辑框3", "!", "holds the separator"},
      // As the program's, past the declaration: the key name is stored with the blank.
      {"编辑框4", " ", "with blanks at its ends", kKeyName},
      // A pasted row's second cell put back after its first.
      {"编辑框5", "34", "the cells run together", kName, "12"},
  };
  constexpr int kBoxes = std::size(cases);
  rt::EditBox boxes[kBoxes];
  for (int i = 0; i < kBoxes; ++i) {
    rt::EditBox& box = boxes[i];
    ASSERT_TRUE(box.Create(Window(), cases[i].box, 10, 10 + 30 * i, 160, 22));
    box.SetMaxLength(cases[i].declaration.Limit());
    box.SetFieldBinding(cases[i].declaration);
    const std::string added = cases[i].added;
    const char* only_after = cases[i].only_after;
    box.On(rt::Event::kChanged, [&box, added, only_after] {
      const std::string text = box.Text();
      if (only_after != nullptr && text != only_after) return;
      if (!text.empty() && !text.ends_with(added)) box.SetText(text + added);
    });
  }
  Show();
  const std::map<std::string, std::string> faults = Sweep();
  ASSERT_EQ(faults.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    const auto found = faults.find(rt::GbkToUtf8(std::string("测试/") + c.box));
    ASSERT_NE(found, faults.end());
    EXPECT_NE(found->second.find(c.fault), std::string::npos) << found->second;
  }
}

TEST_F(EntrySweepTest, ABoxThatCannotBeGivenTheKeyboardIsNamed) {
  rt::EditBox box;
  rt::Button button;
  ASSERT_TRUE(box.Create(Window(), "编辑框1", 10, 10, 160, 22));
  ASSERT_TRUE(button.Create(Window(), "按钮1", 10, 40, 80, 24, "确定"));
  box.SetFieldBinding(kName);
  box.On(rt::Event::kGotFocus, [&button] { button.SetFocus(); });
  Show();
  const std::map<std::string, std::string> faults = Sweep();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults.begin()->first, rt::GbkToUtf8("测试/编辑框1"));
  EXPECT_NE(faults.begin()->second.find("cannot be given the keyboard"), std::string::npos)
      << faults.begin()->second;
}

}  // namespace
