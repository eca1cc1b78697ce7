#pragma once
// The demo-data window: a small frameless form, 200 × 38 at (50, 50), shown while the generator
// fills the data directory. Its one control, the tree box 本分类框, lies outside the client area;
// the employees walk the department tree through it. The window lets no messages run while it
// works, so it is as modal as the generation is long, and it is destroyed when the work ends.
#include <string>
#include <string_view>

#include "admin/demo_data.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"

namespace tarvin {

class DemoDataWindow {
 public:
  DemoDataWindow() = default;
  ~DemoDataWindow() { form.Destroy(); }
  DemoDataWindow(const DemoDataWindow&) = delete;
  DemoDataWindow& operator=(const DemoDataWindow&) = delete;

  // Creates and shows the window owned by `owner`, generates, destroys the window. False, with
  // the reason in `error`, when the window cannot be made or a step fails.
  bool GenerateDemoData(rt::HWND owner, const DemoDataFolders& folders, std::string_view password,
                        std::string* error);

  rt::Form form;
  rt::Label caption;
  rt::TreeBox 本分类框;
};

}  // namespace tarvin
