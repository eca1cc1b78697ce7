#pragma once
// Pages made as they are asked for, in any order: a preview of a year's ledger lays out only the
// pages it shows instead of holding twenty thousand of them.
#include <functional>
#include <memory>
#include <string>

#include "runtime/print/output.h"
#include "runtime/print/page_model.h"

namespace rt::print {

class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual const std::string& Title() const = 0;  // GBK
  virtual const PageSetup& Setup() const = 0;
  // The logical pages; at least 0.
  virtual int PageCount() const = 0;
  // Logical page `index` (from 0) laid out afresh; an empty page outside the pages.
  virtual Page PageAt(int index) = 0;
  // Every page in order, as printing and PDF export walk them, their count told first; by default
  // each page in turn.
  virtual void Walk(const PageSink& put);
  // The whole document when the source holds one anyway, else null.
  virtual const Document* Whole() const { return nullptr; }
};

// A source over a document made whole beforehand (small printouts).
std::unique_ptr<PageSource> DocumentPages(Document document);

// The source's pages as a stream for SavePdf and PrintDocument; the stream shares the source.
PageStream StreamOf(std::shared_ptr<PageSource> source);

}  // namespace rt::print
