#pragma once
// Executed documents stored as posting stores them: the stored-document step (StoreDocument) writes
// each one's header and lines into the year's tables of its area and takes its draft away, so a
// test's documents are rows the program writes. Header only: the test programs that use it link
// the documents library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/returned_sale.h"
#include "documents/posting/stored_document.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"

namespace testing_support {

// Stores the documents in the area folder's year tables <letters>spltt/spltw/splth (made when missing):
// each gets the draft the window keeps for it (lszdt.edb, which must exist) and is then stored, each
// in a change of its own. Their 内容 is made from their lines.
inline void StoreExecutedDocuments(const std::string& area, const std::string& letters,
                                   const std::string& password,
                                   std::vector<tarvin::PostingDocument> documents) {
  std::string error;
  ASSERT_TRUE(tarvin::EnsureYearDocumentTables(area, letters, password, &error)) << error;
  const tarvin::PostingPaths paths{.drafts = rt::JoinPath(area, "lszdt.edb"),
                                   .year_headers = rt::JoinPath(area, letters + "spltt.edb"),
                                   .year_lines = rt::JoinPath(area, letters + "spltw.edb"),
                                   .year_returns = rt::JoinPath(area, letters + "splth.edb")};
  for (tarvin::PostingDocument& d : documents) {
    d.content = tarvin::SerializeDocLines(d.lines);
    d.editing = d.number;
    tarvin::DraftValues draft;
    draft.date = d.date;
    draft.party = d.party;
    ASSERT_TRUE(tarvin::AddDraftRecord(paths.drafts, password, d.number, draft)) << d.number;
  }
  const tarvin::PostingProbe no_probe;  // the run keeps a reference to it
  // Each in a change of its own, as each posting is: a return then meets its sale as stored.
  for (const tarvin::PostingDocument& d : documents) {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{paths.drafts, password},
                             {paths.year_headers, password},
                             {paths.year_lines, password},
                             {paths.year_returns, password}}))
        << rt::TableLastError();
    tarvin::PostingRun run{d, change, paths, no_probe, "操作员"};
    // A customer return is stored with the sale lines it takes back, as posting matches them.
    if (d.type == tarvin::doc_type::kCustomerReturn)
      ASSERT_TRUE(tarvin::MatchReturnedLines(run))
          << d.number << (run.messages.empty() ? "" : run.messages[0].text);
    ASSERT_TRUE(tarvin::StoreDocument(run)) << d.number << (run.messages.empty() ? "" : run.messages[0].text);
    ASSERT_TRUE(change.Commit()) << rt::TableLastError();
  }
}

// A plain line (one unit, 件) of a document as the window hands it over: its goods, name, figures.
inline tarvin::DocLine PlainDocLine(const std::string& code, const std::string& name, double quantity,
                                    double amount) {
  namespace c = tarvin::line_col;
  tarvin::DocLine line(c::kCount);
  line[c::kGoodsCode] = code;
  line[c::kName] = name;
  line[c::kQuantity] = rt::NumberToText(quantity);
  line[c::kBaseQuantity] = rt::NumberToText(quantity);
  line[c::kUnit] = "件";
  line[c::kBaseUnit] = "件";
  line[c::kDiscount] = "1";
  line[c::kAmount] = rt::NumberToText(amount);
  line[c::kFlags] = "0|0|0|0|0|0|0|0";
  return line;
}

}  // namespace testing_support
