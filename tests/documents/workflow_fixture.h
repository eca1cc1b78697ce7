#pragma once
// The document window with the two deposit ledgers and a document on screen that is ready for the
// workflow: its type chosen, a warehouse, one complete line entered through line entry (the
// line-entry window itself is stood in for by the hook), and the calls into checkout, posting,
// printing and help recorded.
#include <string>
#include <vector>

#include "core/reconciliation.h"
#include "documents/doc_deposit.h"
#include "window_fixture.h"

namespace documents_test {

class WorkflowFixture : public WindowFixture {
 protected:
  WorkflowFixture() {
    rt::CreateFolder(rt::JoinPath(folder.path(), "dzk"));
    MakeTable(SalesLedger(), tarvin::ReconciliationFields(), {});
    MakeTable(PurchaseLedger(), tarvin::ReconciliationFields(), {});
    MakeTable(SalesArchive(), tarvin::ReconciliationFields(), {});
    MakeTable(PurchaseArchive(), tarvin::ReconciliationFields(), {});
  }
  // The window closes while `calls`, which its hooks write into, still exists.
  ~WorkflowFixture() override { documents.reset(); }

  std::string SalesLedger() const { return rt::JoinPath(folder.path(), "dzk\\spdzd.edb"); }
  std::string PurchaseLedger() const { return rt::JoinPath(folder.path(), "dzk\\gjdzd.edb"); }
  // Where the shift handover moves the two ledgers' entries.
  std::string SalesArchive() const { return rt::JoinPath(folder.path(), "dzk\\cjdzd.edb"); }
  std::string PurchaseArchive() const { return rt::JoinPath(folder.path(), "dzk\\cxdzd.edb"); }
  std::string Backup() const { return rt::JoinPath(folder.path(), "bak\\xsk\\lszdt.edb"); }

  // Opens the window and records what it hands to later parts.
  tarvin::DocumentWindow& OpenRecorded(tarvin::DocumentMode mode) {
    tarvin::DocumentWindow& w = Open(mode);
    tarvin::DocumentHooks& hooks = documents->Hooks();
    const auto note = [this](const char* name) {
      return [this, name](tarvin::DocumentWindow& window) {
        calls.push_back(std::string(name) + ":" + std::to_string(window.State().identity.Type()));
      };
    };
    hooks.open_checkout = note("checkout");
    hooks.post_document = note("post");
    hooks.print_document = [this](tarvin::DocumentWindow& window, const std::string& hint) {
      calls.push_back("print:" + std::to_string(window.State().identity.Type()));
      printed_hints.push_back(hint);
    };
    hooks.print_receipt = note("receipt");
    hooks.open_preferences = note("preferences");
    hooks.help_request = [this](std::string_view file, int topic) {
      std::string call = "help:";
      calls.push_back(call.append(file).append(":").append(std::to_string(topic)));
    };
    hooks.open_line_entry = [](tarvin::DocumentWindow& window) { EnterLines(window, {CompleteLine()}); };
    return w;
  }

  // What line entry's 保存 and close do: the lines into the draft's 内容 and back on screen.
  static void EnterLines(tarvin::DocumentWindow& window, const std::vector<tarvin::DocLine>& lines) {
    tarvin::DocumentState& s = window.State();
    s.draft.SetContent(tarvin::SerializeDocLines(lines));
    EXPECT_EQ(tarvin::WriteDraftTexts(s.setup.DraftTable(), "", window.正在编辑单据框.Text(),
                                      window.BuildDocHeaderText(), s.draft.Content()),
              tarvin::DraftWrite::kWritten);
    window.LineEntryClosed();
  }

  static tarvin::DocLine CompleteLine() {
    namespace col = tarvin::line_col;
    tarvin::DocLine line(col::kCount);
    line[col::kGoodsCode] = "SP001";
    line[col::kName] = "衬衫";
    line[col::kColour] = "红";
    line[col::kSize] = "XL";
    line[col::kQuantity] = "2";
    line[col::kPrice] = "50";
    line[col::kAmount] = "100";
    line[col::kRow] = "1";
    line[col::kColumn] = "1";
    return line;
  }

  // Chooses type `index`, a warehouse, an order's expiry (day `expiry_day` of March; 0 the day
  // before the document date) and deposit, and enters one line; the document is then a draft.
  void EnterDocument(int index, const std::string& deposit = "", int expiry_day = 10) {
    tarvin::DocumentWindow& w = *window;
    ChooseType(index);
    w.SetHeaderCell(2, 1, "主仓库");
    State().choice.SetWarehouse("401");
    if (tarvin::IsOrderType(State().identity.Type())) {
      w.SetHeaderCell(1, 5, March(1).AddDays(expiry_day - 1).ToDateText());
      w.定金金额框.SetText(deposit);
    }
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
    ASSERT_TRUE(w.HasLines());
    ASSERT_FALSE(w.正在编辑单据框.Text().empty());
  }

  void Click(int button) { ASSERT_TRUE(rt::test::ClickToolbarButton(window->单据工具条.Handle(), button)); }
  void ExpectBox(int answer) { script.Answer(rt::ModalKind::kMessageLoop, answer); }
  using WindowFixture::ExpectBox;

  // The boxes seen so far: text and icon.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const rt::ModalLoop& loop : script.Seen())
      if (loop.kind == rt::ModalKind::kMessageLoop)
        boxes.push_back(loop.text + '/' + std::to_string(loop.icon));
    return boxes;
  }

  // Every record of a table as texts, for "nothing changed" checks.
  static std::vector<std::vector<std::string>> Texts(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, "")) << rt::TableLastError();
    for (bool more = table.First(); more; more = table.Next()) {
      std::vector<std::string> row;
      for (int f = 1; f <= table.FieldCount(); ++f) row.push_back(table.ReadText(f));
      rows.push_back(row);
    }
    return rows;
  }

  // The data rows of a list grid, each row's cells joined by "|".
  static std::vector<std::string> Rows(rt::GridControl& grid) {
    std::vector<std::string> rows;
    const rt::GridHandle g = grid.Grid();
    for (int r = 1; r < rt::GridRowCount(g); ++r) {
      std::string row;
      for (int c = 0; c < 6; ++c) {
        if (c > 0) row += '|';
        row += rt::GridCellText(g, r, c);
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::string> calls;
  std::vector<std::string> printed_hints;  // the hint each print of the report was given
};

}  // namespace documents_test
