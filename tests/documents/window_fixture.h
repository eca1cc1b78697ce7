#pragma once
// The document window over a shop's data: three warehouses, customers with levels and points,
// suppliers, two sales regions, a business association, a settings file with its defaults, and
// the clock on 1 March 2025. Open(mode) runs the entry's steps and the window's load without the
// modal loop, and shows the window, so tests drive it with real input.
#include <string>

#include "documents/documents_entry.h"
#include "documents/window/document_window.h"
#include "documents_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"

namespace documents_test {

inline rt::DateTime March(int day) { return rt::DateTime::FromParts(2025, 3, day); }

class WindowFixture : public DocumentsFixture {
 protected:
  WindowFixture() {
    rt::SetClockForTest(March(1).AddDays(0.4));
    MakeWarehouses({{401, "主仓库", ""}, {402, "二号仓", ""}, {403, "门店仓", ""}});
    MakeRegions({"东区", "南区"});
    MakeLevels({Level("普通", 1.0, 1, "否"), Level("金卡", 0.9, 0.8, "可")});
    MakeCustomers({Customer("800001", "张三服饰", "金卡", "南区", "zsfs", 1000, 100),
                   Customer("800002", "李四商行", "普通", "东区", "lssh"),
                   Customer("800003", "张小", "普通", "东区", "zx")});
    MakePointsRule(100, 1, 5, 100);
    MakeSuppliers({{"900001", "甲厂", "jc", "钱", "021-1", "CG250228t4", "300.5", "", ""},
                   {"900002", "乙厂", "yc", "孙", "021-2", "", "0", "", ""}});
    MakeAssociations("0.5", {{"张三服饰", "王五"}});
    SetSetting("标题控制", "纵向", "颜色");  // the file exists, so missing keys read their defaults
  }
  ~WindowFixture() override {
    documents.reset();
    rt::SetClockForTest(std::nullopt);
  }

  tarvin::DocumentWindow& Open(tarvin::DocumentMode mode) {
    documents = std::make_unique<tarvin::DocumentsModule>(context);
    // Tests of the document window alone open no line-entry window over it.
    if (!with_line_entry) documents->Hooks().open_line_entry = nullptr;
    documents->PrepareEntry(mode, tarvin::AllowedDocumentTypes(mode));
    window = documents->MakeWindow();
    EXPECT_NE(window, nullptr);
    window->商品单据.Show();
    // The window's activation arrives through the event queue; let it land now, or it takes the
    // focus from whatever a test types into next.
    rt::test::ProcessPendingEvents();
    return *window;
  }

  tarvin::DocumentState& State() { return documents->State(); }

  // Chooses type `index` of the window's type list and applies it, as a double click does.
  void ChooseType(int index) {
    ASSERT_TRUE(rt::test::DoubleClickListItem(window->单据类型框.Handle(), index));
  }

  // The next standard message box is answered with OK.
  void ExpectBox() { script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk); }

  // Appends a line to the line grid with these cells.
  void AddLine(std::initializer_list<std::pair<int, std::string>> cells) {
    const rt::GridHandle grid = window->物流高级表.Grid();
    const int row = rt::GridAppendRow(grid);
    for (const auto& [c, text] : cells) rt::GridSetCellText(grid, row, c, text);
  }

  std::unique_ptr<tarvin::DocumentsModule> documents;
  tarvin::DocumentWindow* window = nullptr;
  bool with_line_entry = false;  // the module's own line-entry window opens from the window
};

}  // namespace documents_test
