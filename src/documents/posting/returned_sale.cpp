#include "documents/posting/returned_sale.h"

#include "documents/doc_types.h"
#include "documents/posting/party_step.h"
#include "documents/posting/posting_run.h"

namespace tarvin {

std::optional<ReturnedSale> ReturnedSaleOf(PostingRun& run, const std::string& code,
                                           const ExtensionFlags& flags, const CellTitles& titles) {
  const PostingDocument& d = run.doc;
  // Lines stored later than the return's day are sales it cannot be of.
  const double day_after = d.date.DatePart().AddDays(1).Days();
  for (const bool own_warehouse : {true, false}) {
    rt::TableFilter filter;
    filter.Equals("编号", rt::Value(code))
        .OneOf("单据类别", {rt::Value(doc_type::kRetail), rt::Value(doc_type::kWholesale)});
    if (IsWalkInDocument(d))
      filter.OneOf("单位名", {rt::Value(std::string("默认")), rt::Value(std::string())});
    else
      filter.Equals("单位名", rt::Value(d.party));
    if (own_warehouse) filter.Equals("仓库名", rt::Value(d.warehouse));
    if (flags.IsMatrix() && flags.AmountsPerCell())
      filter.Equals("颜色", rt::Value(titles.colour)).Equals("尺码", rt::Value(titles.size));
    for (rt::TableFile* lines : {&run.Table(run.paths.year_lines), run.earlier_lines}) {
      if (lines == nullptr) continue;
      // The latest in record order, which is the order sales were posted in.
      std::optional<ReturnedSale> sale;
      for (bool found = lines->First() && lines->Find(filter); found;
           found = lines->Next() && lines->Find(filter)) {
        const double pieces = lines->ReadNumber("数量");
        const rt::DateTime date = lines->ReadDate("日期");
        if (lines->IsDeleted() || pieces <= 1e-7 || date.Days() >= day_after) continue;
        sale =
            ReturnedSale{(lines->ReadNumber("金额") - lines->ReadNumber("利润")) / pieces, date.DatePart()};
      }
      if (sale) return sale;
    }
  }
  return std::nullopt;
}

}  // namespace tarvin
