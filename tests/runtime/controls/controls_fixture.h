#pragma once
// A shown form to put controls on, and a script that fails the test on a surprise box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/controls/form.h"
#include "runtime/controls/testing/controls_testing.h"

namespace controls_test {

class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    rt::FormOptions options;
    options.x = 100;
    options.y = 100;
    options.width = 480;
    options.height = 360;
    ASSERT_TRUE(form.Create("测试窗体", "测试", options));
  }
  void Show() {
    form.Show();
    rt::test::ProcessPendingEvents();
  }
  rt::HWND Window() const { return form.Handle(); }

  rt::Form form;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

}  // namespace controls_test
