#pragma once
// Documents as the document window makes them, on a program folder's context: a plain line as line
// entry leaves it, and a finished document posted (line entry's draft first, then the posting
// engine). Needs the documents library.
#include <gtest/gtest.h>

#include <string>

#include "core/shared_context.h"
#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/drafts.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"

namespace testing_support {

// A line of `quantity` × the plain goods item at `price`, costing 20, as line entry leaves it.
inline tarvin::DocLine PlainLine(const std::string& code, const std::string& name, double quantity,
                                 double price) {
  namespace col = tarvin::line_col;
  tarvin::DocLine line(col::kCount);
  line[col::kGoodsCode] = code;
  line[col::kActualCode] = code;
  line[col::kName] = name;
  line[col::kColour] = "黑";
  line[col::kSize] = "L";
  line[col::kQuantity] = rt::NumberToText(quantity);
  line[col::kUnit] = "件";
  line[col::kPrice] = rt::NumberToText(price);
  line[col::kDiscount] = "1";
  line[col::kAmount] = rt::NumberToText(quantity * price);
  line[col::kProfit] = rt::NumberToText(quantity * (price - 20));
  line[col::kCategory] = "服装";
  line[col::kFlags] = "0|0|0|0|0|0|0|0";
  line[col::kRow] = "1";
  line[col::kColumn] = "1";
  line[col::kBaseQuantity] = rt::NumberToText(quantity);
  line[col::kBaseUnit] = "件";
  line[col::kBasePrice] = rt::NumberToText(price);
  line[col::kBaseCost] = "20";
  line[col::kFactor] = "1";
  line[col::kRate] = "0";
  line[col::kCommission] = "0";
  return line;
}

// `d` (type, number, party, warehouse, lines and amounts filled) dated today, into the books of
// `accounting` (the context's current unit when empty), its voucher lines made by `operator_name`.
inline tarvin::PostingResult PostAsTheWindowPosts(const tarvin::SharedContext& c, tarvin::PostingDocument& d,
                                                  const std::string& operator_name,
                                                  const std::string& accounting = {}) {
  d.mode = tarvin::IsSalesType(d.type) ? tarvin::DocumentMode::kSales : tarvin::DocumentMode::kPurchase;
  d.date = rt::Today();
  d.boxes = tarvin::DateBoxesOf(d.date);
  d.editing = d.number;
  d.discount = "1";
  d.content = tarvin::SerializeDocLines(d.lines);
  const tarvin::PostingFolders folders{
      c.program_folder,
      c.customer_folder,
      rt::JoinPath(c.program_folder, "gyk"),
      c.goods_folder,
      accounting.empty() ? c.accounting_folder : accounting,
      d.mode == tarvin::DocumentMode::kSales ? c.sales_folder : c.purchase_folder};
  // The draft line entry made first, as the window leaves it.
  tarvin::DraftValues draft;
  draft.date = d.date;
  draft.party = d.party;
  EXPECT_TRUE(tarvin::AddDraftRecord(rt::JoinPath(folders.area, "lszdt.edb"), tarvin::TablePassword(c).View(),
                                     d.number, draft));
  return tarvin::PostDocumentTables(d, folders, tarvin::TablePassword(c).View(), operator_name);
}

}  // namespace testing_support
