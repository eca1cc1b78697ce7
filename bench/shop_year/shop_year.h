#pragma once
// A shop's year for the benchmarks and demos that read a year of documents: the goods table of the
// goods benchmarks (50,000 goods, every other one with 3 × 4 cells, every tenth in 服装\裤装),
// 2,000 customers, and the sales year tables of 2025 in their real layouts: 110,000 documents
// (spltt.edb) with 500,000 lines (spltw.edb), 70 % retail, 20 % wholesale and 10 % returns; each
// document's commission person is one of 20, and 20 % of the lines carry one of 200 attachment
// objects (关联人), commission stored at 2 %. Every
// table is keyed with the benchmarks' password, which the context carries as its table password.
#include <string>

#include "core/shared_context.h"
#include "runtime/text/date_time.h"

namespace bench_shop_year {

inline constexpr int kYear = 2025;
inline constexpr int kCommissionPeople = 20;
inline constexpr int kAttachmentObjects = 200;

struct ShopYearSize {
  int documents = 110000;
  int lines = 500000;
  int goods = 50000;
  int customers = 2000;
  int days = 365;  // the documents spread over the first `days` days of the year
};

// Made in place: the context holds the table signals and is never copied.
struct ShopYear {
  // Makes the shop in `program` (its tables replaced).
  explicit ShopYear(const std::string& program, const ShopYearSize& size = {});

  std::string program;  // the program folder
  tarvin::SharedContext context;
  std::string goods;      // spk\spkc.edb
  std::string customers;  // khk\khsz.edb
  std::string headers;    // xsk\<2025 letters>spltt.edb
  std::string lines;      // xsk\<2025 letters>spltw.edb
  ShopYearSize size;
};

// The context of a shop made earlier in `program` (its key, table password and folders), without
// making it again.
struct ShopYearContext {
  explicit ShopYearContext(const std::string& program);
  tarvin::SharedContext context;
};

// The full year, made once per process in the benchmarks' run folder.
const ShopYear& FullYear();
// The full year `times` over (documents and lines; the same goods and customers), made once per
// process and size.
const ShopYear& ScaledYear(int times);

// What line i holds, so benchmarks can name a goods item, a customer or a cell of the data.
std::string GoodsCode(int goods);
std::string CustomerName(int customer);
int GoodsOfLine(int line);
// "提成人<n>" of a document, n below kCommissionPeople.
std::string CommissionPerson(int document);
// "附加<n>", n below kAttachmentObjects; a line's, empty for the 80 % without one.
std::string AttachmentObject(int object);
std::string AttachmentOfLine(int line);

}  // namespace bench_shop_year
