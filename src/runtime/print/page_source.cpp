/*
 * Connects page sources to the output functions. DocumentPages wraps a finished document as a
 * source, and StreamOf wraps a source as a PageStream whose callback runs Walk, giving the count
 * first and then each page in order.
 */
#include "runtime/print/page_source.h"

namespace rt::print {
namespace {

class HeldDocument final : public PageSource {
 public:
  explicit HeldDocument(Document document) : document_(std::move(document)) {}
  const std::string& Title() const override { return document_.title; }
  const PageSetup& Setup() const override { return document_.setup; }
  int PageCount() const override { return static_cast<int>(document_.pages.size()); }
  Page PageAt(int index) override {
    return index >= 0 && index < PageCount() ? document_.pages[index] : Page();
  }
  const Document* Whole() const override { return &document_; }

 private:
  const Document document_;
};

}  // namespace

void PageSource::Walk(const PageSink& put) {
  const int count = PageCount();
  put.Total(count);
  for (int index = 0; index < count; ++index) put(PageAt(index));
}

std::unique_ptr<PageSource> DocumentPages(Document document) {
  return std::make_unique<HeldDocument>(std::move(document));
}

PageStream StreamOf(std::shared_ptr<PageSource> source) {
  PageStream stream;
  // A null source gives a stream without a callback, which output draws as one blank sheet.
  if (!source) return stream;
  stream.title = source->Title();
  stream.setup = source->Setup();
  // The captured pointer keeps the source alive as long as the stream.
  stream.pages = [source](const PageSink& put) { source->Walk(put); };
  return stream;
}

}  // namespace rt::print
