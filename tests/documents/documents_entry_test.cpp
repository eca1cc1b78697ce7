/*
 * Checks that a DocumentsModule works on the shared context it was built over, not on a copy:
 * rights, operator and help requests changed or sent after construction show up on both sides. The
 * window tests then run the real entry call, which returns only once the document window has
 * closed. Everything to be checked on the open window therefore sits in a handler queued on the
 * modal script before the call, and that handler must close the window.
 */
#include "documents/documents_entry.h"

#include <gtest/gtest.h>

#include "documents/window/document_window.h"
#include "window_fixture.h"

namespace {

using tarvin::DocumentMode;
using tarvin::DocumentsModule;
using tarvin::RightsList;

TEST(DocumentsModuleTest, DiscountsFollowTheOperatorsRightAsItIsNow) {
  tarvin::SharedContext context;
  // Names and flags pair up by position, so 修改折扣 has flag 0 here and sales discounts are refused;
  // the second set flips each flag.
  context.rights = {{"修改折扣", "积分设置", "储值卡充值", "级别设置"}, {0, 1, 0, 0}};
  DocumentsModule documents(context);
  documents.PrepareEntry(DocumentMode::kSales, "1/2/3/4");
  EXPECT_FALSE(documents.MayChangeDiscounts());

  // Another operator logs in: the shell replaces the context's operator and rights, and nothing
  // is entered again.
  context.operator_name = "李四";
  context.rights = {{"修改折扣", "积分设置", "储值卡充值", "级别设置"}, {1, 0, 1, 1}};
  EXPECT_TRUE(documents.MayChangeDiscounts());
  EXPECT_EQ(documents.Context().operator_name, "李四");
  documents.PrepareEntry(DocumentMode::kStock, "8/9/10/11/12");
  // Emptying the rights after the switch to stock shows that the mode alone grants the discount,
  // with no right left to grant it.
  context.rights = {};
  EXPECT_TRUE(documents.MayChangeDiscounts()) << "stock documents always allow discounts";
}

TEST(DocumentsModuleTest, HelpGoesThroughTheSharedContextsHook) {
  tarvin::SharedContext context;
  DocumentsModule documents(context);
  documents.Hooks().help_request("物流说明", 0);
  EXPECT_EQ(context.help.Recorded(), (std::vector<tarvin::HelpRequest>{{"物流说明", 0}}));
}

class DocumentsEntryTest : public documents_test::WindowFixture {};

TEST_F(DocumentsEntryTest, TheEntryOpensTheWindowModallyInEachArea) {
  const struct {
    DocumentMode mode;
    const char* title;
    const char* allowed;
  } cases[] = {
      {DocumentMode::kSales, "商品批发单", "1/2/3/4"},
      {DocumentMode::kPurchase, "商品采购单", "5/6/7"},
      {DocumentMode::kStock, "商品入库单", "8/9/10/11/12"},
  };
  DocumentsModule documents(context);
  for (const auto& c : cases) {
    // Set only inside the handler, so a call that never reaches the window's loop fails the check
    // below.
    bool seen = false;
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
      tarvin::DocumentWindow* w = documents.Window();
      EXPECT_NE(w, nullptr);
      EXPECT_EQ(loop.title, c.title);
      seen = w != nullptr && w->商品单据.Handle() == loop.window && w->商品单据.IsMaximised();
      w->商品单据.Close();
      return std::nullopt;
    });
    documents.OpenBusinessDocuments(c.mode);
    EXPECT_TRUE(seen) << c.title;
    EXPECT_EQ(documents.Window(), nullptr) << "the call returns when the window has closed";
    EXPECT_EQ(documents.State().setup.AllowedTypes(), c.allowed);
    EXPECT_TRUE(documents.State().setup.DocTypes().empty()) << "closing frees the type table";
  }
  EXPECT_EQ(documents.State().setup.SalesLedgerPath(), rt::JoinPath(folder.path(), "dzk\\spdzd.edb"));
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(folder.path(), "lsk")));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentsEntryTest, AnEmptyAllowedTypesTextIsReported) {
  DocumentsModule documents(context);
  // Two loops are expected in order: the warning box, answered here, then the window's own, which
  // still opens but with an empty type list.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    EXPECT_EQ(documents.Window()->单据类型框.Count(), 0);
    documents.Window()->商品单据.Close();
    return std::nullopt;
  });
  documents.OpenBusinessDocuments(DocumentMode::kSales, "");
  ASSERT_GE(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, "出现问题，系统将不能进行");
  EXPECT_EQ(script.Seen()[0].title, "提醒");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
