// A walk over the document window in each of its modes: every box a person types into declares
// the fields its text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_tables.h"
#include "line_entry_fixture.h"
#include "parties/party_tables.h"
#include "support/entry_walk.h"

namespace {

class DocumentEntriesTest : public documents_test::LineEntryFixture {
 protected:
  DocumentEntriesTest() {
    tarvin::RegisterGoodsTables(registry);
    tarvin::RegisterDocumentTables(registry);
    tarvin::RegisterYearDocumentTables(registry);
    tarvin::RegisterPartyTables(registry);
  }
  tarvin::TableSchemaRegistry registry;
};

TEST_F(DocumentEntriesTest, EveryBoxOfTheDocumentWindowTakesNoMoreThanItsFieldHolds) {
  for (const tarvin::DocumentMode mode :
       {tarvin::DocumentMode::kSales, tarvin::DocumentMode::kPurchase, tarvin::DocumentMode::kStock}) {
    SCOPED_TRACE(static_cast<int>(mode));
    tarvin::DocumentWindow& w = Open(mode);
    entry_walk::ExpectEntriesDeclared(w.商品单据.Handle(), "单据", registry);
    documents.reset();
  }
}

TEST_F(DocumentEntriesTest, EveryBoxOfTheLineEntryWindowTakesNoMoreThanItsFieldHolds) {
  for (const tarvin::DocumentMode mode : {tarvin::DocumentMode::kSales, tarvin::DocumentMode::kPurchase}) {
    SCOPED_TRACE(static_cast<int>(mode));
    tarvin::LineEntryWindow& line_entry = OpenEntry(mode);
    entry_walk::ExpectEntriesDeclared(line_entry.明细窗体.Handle(), "明细", registry);
    entry.reset();
    documents.reset();
  }
}

}  // namespace
