#pragma once
// One posting under way, as its steps see it: the document, the change across files that holds
// every table the posting writes, where those tables are, and what the steps report back. Each
// step writes only through Write, so a test can fail any single write (or end the process there)
// through the probe; a failed write leaves its table as it was, and the engine rolls back.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/money.h"
#include "documents/posting/posting_document.h"
#include "documents/posting/returned_sale.h"
#include "runtime/table/table_change.h"

namespace tarvin {

// What a posting is about to do: copy a backup, write a table, commit.
enum class PostingEvent { kCopy, kWrite, kCommit };
// Asked before each of those actions; false makes that action fail as a full disk would. Empty in
// the program; tests fail each action in turn or end the process at one.
using PostingProbe = std::function<bool(PostingEvent)>;

// A message box the posting shows: its text and icon (rt::kBoxCritical, or 0 for none).
struct PostingMessage {
  std::string text;
  int icon = 0;
  friend bool operator==(const PostingMessage&, const PostingMessage&) = default;
};

// The tables of one posting.
struct PostingPaths {
  std::string party_table;   // khk\khsz.edb in sales, gyk\gysz.edb otherwise
  std::string ledger;        // dzk\spdzd.edb or dzk\gjdzd.edb; empty for types without a party
  std::string goods;         // spk\spkc.edb
  std::string vouchers;      // <accounting unit>\pz.edb
  std::string drafts;        // <ModeFolder>\lszdt.edb
  std::string year_headers;  // <ModeFolder>\<letters>spltt.edb
  std::string year_lines;    // <ModeFolder>\<letters>spltw.edb
  std::string year_returns;  // <ModeFolder>\<letters>splth.edb, the record of returns
};

struct PostingRun {
  PostingRun(const PostingDocument& d, rt::TableChange& c, const PostingPaths& p, const PostingProbe& pr,
             std::string maker)
      : doc(d), change(c), paths(p), probe(pr), operator_name(std::move(maker)) {}

  const PostingDocument& doc;
  rt::TableChange& change;
  const PostingPaths& paths;
  const PostingProbe& probe;
  std::string operator_name;  // 制单 of the voucher lines
  // 方向 of the unit's general accounts (ChartDirections); a voucher line takes its account's.
  std::map<std::string, std::string> chart_directions;

  int voucher_number = 0;                              // PostingVoucherNumber (N)
  std::string voucher_number_error;                    // why N could not be read (-1)
  std::vector<PostingMessage> messages;                // what the steps showed
  std::vector<std::pair<int, std::string>> kit_rates;  // (line row, new 提成比例) of kit lines
  std::vector<std::string> goods_written;              // 商品编号 of each goods record written
  bool party_written = false;                          // the party's record was written
  // The value the stock step moved for each line (one per kit component of a kit line) beside the
  // value the line priced; they differ where goods empty a stock (they take its whole value) or
  // come back at the cost of the sale lines they are of (MatchReturnedLines) rather than the average.
  struct MovedValue {
    double priced = 0;
    double moved = 0;
  };
  std::vector<std::vector<MovedValue>> moved_values;  // by line, from 0
  // What the goods this posting brought in came at beyond the value they added to a stock sold
  // beyond its pieces (ValueArriving), to the cent: the oversold pieces' cost correction, which the
  // voucher books to 营业成本 beside the 存货 the goods table gained.
  double oversold_correction = 0;
  // A customer return's view of the earlier years' stored lines, headers and record of returns
  // (read only, outside the change), latest year first, where the sales it may be of from before
  // this year are. A table a year does not keep is null; one it keeps and that cannot be read is
  // null with the reason, which refuses the return once the match reaches that year.
  struct StoredYear {
    int year = 0;
    rt::TableFile* lines = nullptr;
    rt::TableFile* headers = nullptr;
    rt::TableFile* returns = nullptr;
    std::string lines_unread, headers_unread, returns_unread;
  };
  std::vector<StoredYear> earlier_years;
  // The purchase area's stored lines of this year and each earlier year kept, latest first (read
  // only), where goods brought back beyond every sale to an empty stock find their last purchase.
  std::vector<rt::TableFile*> purchase_lines;
  // What each line of a customer return takes back (MatchReturnedLines), by line.
  std::vector<ReturnedLine> returned_lines;
  // What each sale a customer return is of was paid in points for its pieces, given back as points.
  std::vector<PointsPaidBack> points_paid_back;
  // Σ (moved − priced) over every line, to the cent: what the vouchers and the stored profit add
  // to the lines' own figures.
  double StockValueChange() const {
    double change = 0;
    for (const std::vector<MovedValue>& line : moved_values)
      for (const MovedValue& v : line) change += v.moved - v.priced;
    return Cents(change);
  }

  rt::TableFile& Table(std::string_view path) { return change.Table(path); }
  // Runs one table write unless the probe fails it; false when it was not made or failed.
  bool Write(const std::function<bool()>& write) {
    last_write_injected = probe && !probe(PostingEvent::kWrite);
    return !last_write_injected && write();
  }
  // The engine's error text of the last failed write, or what an injected failure stands for.
  std::string LastError() const { return last_write_injected ? "写入表文件失败" : rt::TableLastError(); }
  // A failed write of a year's table said by `named` (the table and the way forward), or what an
  // injected failure stands for.
  void SayWriteFailure(std::string named) { Say(last_write_injected ? LastError() : std::move(named)); }
  void Say(std::string text, int icon = 0) { messages.push_back({std::move(text), icon}); }
  // A step that refuses the document says why; the engine then adds no step failure of its own.
  bool Refuse(std::string text) {
    Say(std::move(text));
    refused = true;
    return false;
  }

  bool last_write_injected = false;
  bool refused = false;
};

}  // namespace tarvin
