#include "documents/posting/returned_sale.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "core/document_tables.h"
#include "core/money.h"
#include "core/read_result.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/kit_texts.h"
#include "documents/posting/kept_years.h"
#include "documents/posting/party_step.h"
#include "documents/posting/posting_run.h"
#include "goods/goods_record.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr double kNone = 1e-7;

// A stored line of a sale document, as the match reads it.
struct StoredSaleLine {
  SaleLineRef ref;
  int record = 0;  // its record in the year's lines, for finding it among the document's
  int type = 0;    // 单据类别
  std::string code;
  CellTitles titles;
  std::string actual_code, name, unit, article_code;
  std::string staff, association;  // its 提成人 (who earned its commission) and 关联人
  double rate = 0;
  rt::DateTime date;
  double pieces = 0;
  double cost = 0;        // its 金额 less its 利润
  double commission = 0;  // the line's whole 提成金额
  double amount = 0;      // its 金额
  bool kit_part = false;  // a component of a kit line of its document
};

// What a sale booked of points, and what the returns before took back of it.
struct SaleBooked {
  // The points it earned and the amount they were earned on (its goods' amount), as the record
  // holds them.
  bool earned_recorded = false;
  double earned = 0, basis = 0, earned_back = 0;
  // Its header's 结算: 应收 and the cash its points paid (分抵).
  double due = 0, paid_cash = 0;
  // The points it was paid with, as the record holds them; of the cash and points, what returns
  // before settled.
  bool spent_recorded = false;
  double spent = 0, cash_back = 0, points_back = 0;
};

// A kit line of a stored sale: its kits and the stored lines of its components.
struct StoredKitLine {
  rt::DateTime date;
  double kits = 0;
  double amount = 0;  // the kit line's 金额
  std::vector<const StoredSaleLine*> components;
};

// A year the match may reach. Null tables are not kept; a reason says why a kept one is unread.
struct Year {
  int year = 0;
  rt::TableFile* lines = nullptr;
  rt::TableFile* headers = nullptr;
  rt::TableFile* returns = nullptr;
  std::string lines_unread, headers_unread, returns_unread;
};

// Who and where one return (the one posted, or one stored before the record existed) is of.
struct ReturnScope {
  std::string party;  // 单位名; empty for a walk-in return
  bool walk_in = false;
  std::string warehouse;
  double day_after = 0;  // sales stored on or after this day are not what it is of
};

rt::TableFilter& ByParty(rt::TableFilter& filter, const ReturnScope& scope) {
  if (scope.walk_in)
    return filter.OneOf("单位名", {rt::Value(std::string("默认")), rt::Value(std::string())});
  return filter.Equals("单位名", rt::Value(scope.party));
}

class Matcher {
 public:
  explicit Matcher(PostingRun& run) : run_(run) {
    const int year = rt::TextToInt(run.doc.boxes.year);
    years_.push_back({year, &run.Table(run.paths.year_lines), &run.Table(run.paths.year_headers),
                      &run.Table(run.paths.year_returns)});
    for (const PostingRun::StoredYear& y : run.earlier_years)
      years_.push_back(
          {y.year, y.lines, y.headers, y.returns, y.lines_unread, y.headers_unread, y.returns_unread});
  }

  // The pieces of goods `code` (its cell `titles` when `per_cell`) a return of `scope` takes back,
  // `wanted` of them: the sale lines the rule offers, latest first, each giving what is left of it.
  // Loose pieces are of loose sale lines: a kit's part is taken only when no loose sale line is left
  // (a part brought back alone, at its share of the kit line as sold), so a loose piece never takes
  // the part a kit brought back later is of. Taken into `into` and noted as taken; the pieces beyond
  // them are returned. Nullopt, the return refused, when a year the walk reaches cannot be read; a
  // return stored before the record (`legacy`) passes such a year by.
  std::optional<double> TakePieces(const std::string& code, const CellTitles& titles, bool per_cell,
                                   const ReturnScope& scope, double wanted, bool legacy,
                                   std::vector<ReturnedPieces>& into) {
    if (!legacy && !MatchLegacy(code, per_cell)) return std::nullopt;
    std::set<SaleLineRef> offered;
    for (const bool kit_parts : {false, true}) {
      for (const bool own_warehouse : {true, false}) {
        for (const Year& year : years_) {
          if (wanted <= kNone) return 0.0;
          // The headers hold what each sale was paid with and which lines are a kit's parts; returns
          // stored before the record take no money.
          if (!Readable(year, !legacy, !legacy)) {
            if (!legacy) return std::nullopt;
            continue;
          }
          if (year.lines == nullptr) continue;
          rt::TableFilter filter;
          filter.Equals("编号", rt::Value(code))
              .OneOf("单据类别", {rt::Value(doc_type::kRetail), rt::Value(doc_type::kWholesale)});
          ByParty(filter, scope);
          if (own_warehouse) filter.Equals("仓库名", rt::Value(scope.warehouse));
          if (per_cell)
            filter.Equals("颜色", rt::Value(titles.colour)).Equals("尺码", rt::Value(titles.size));
          for (const FoundLine& found : FoundLines(year, filter, scope.day_after)) {
            if (wanted <= kNone) break;
            const StoredSaleLine* line = StoredLine(year, found);
            if (line == nullptr || line->kit_part != kit_parts || !offered.insert(line->ref).second) continue;
            const double take = std::min(wanted, Left(*line, legacy));
            if (take <= kNone) continue;
            into.push_back(Pieces(*line, take));
            Take(line->ref, take, legacy);
            wanted = RoundQuantity(wanted - take);
          }
        }
      }
    }
    return std::max(wanted, 0.0);
  }

  // `kits` of the kit `kit` a return of `scope` brings back: matched to the party's kit lines of
  // sales, latest first, each giving the kits left of it, its components' pieces taken into
  // `into`. The kits beyond them are returned; nullopt when a year reached cannot be read.
  std::optional<double> TakeKits(const std::string& kit, const ReturnScope& scope, double kits,
                                 std::vector<ReturnedPieces>& into) {
    std::set<std::pair<int, std::string>> offered;  // (year, 单据号) of documents read
    for (const bool own_warehouse : {true, false}) {
      for (const Year& year : years_) {
        if (kits <= kNone) return 0.0;
        if (!Readable(year, true, true)) return std::nullopt;
        if (year.lines == nullptr || year.headers == nullptr) continue;
        rt::TableFilter filter;
        filter.Contains("内容", kit);
        ByParty(filter, scope);
        if (own_warehouse) filter.Equals("仓库名", rt::Value(scope.warehouse));
        std::vector<StoredKitLine> candidates;
        rt::TableFile& headers = *year.headers;
        std::vector<std::pair<std::string, std::string>> documents;  // (单据号, 内容)
        for (bool more = headers.First() && headers.Find(filter); more;
             more = headers.Next() && headers.Find(filter)) {
          if (headers.IsDeleted() || headers.ReadDate("日期").Days() >= scope.day_after) continue;
          documents.emplace_back(headers.ReadText("单据号"), headers.ReadText("内容"));
        }
        for (const auto& [number, content] : documents) {
          if (!offered.insert({year.year, number}).second) continue;
          // Sales only: a header keeps no type, its stored lines do.
          const std::vector<StoredSaleLine>& stored = Document(year, number);
          if (stored.empty() ||
              (stored.front().type != doc_type::kRetail && stored.front().type != doc_type::kWholesale))
            continue;
          for (const StoredKitLine& line : KitLinesOf(year, number, content, kit)) candidates.push_back(line);
        }
        // Latest first; a document's later kit line before its earlier one.
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
          return a.date.Days() != b.date.Days() ? a.date.Days() > b.date.Days()
                                                : a.components.front()->record > b.components.front()->record;
        });
        for (const StoredKitLine& line : candidates) {
          double left = line.kits;
          for (const StoredSaleLine* c : line.components) {
            if (!MatchLegacy(c->code, PerCell(c->code))) return std::nullopt;
            left = std::min(left, Left(*c, false) / (c->pieces / line.kits));
          }
          const double take = std::min(kits, RoundQuantity(left));
          if (take <= kNone) continue;
          // The kits' share of the sale's amount goes with the first component, which carries their points.
          double amount = line.amount * take / line.kits;
          for (const StoredSaleLine* c : line.components) {
            const double pieces = RoundQuantity(c->pieces / line.kits * take);
            ReturnedPieces p = Pieces(*c, pieces, amount);
            Take(c->ref, pieces, false);
            amount = 0;
            p.share = take / line.components.size();
            into.push_back(std::move(p));
          }
          kits = RoundQuantity(kits - take);
        }
      }
    }
    return std::max(kits, 0.0);
  }

  bool PerCell(const std::string& code) {
    const auto known = per_cell_.find(code);
    if (known != per_cell_.end()) return known->second;
    rt::TableFile& goods = run_.Table(run_.paths.goods);
    bool per_cell = false;
    if (goods.First() && goods.Find(rt::TableFilter().Equals("商品编号", rt::Value(code)))) {
      const ExtensionFlags flags = ExtensionFlags::Parse(rt::Trim(goods.ReadText("扩展方式")));
      per_cell = flags.IsMatrix() && flags.AmountsPerCell();
    }
    return per_cell_[code] = per_cell;
  }

 private:
  // A stored line a filter found: its day, record and document.
  struct FoundLine {
    double day = 0;
    int record = 0;
    std::string number;  // 单据号
  };

  // The year's lines the filter finds stored before `day_after`, latest first: by day, then as they
  // were stored. Their documents are read one by one as their pieces are taken (StoredLine).
  static std::vector<FoundLine> FoundLines(const Year& year, const rt::TableFilter& filter,
                                           double day_after) {
    std::vector<FoundLine> found;
    rt::TableFile& lines = *year.lines;
    for (bool more = lines.First() && lines.Find(filter); more; more = lines.Next() && lines.Find(filter)) {
      if (lines.IsDeleted()) continue;
      const rt::DateTime date = lines.ReadDate("日期");
      if (date.Days() >= day_after) continue;
      found.push_back({date.DatePart().Days(), lines.RecordNumber(), lines.ReadText("单据号")});
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundLine& a, const FoundLine& b) {
      return a.day != b.day ? a.day > b.day : a.record > b.record;
    });
    return found;
  }

  // The found line among its document's stored lines; null when the document no longer holds it.
  const StoredSaleLine* StoredLine(const Year& year, const FoundLine& found) {
    for (const StoredSaleLine& line : Document(year, found.number))
      if (line.record == found.record) return &line;
    return nullptr;
  }

  // Whether the year's tables the match reads are read; when not and `say`, the return is refused
  // naming the first that is not.
  bool Readable(const Year& year, bool headers, bool say) {
    for (const std::string* unread : {&year.lines_unread, &year.returns_unread, &year.headers_unread}) {
      if (unread->empty() || (unread == &year.headers_unread && !headers)) continue;
      if (say) run_.Refuse(*unread + "，请从备份恢复该表后再结帐");
      return false;
    }
    return true;
  }

  // The document's stored lines in record order, as StoreLines appended them.
  const std::vector<StoredSaleLine>& Document(const Year& year, const std::string& number) {
    auto [it, added] = documents_.try_emplace({year.year, number});
    if (!added) return it->second;
    rt::TableFile& lines = *year.lines;
    const rt::TableFilter by_number = rt::TableFilter().Equals("单据号", rt::Value(number));
    int place = 0;
    for (bool more = lines.First() && lines.Find(by_number); more;
         more = lines.Next() && lines.Find(by_number)) {
      if (lines.IsDeleted()) continue;
      StoredSaleLine line;
      line.ref = {year.year, number, ++place};
      line.record = lines.RecordNumber();
      line.type = static_cast<int>(lines.ReadInt("单据类别"));
      line.code = lines.ReadText("编号");
      line.titles = {lines.ReadText("颜色"), lines.ReadText("尺码")};
      line.actual_code = lines.ReadText("实际编号");
      line.name = lines.ReadText("名称");
      line.unit = lines.ReadText("单位");
      line.article_code = lines.ReadText("货号");
      line.staff = lines.ReadText("提成人");
      line.association = lines.ReadText("关联人");
      line.rate = lines.ReadNumber("提成比例");
      line.date = lines.ReadDate("日期").DatePart();
      line.pieces = lines.ReadNumber("数量");
      line.cost = lines.ReadNumber("金额") - lines.ReadNumber("利润");
      line.commission = lines.ReadNumber("提成金额");
      line.amount = lines.ReadNumber("金额");
      it->second.push_back(std::move(line));
    }
    MarkKitParts(year, number, it->second);
    LoadRecorded(year.year, number);
    LoadSettlement(year, number);
    return it->second;
  }

  // The share of the sale's 应收 its customer paid with points, as its header's 结算 (应收$现收$
  // 挂账$卡抵$分抵$赠送) stored it at the sale.
  void LoadSettlement(const Year& year, const std::string& number) {
    if (year.headers == nullptr || !year.headers_unread.empty()) return;
    rt::TableFile& headers = *year.headers;
    const rt::TableFilter by_number = rt::TableFilter().Equals("单据号", rt::Value(number));
    for (bool more = headers.First() && headers.Find(by_number); more;
         more = headers.Next() && headers.Find(by_number)) {
      if (headers.IsDeleted()) continue;
      const std::vector<std::string> settled = rt::Split(headers.ReadText("结算"), "$");
      if (settled.size() < 5) return;
      SaleBooked& booked = sales_[{year.year, number}];
      booked.due = rt::TextToNumber(settled[0]);
      booked.paid_cash = rt::TextToNumber(settled[4]);
      return;
    }
  }

  // The kit lines of a document's lines (内容) among its stored lines: `kit` is given each kit line
  // with the place of its first component's stored line; a plain line stands for one stored line, a
  // kit line for one per component. False when the stored lines do not follow the document's lines.
  static bool WalkKitLines(const std::string& content, const std::vector<StoredSaleLine>& stored,
                           const std::function<void(const DocLine&, std::size_t)>& kit) {
    std::size_t at = 0;
    for (const DocLine& line : ParseDocContent(content)) {
      if (!IsKitLine(line[line_col::kFlags])) {
        ++at;
        continue;
      }
      const std::vector<KitLineComponent> components = ParseKitLineText(line[line_col::kTotalAmount]);
      if (at + components.size() > stored.size()) return false;
      for (std::size_t n = 0; n < components.size(); ++n)
        if (stored[at + n].code != components[n].code) return false;
      kit(line, at);
      at += components.size();
    }
    return at == stored.size();
  }

  // Marks the stored lines that are parts of a kit line, by the document's lines in its header: a
  // document whose header cannot be read or whose lines it does not follow keeps every line loose.
  void MarkKitParts(const Year& year, const std::string& number, std::vector<StoredSaleLine>& stored) {
    if (year.headers == nullptr || !year.headers_unread.empty()) return;
    rt::TableFile& headers = *year.headers;
    const rt::TableFilter by_number = rt::TableFilter().Equals("单据号", rt::Value(number));
    std::string content;
    for (bool more = headers.First() && headers.Find(by_number); more && content.empty();
         more = headers.Next() && headers.Find(by_number))
      if (!headers.IsDeleted()) content = headers.ReadText("内容");
    std::vector<std::size_t> parts;
    const bool follows = WalkKitLines(content, stored, [&](const DocLine& line, std::size_t at) {
      const std::size_t count = ParseKitLineText(line[line_col::kTotalAmount]).size();
      for (std::size_t n = 0; n < count; ++n) parts.push_back(at + n);
    });
    if (!follows) return;
    for (const std::size_t at : parts) stored[at].kit_part = true;
  }

  // The kit lines of `kit` in a document's lines (内容), each with its components' stored lines.
  // None when the stored lines do not follow the document's lines.
  std::vector<StoredKitLine> KitLinesOf(const Year& year, const std::string& number,
                                        const std::string& content, const std::string& kit) {
    const std::vector<StoredSaleLine>& stored = Document(year, number);
    std::vector<StoredKitLine> found;
    const bool follows = WalkKitLines(content, stored, [&](const DocLine& line, std::size_t at) {
      StoredKitLine kit_line{stored[at].date,
                             rt::TextToNumber(line[line_col::kBaseQuantity]),
                             rt::TextToNumber(line[line_col::kAmount]),
                             {}};
      const std::size_t count = ParseKitLineText(line[line_col::kTotalAmount]).size();
      for (std::size_t n = 0; n < count; ++n)
        if (stored[at + n].pieces > kNone) kit_line.components.push_back(&stored[at + n]);
      if (line[line_col::kGoodsCode] == kit && kit_line.kits > kNone && !kit_line.components.empty())
        found.push_back(std::move(kit_line));
    });
    if (!follows) return {};
    return found;
  }

  // What the record of returns of every year holds taken of the document's lines.
  void LoadRecorded(int sale_year, const std::string& number) {
    const rt::TableFilter of_sale =
        rt::TableFilter().Equals("销售单号", rt::Value(number)).NumberEquals("销售年份", sale_year);
    for (const Year& year : years_) {
      if (year.year < sale_year || year.returns == nullptr) continue;
      rt::TableFile& returns = *year.returns;
      for (bool more = returns.First() && returns.Find(of_sale); more;
           more = returns.Next() && returns.Find(of_sale)) {
        if (returns.IsDeleted()) continue;
        // Rows of 行号 0 keep the sale's points: its own, the points it earned (销售行 0) and those
        // it was paid with (-1); a return's (-1), what it gave back of the latter. A return's other
        // rows keep the pieces it took back and the points it took back with them.
        SaleBooked& booked = sales_[{sale_year, number}];
        const double pieces = returns.ReadNumber("数量"), points = returns.ReadNumber("积分");
        const bool own = year.year == sale_year && returns.ReadText("单据号") == number;
        if (returns.ReadInt("行号") != 0) {
          const SaleLineRef ref{sale_year, number, static_cast<int>(returns.ReadInt("销售行"))};
          recorded_[ref] += pieces;
          chunks_[ref].push_back(pieces);
          booked.earned_back += points;
        } else if (returns.ReadInt("销售行") == 0) {
          booked.earned_recorded = true;
          booked.earned = points;
          booked.basis = pieces;
        } else if (own) {
          booked.spent_recorded = true;
          booked.spent = points;
        } else {
          booked.cash_back += pieces;
          booked.points_back += points;
        }
      }
    }
  }

  // What is left of a stored sale line: all but what the returns before took of it (for a return
  // stored before the record existed, only those stored before it too).
  double Left(const StoredSaleLine& line, bool legacy) {
    double taken = legacy_[line.ref];
    if (!legacy) taken += recorded_[line.ref] + this_run_[line.ref];
    return RoundQuantity(line.pieces - taken);
  }
  void Take(const SaleLineRef& ref, double pieces, bool legacy) {
    (legacy ? legacy_ : this_run_)[ref] += pieces;
    chunks_[ref].push_back(pieces);
  }
  // Of `booked`, a figure of the whole sale line, what `pieces` taken now take back: their share to
  // the cent, or when they are the line's last, what the pieces taken before left of it, each of
  // those having taken its share to the cent. So a line and all its returns net to nothing.
  double ShareOfLine(const StoredSaleLine& line, double booked, double pieces) {
    if (line.pieces <= kNone) return 0;
    if (Left(line, false) - pieces > kNone) return Cents(booked * pieces / line.pieces);
    double before = 0;
    for (const double taken : chunks_[line.ref]) before += Cents(booked * taken / line.pieces);
    return Cents(booked - before);
  }
  // The pieces taken now of a sale line, before they are noted as taken. `amount`: of the sale's
  // amount, the part these pieces stand for (by default their line's 金额 for them), by which they
  // share the points the sale recorded.
  ReturnedPieces Pieces(const StoredSaleLine& line, double pieces,
                        std::optional<double> amount = std::nullopt) {
    ReturnedPieces p;
    p.sale = line.ref;
    p.code = line.code;
    p.titles = line.titles;
    p.actual_code = line.actual_code;
    p.name = line.name;
    p.unit = line.unit;
    p.article_code = line.article_code;
    p.staff = line.staff;
    p.association = line.association;
    p.price = line.pieces > kNone ? line.amount / line.pieces : 0;
    p.rate = line.rate;
    p.pieces = pieces;
    p.cost = ShareOfLine(line, line.cost, pieces);
    p.commission = ShareOfLine(line, line.commission, pieces);
    p.date = line.date;
    p.share = pieces;
    p.amount = amount ? *amount : line.pieces > kNone ? line.amount * pieces / line.pieces : 0;
    return p;
  }

  // Whether a return's number is in its year's record of returns.
  bool Recorded(const Year& year, const std::string& number) {
    if (year.returns == nullptr) return false;
    const auto known = numbers_recorded_.find({year.year, number});
    if (known != numbers_recorded_.end()) return known->second;
    rt::TableFile& returns = *year.returns;
    const rt::TableFilter of_return = rt::TableFilter().Equals("单据号", rt::Value(number));
    bool recorded = false;
    for (bool more = returns.First() && returns.Find(of_return); more && !recorded;
         more = returns.Next() && returns.Find(of_return))
      recorded = !returns.IsDeleted();
    return numbers_recorded_[{year.year, number}] = recorded;
  }

  // A return line stored before the record of returns existed (in no year's record).
  struct LegacyLine {
    double day;
    int year;
    int record;
    CellTitles titles;
    std::string warehouse;
    double pieces;
  };

  // The party's returns of goods `code` stored before the record of returns existed (in no year's
  // record) take what the same rule gave them, once, in date order, before any recorded return.
  bool MatchLegacy(const std::string& code, bool per_cell) {
    if (!legacy_done_.insert(code).second) return true;
    std::vector<LegacyLine> stored = LegacyLines(code);
    std::stable_sort(stored.begin(), stored.end(), [](const LegacyLine& a, const LegacyLine& b) {
      return a.day != b.day ? a.day < b.day : a.year != b.year ? a.year < b.year : a.record < b.record;
    });
    const ReturnScope& own = Scope();
    for (const LegacyLine& line : stored) {
      ReturnScope scope = own;
      scope.warehouse = line.warehouse;
      scope.day_after = line.day + 1;
      std::vector<ReturnedPieces> ignored;
      TakePieces(code, line.titles, per_cell, scope, line.pieces, true, ignored);
    }
    return true;
  }

  // The party's return lines of goods `code` stored before the record of returns, every year's, in
  // the order of the years and their records, read through the lines' index by goods and party.
  std::vector<LegacyLine> LegacyLines(const std::string& code) {
    const ReturnScope& own = Scope();
    std::vector<LegacyLine> out;
    for (const Year& year : years_) {
      if (year.lines == nullptr) continue;
      rt::TableFilter filter;
      filter.Equals("编号", rt::Value(code));
      filter.Equals("单据类别", rt::Value(doc_type::kCustomerReturn));
      ByParty(filter, own);
      rt::TableFile& lines = *year.lines;
      std::vector<std::pair<std::string, LegacyLine>> found;  // (单据号, line)
      for (bool more = lines.First() && lines.Find(filter); more; more = lines.Next() && lines.Find(filter))
        if (!lines.IsDeleted())
          found.push_back({lines.ReadText("单据号"),
                           {lines.ReadDate("日期").DatePart().Days(), year.year, lines.RecordNumber(),
                            CellTitles{lines.ReadText("颜色"), lines.ReadText("尺码")},
                            lines.ReadText("仓库名"), lines.ReadNumber("数量")}});
      for (auto& [number, line] : found)
        if (!Recorded(year, number)) out.push_back(std::move(line));
    }
    return out;
  }

  const ReturnScope& Scope() {
    if (!scope_) {
      const PostingDocument& d = run_.doc;
      scope_ = ReturnScope{d.party, IsWalkInDocument(d), d.warehouse, d.date.DatePart().AddDays(1).Days()};
    }
    return *scope_;
  }

  PostingRun& run_;
  std::vector<Year> years_;
  std::map<std::pair<int, std::string>, std::vector<StoredSaleLine>> documents_;
  std::map<SaleLineRef, double> recorded_, legacy_, this_run_;
  // Of each sale line, the pieces each return before took of it, one by one.
  std::map<SaleLineRef, std::vector<double>> chunks_;
  std::map<std::pair<int, std::string>, SaleBooked> sales_;
  std::map<std::pair<int, std::string>, bool> numbers_recorded_;
  std::set<std::string> legacy_done_;
  std::map<std::string, bool> per_cell_;
  std::optional<ReturnScope> scope_;

 public:
  const ReturnScope& ReturnOf() { return Scope(); }

  // Once every line is matched: of each sale the return is of, the points it earned on the pieces
  // taken and what its points paid for them, shared by their amounts, to a quantity's decimals; the
  // return that takes the sale's last pieces takes what the returns before left.
  void SettlePoints(std::vector<ReturnedLine>& lines, std::vector<PointsPaidBack>& paid) {
    std::map<std::pair<int, std::string>, std::vector<ReturnedPieces*>> of_sale;
    for (ReturnedLine& line : lines)
      for (ReturnedPieces& p : line.matched) of_sale[{p.sale.year, p.sale.number}].push_back(&p);
    for (auto& [key, parts] : of_sale) {
      const SaleBooked& booked = sales_[key];
      double amount = 0;
      for (const ReturnedPieces* p : parts) amount += p->amount;
      const auto share = [&](double whole, double before, double basis) {
        if (AllBack(key)) return RoundQuantity(whole - before);
        return std::abs(basis) > kNone ? RoundQuantity(whole * amount / basis) : 0.0;
      };
      if (booked.earned_recorded) {
        const double earned = share(booked.earned, booked.earned_back, booked.basis);
        double given = 0;
        for (std::size_t n = 0; n < parts.size(); ++n) {
          ReturnedPieces& p = *parts[n];
          p.points_recorded = true;
          p.points = n + 1 == parts.size()      ? RoundQuantity(earned - given)
                     : std::abs(amount) > kNone ? RoundQuantity(earned * p.amount / amount)
                                                : 0.0;
          given += p.points;
        }
      }
      if (booked.due <= kNone || booked.paid_cash <= kNone) continue;
      PointsPaidBack back{key.first, key.second};
      // By the goods' amount, as the points earned: the freight never comes back, so a share of it
      // would leave the last return to take the freight's part back with its own.
      const double goods = booked.earned_recorded && booked.basis > kNone ? booked.basis : booked.due;
      back.cash = AllBack(key) ? Cents(booked.paid_cash - booked.cash_back)
                               : Cents(booked.paid_cash * amount / goods);
      back.recorded = booked.spent_recorded;
      if (back.recorded)
        back.points = AllBack(key) ? RoundQuantity(booked.spent - booked.points_back)
                                   : RoundQuantity(booked.spent * back.cash / booked.paid_cash);
      if (back.cash > kNone) paid.push_back(std::move(back));
    }
  }

 private:
  // Whether every stored line of the sale is taken back, with what this return takes.
  bool AllBack(const std::pair<int, std::string>& sale) {
    const auto lines = documents_.find(sale);
    if (lines == documents_.end()) return false;
    return std::all_of(lines->second.begin(), lines->second.end(),
                       [&](const StoredSaleLine& line) { return Left(line, false) <= kNone; });
  }
};

}  // namespace

bool MatchReturnedLines(PostingRun& run) {
  const PostingDocument& d = run.doc;
  run.returned_lines.assign(d.lines.size(), {});
  if (d.type != doc_type::kCustomerReturn) return true;
  Matcher matcher(run);
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const DocLine& line = d.lines[i];
    const double quantity = rt::TextToNumber(line[line_col::kBaseQuantity]);
    if (quantity <= kNone) continue;
    ReturnedLine& back = run.returned_lines[i];
    const std::string& code = line[line_col::kGoodsCode];
    std::optional<double> beyond;
    if (IsKitLine(line[line_col::kFlags])) {
      beyond = matcher.TakeKits(code, matcher.ReturnOf(), quantity, back.matched);
    } else {
      beyond = matcher.TakePieces(code, {line[line_col::kColour], line[line_col::kSize]},
                                  matcher.PerCell(code), matcher.ReturnOf(), quantity, false, back.matched);
    }
    if (!beyond) return false;
    back.beyond = *beyond;
    for (ReturnedPieces& p : back.matched) p.share /= quantity;
  }
  matcher.SettlePoints(run.returned_lines, run.points_paid_back);
  return true;
}

namespace {

// The cost per piece of the latest line of goods `code` (its cell, when given) of `types` among
// `lines`, each year's, latest year first: `cost` of the line over its 数量 above 0.
std::optional<double> LatestCostPerPiece(const std::vector<rt::TableFile*>& lines, const std::string& code,
                                         const std::optional<CellTitles>& cell, std::vector<rt::Value> types,
                                         const std::function<double(rt::TableFile&)>& cost) {
  rt::TableFilter filter;
  filter.Equals("编号", rt::Value(code)).OneOf("单据类别", std::move(types));
  if (cell) filter.Equals("颜色", rt::Value(cell->colour)).Equals("尺码", rt::Value(cell->size));
  for (rt::TableFile* year : lines) {
    std::optional<double> latest;
    double latest_day = 0;
    for (bool more = year->First() && year->Find(filter); more; more = year->Next() && year->Find(filter)) {
      const double pieces = year->ReadNumber("数量");
      const double day = year->ReadDate("日期").DatePart().Days();
      if (year->IsDeleted() || pieces <= kNone || (latest && day < latest_day)) continue;
      latest = cost(*year) / pieces;
      latest_day = day;
    }
    if (latest) return latest;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> LastPurchaseCost(const std::vector<rt::TableFile*>& lines, const std::string& code,
                                       const std::optional<CellTitles>& cell) {
  return LatestCostPerPiece(lines, code, cell,
                            {rt::Value(doc_type::kPurchase), rt::Value(doc_type::kStockIn)},
                            [](rt::TableFile& line) { return line.ReadNumber("金额"); });
}

std::optional<double> LastSaleCost(const std::vector<rt::TableFile*>& lines, const std::string& code,
                                   const std::optional<CellTitles>& cell) {
  return LatestCostPerPiece(
      lines, code, cell, {rt::Value(doc_type::kRetail), rt::Value(doc_type::kWholesale)},
      [](rt::TableFile& line) { return line.ReadNumber("金额") - line.ReadNumber("利润"); });
}

namespace {

// A customer no longer collecting points, or a rule that values none (到元), is paid the share of
// its sales' points payment in cash.
bool PaysBackInPoints(const PostingDocument& d) {
  return d.points_flag == "可" && rt::TextToNumber(d.points_rule[2]) > kNone;
}

}  // namespace

double ReturnPointsCash(const PostingDocument& d, const std::vector<PointsPaidBack>& back) {
  if (d.type != doc_type::kCustomerReturn || !PaysBackInPoints(d)) return 0;
  double owed = 0;
  for (const PointsPaidBack& b : back) owed += b.cash;
  return Cents(owed);
}

void PayPointsBack(PostingDocument& d, std::vector<PointsPaidBack>& back) {
  if (d.type != doc_type::kCustomerReturn) {
    back.clear();
    return;
  }
  // Paid in cash, the share is settled all the same, so a later return does not pay it again.
  const bool as_points = PaysBackInPoints(d);
  for (PointsPaidBack& b : back) {
    b.as_points = as_points;
    // A sale stored before sales recorded the points they were paid with: by today's rule.
    if (!b.recorded) b.points = PointsOfCash(d, b.cash);
  }
  const double owed = ReturnPointsCash(d, back);
  // The points come back whatever the customer owes, out of the return's money (its cash, then
  // what it takes off her account), never beyond it: a return typed below what its sales took in
  // points gives back points worth its money, each sale its share, and settles only that much of
  // each sale's payment, so a later return of the sale gives back the rest (the last what is left).
  // Checkout has put them in the points box already (ReturnPointsBack); whatever it put there that
  // is not owed goes back to cash, so the caller can see the two differ.
  const double money = Cents(d.amounts.points + d.amounts.cash + d.amounts.credit);
  const double paid = std::max(std::min(owed, money), 0.0);
  if (as_points && paid < owed - kNone) {
    for (PointsPaidBack& b : back) {
      const double cash = Cents(b.cash * paid / owed);
      b.points = b.cash > kNone ? RoundQuantity(b.points * cash / b.cash) : 0;
      b.cash = cash;
    }
  }
  if (as_points && paid <= kNone) back.clear();
  const double more = Cents(paid - d.amounts.points);
  const double from_cash = more > 0 ? std::min(more, std::max(d.amounts.cash, 0.0)) : more;
  d.amounts.points = Cents(paid);
  d.amounts.cash = Cents(d.amounts.cash - from_cash);
  d.amounts.credit = Cents(d.amounts.credit - (more - from_cash));
}

bool StoreReturnRecord(PostingRun& run) {
  const PostingDocument& d = run.doc;
  const bool sale = d.type == doc_type::kRetail || d.type == doc_type::kWholesale;
  if (d.mode != DocumentMode::kSales || (!sale && d.type != doc_type::kCustomerReturn)) return true;
  rt::TableFile& record = run.Table(run.paths.year_returns);
  const auto append = [&](int row, int year, const std::string& number, int place, double pieces,
                          double points) {
    const std::vector<rt::Value> values = {d.date, d.number, row, year, number, place, pieces, points};
    if (run.Write([&] { return record.Append(values); })) return true;
    run.SayWriteFailure(YearTableUnwritten(run.paths.year_returns));
    return false;
  };
  if (sale) {
    // A walk-in earns nothing, pays with no points and no return of hers takes points back.
    if (IsWalkInDocument(d)) return true;
    const int year = rt::TextToInt(d.boxes.year);
    if (!append(0, year, d.number, 0, Cents(rt::TextToNumber(d.subtotal)), PointsEarned(d))) return false;
    return d.amounts.points <= kNone ||
           append(0, year, d.number, -1, d.amounts.points, PointsOfCash(d, d.amounts.points));
  }
  for (const PointsPaidBack& b : run.points_paid_back)
    if (!append(0, b.year, b.number, -1, b.cash, b.points)) return false;
  for (std::size_t i = 0; i < run.returned_lines.size(); ++i) {
    const ReturnedLine& back = run.returned_lines[i];
    const int row = static_cast<int>(i) + 1;
    for (const ReturnedPieces& p : back.matched)
      if (!append(row, p.sale.year, p.sale.number, p.sale.place, p.pieces, p.points)) return false;
    if (back.beyond > kNone && !append(row, 0, {}, 0, back.beyond, 0)) return false;
  }
  return true;
}

}  // namespace tarvin
