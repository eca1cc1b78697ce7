#include "documents/posting/posting.h"

#include <algorithm>
#include <deque>
#include <set>
#include <span>

#include "accounting/chart/voucher_line.h"
#include "core/data_directory.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "core/table_signals.h"
#include "core/year_letters.h"
#include "documents/doc_lists.h"
#include "documents/posting/chosen_staff.h"
#include "documents/posting/kept_years.h"
#include "documents/posting/party_step.h"
#include "documents/posting/posting_backups.h"
#include "documents/posting/posting_document.h"
#include "documents/posting/posting_view.h"
#include "documents/posting/returned_sale.h"
#include "documents/posting/stock_update.h"
#include "documents/posting/stored_document.h"
#include "documents/posting/voucher_makers.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

struct Step {
  PostingStep step;
  bool (*run)(PostingRun&);
};

std::string_view FailureOf(PostingStep step) {
  switch (step) {
    case PostingStep::kParty:
      return kPartyStepFailed;
    case PostingStep::kLedger:
      return kLedgerStepFailed;
    case PostingStep::kStock:
      return kStockStepFailed;
    case PostingStep::kVoucher:
      return kVoucherStepFailed;
    default:
      return kStoreStepFailed;
  }
}

// N was taken inside the change before the steps (PostDocumentTables), so it sees every earlier
// posting; -1 there is a table that could not be read.
bool WriteVouchersOfRun(PostingRun& run) {
  if (VoucherRulesOf(run.doc.type).empty()) return true;
  if (run.voucher_number < 1) {
    run.Say(run.voucher_number_error);
    return false;
  }
  return WritePostingVouchers(run);
}

// The tables of the change with the step that writes each; the goods table first, so the change's
// own files lie in the goods folder rather than in a folder that is backed up whole.
std::vector<std::pair<std::string, PostingStep>> ChangeTables(const PostingDocument& doc,
                                                              const PostingPaths& paths) {
  std::vector<std::pair<std::string, PostingStep>> tables = {{paths.goods, PostingStep::kStock}};
  if (HasPartySteps(doc.type)) {
    tables.emplace_back(paths.party_table, PostingStep::kParty);
    tables.emplace_back(paths.ledger, PostingStep::kLedger);
  }
  if (!VoucherRulesOf(doc.type).empty()) tables.emplace_back(paths.vouchers, PostingStep::kVoucher);
  for (const std::string* path : {&paths.drafts, &paths.year_headers, &paths.year_lines})
    tables.emplace_back(*path, PostingStep::kStore);
  // Sales record the points they earned, returns what they took back.
  if (doc.mode == DocumentMode::kSales && doc.type != doc_type::kCustomerOrder)
    tables.emplace_back(paths.year_returns, PostingStep::kStore);
  return tables;
}

// The step of the first table that does not open alone (the earliest step when all do).
PostingStep UnopenedStep(const std::vector<std::pair<std::string, PostingStep>>& tables,
                         std::string_view password) {
  PostingStep earliest = PostingStep::kStore;
  for (const auto& [path, step] : tables) {
    rt::TableFile table;
    if (!table.Open(path, password)) return step;
    earliest = std::min(earliest, step);
  }
  return earliest;
}

// One earlier year's table, opened read only into `tables`: null when the year does not keep it;
// null with the reason in `unread` when it cannot be read or lacks a field the match reads.
rt::TableFile* OpenEarlier(const std::string& path, std::string_view password,
                           const std::vector<std::string_view>& fields, std::deque<rt::TableFile>& tables,
                           std::string& unread) {
  if (!rt::FileExists(path)) return nullptr;
  rt::TableFile& table = tables.emplace_back();
  if (!table.Open(path, password)) {
    unread = TableUnread(path).Reason();
    return nullptr;
  }
  for (const std::string_view field : fields) {
    const std::vector<rt::FieldDesc>& have = table.Fields();
    if (std::none_of(have.begin(), have.end(), [&](const rt::FieldDesc& f) { return f.name == field; })) {
      unread = FileUnread(path, "缺少字段“" + std::string(field) + "”").Reason();
      return nullptr;
    }
  }
  return &table;
}

// The tables the year holds documents without are unread as lost (kept_years.h).
void SayLost(const KeptYearTables& paths, bool records_in_use, std::string_view password,
             PostingRun::StoredYear& stored) {
  if (!HoldsDocuments(paths, records_in_use, password)) return;
  const std::pair<const std::string*, std::string*> tables[] = {{&paths.lines, &stored.lines_unread},
                                                                {&paths.headers, &stored.headers_unread},
                                                                {&paths.returns, &stored.returns_unread}};
  for (const auto& [path, unread] : tables) {
    if (path == &paths.returns && !records_in_use) continue;
    if (unread->empty() && !rt::FileExists(*path)) *unread = LostTableText(*path);
  }
}

// The earlier years' sales lines, headers and records of returns a customer return may be of, and
// the purchase area's lines of this year and the earlier ones, where goods come back at their last
// purchase cost. A year is every year with one of its tables; one it holds documents without is
// lost (kept_years.h) and unread, as one that does not open.
void OpenEarlierYears(const PostingFolders& folders, std::string_view password, int year,
                      std::deque<rt::TableFile>& tables, PostingRun& run) {
  std::set<int> kept;
  for (const std::string_view base : {"spltw.edb", "spltt.edb", "splth.edb"})
    for (const int earlier : EarlierYearsWith(folders.area, base, year)) kept.insert(earlier);
  const bool records_in_use = ReturnRecordsInUse(folders.area, password);
  for (auto earlier = kept.rbegin(); earlier != kept.rend(); ++earlier) {
    const KeptYearTables paths = KeptYearTablesOf(folders.area, *earlier);
    PostingRun::StoredYear stored;
    stored.year = *earlier;
    stored.lines = OpenEarlier(paths.lines, password, MatchedLineFields(), tables, stored.lines_unread);
    stored.headers =
        OpenEarlier(paths.headers, password, MatchedHeaderFields(), tables, stored.headers_unread);
    stored.returns =
        OpenEarlier(paths.returns, password, MatchedRecordFields(), tables, stored.returns_unread);
    SayLost(paths, records_in_use, password, stored);
    run.earlier_years.push_back(stored);
  }
  const std::string purchases = AreaFolder(folders.program, area::kPurchaseDocuments);
  std::vector<int> years = {year};
  for (const int earlier : EarlierYearsWith(purchases, "spltw.edb", year)) years.push_back(earlier);
  for (const int y : years) {
    std::string unread;
    if (rt::TableFile* lines =
            OpenEarlier(rt::JoinPath(purchases, YearLetters(y) + "spltw.edb"), password,
                        {"日期", "单据类别", "编号", "颜色", "尺码", "数量", "金额"}, tables, unread))
      run.purchase_lines.push_back(lines);
  }
}

// Once the posting committed, every open view of the tables it changed reloads.
void NotifyPosted(TableSignals& signals, const PostingDocument& doc, const PostingResult& result) {
  signals.NotifyWritten(StoredTable::kGoods, result.goods_written);
  if (result.party_written)
    signals.NotifyWritten(
        doc.mode == DocumentMode::kSales ? StoredTable::kCustomers : StoredTable::kSuppliers,
        {doc.party_code});
}

// The first of the change's tables that does not open or take a write, named with the way forward,
// or the engine's `text` when each does.
std::string NamedRefusal(const std::vector<std::pair<std::string, PostingStep>>& tables,
                         std::string_view password, const std::string& text) {
  std::vector<std::string> paths;
  for (const auto& [path, step] : tables) paths.push_back(path);
  const std::string named = TableRefusing(paths, password);
  return named.empty() ? text : named + std::string(kRestoreYearTable);
}

// Why the posting's year tables cannot be taken as they are: one the year holds documents without
// (the record of returns once records are in use, in the sales area), or one that does not read.
std::string YearTablesRefusal(const PostingDocument& doc, const PostingFolders& folders,
                              const PostingPaths& paths, std::string_view password) {
  const bool sales = doc.mode == DocumentMode::kSales;
  const KeptYearTables year{paths.year_headers, paths.year_lines, paths.year_returns};
  std::string unread = LostYearTable(year, sales && ReturnRecordsInUse(folders.area, password), password);
  if (unread.empty()) unread = UnreadYearTable(year, sales, password);
  return unread.empty() ? unread : unread + std::string(kRestoreYearTable);
}

// A customer return books the points its sales took as checkout showed them (ReturnPointsBack);
// when posting finds another figure (a return of the same sale posted since, the customer's points
// switched off) it is refused, so the cashier never pays out what the books do not hold.
std::string SettledOtherwise(const PostingDocument& shown, const PostingDocument& posted) {
  if (std::abs(posted.amounts.points - shown.amounts.points) < 0.005) return {};
  return "原销售以积分支付的部分应退回积分" + MoneyText(posted.amounts.points) + "元，结账窗口所示为" +
         MoneyText(shown.amounts.points) + "元，请关闭结账窗口后重新结账";
}

}  // namespace

std::string ChosenWarehouseRefusal(const PostingDocument& doc, std::string_view path,
                                   std::string_view password) {
  // An overflow books only the warehouse of its party slot, which is its own.
  std::vector<std::pair<const std::string*, const std::string*>> chosen;
  if (doc.type != doc_type::kOverflow) chosen.emplace_back(&doc.warehouse_code, &doc.warehouse);
  if (HasCounterpartWarehouse(doc.type)) chosen.emplace_back(&doc.counterpart_code, &doc.party);
  const std::optional<WarehouseTable> warehouses = LoadWarehouseTable(path, password);
  if (!warehouses) return UnreadText(TableUnread(path), "不能结帐");
  for (const auto& [code, name] : chosen) {
    if (code->empty() || name->empty()) continue;
    const std::optional<std::string> now = WarehouseNameOf(*warehouses, *code);
    if (!now) return std::string(kWarehouseGone) + "“" + *name + "”" + std::string(kChooseWarehouseAgain);
    if (*now != *name)
      return std::string(kWarehouseRenamed) + "“" + *now + "”" + std::string(kChooseWarehouseAgain);
  }
  return {};
}

bool HasPartySteps(int type) {
  switch (type) {
    case doc_type::kRetail:
    case doc_type::kWholesale:
    case doc_type::kCustomerReturn:
    case doc_type::kPurchase:
    case doc_type::kStockIn:
    case doc_type::kStockInReturn:
      return true;
    default:
      return false;
  }
}

PostingPaths PostingPathsOf(const PostingDocument& doc, const PostingFolders& f) {
  PostingPaths p;
  p.party_table = doc.mode == DocumentMode::kSales ? rt::JoinPath(f.customers, "khsz.edb")
                                                   : rt::JoinPath(f.suppliers, "gysz.edb");
  const std::string_view ledger = LedgerOfType(doc.type);
  if (!ledger.empty()) p.ledger = ReconciliationLedgerPath(f.program, ledger);
  p.goods = rt::JoinPath(f.goods, "spkc.edb");
  p.vouchers = rt::JoinPath(f.accounting, "pz.edb");
  p.drafts = rt::JoinPath(f.area, "lszdt.edb");
  const std::string letters = DigitsToLetters(doc.boxes.year);
  p.year_headers = rt::JoinPath(f.area, letters + "spltt.edb");
  p.year_lines = rt::JoinPath(f.area, letters + "spltw.edb");
  p.year_returns = rt::JoinPath(f.area, letters + std::string(kReturnRecordBase) + ".edb");
  return p;
}

PostingResult PostDocumentTables(const PostingDocument& doc, const PostingFolders& folders,
                                 std::string_view password, std::string_view operator_name,
                                 const PostingProbe& probe) {
  PostingResult result;
  const auto fail = [&result](std::vector<PostingMessage> shown, PostingStep step) {
    result.messages = std::move(shown);
    result.messages.push_back({std::string(FailureOf(step))});
    return result;
  };
  // Money on account, card or points needs a party to carry it; refused before anything is written.
  if (HasPartySteps(doc.type) && NeedsChosenParty(doc)) {
    result.messages.push_back(
        {std::string(doc.mode == DocumentMode::kSales ? kChooseCustomerFirst : kChooseSupplierFirst)});
    return result;
  }
  // An item of 综合 holding its "$" is refused before anything is written.
  if (std::string refusal; !DocSummaryText(doc, &refusal)) {
    result.messages.push_back({refusal});
    return result;
  }
  // A warehouse renamed or deleted since the document chose it is refused before anything is written.
  if (std::string refusal = ChosenWarehouseRefusal(doc, rt::JoinPath(folders.goods, "cksz.edb"), password);
      !refusal.empty()) {
    result.messages.push_back({std::move(refusal)});
    return result;
  }
  // So is a 经手人 renamed or deleted since.
  if (std::string refusal = ChosenStaffRefusal(doc, AreaFolder(folders.program, area::kPersonnel), password);
      !refusal.empty()) {
    result.messages.push_back({std::move(refusal)});
    return result;
  }
  const PostingPaths paths = PostingPathsOf(doc, folders);
  // A new year's first posting finds its tables; a year that lost one of them, or holds one that
  // does not read, takes no posting until the shop restores it.
  std::string error;
  if (std::string refusal = YearTablesRefusal(doc, folders, paths, password); !refusal.empty()) {
    result.messages.push_back({std::move(refusal)});
    return result;
  }
  if (doc.mode == DocumentMode::kSales && !MakeRecordsBeforeUse(folders.area, password, &error))
    return fail({{error}}, PostingStep::kStore);
  if (!EnsureYearDocumentTables(folders.area, DigitsToLetters(doc.boxes.year), password, &error))
    return fail({{error}}, PostingStep::kStore);
  // A copy that could not be taken is named with its reason before the step's own words, which
  // alone would send the owner to the wrong place (a customer who is set, a stock that is there).
  std::string copy_failure;
  if (const PostingStep failed = TakePostingBackups(doc, folders, paths, password, probe, &copy_failure);
      failed != PostingStep::kNone) {
    std::vector<PostingMessage> said;
    if (!copy_failure.empty()) said.push_back({copy_failure, rt::kBoxCritical});
    return fail(std::move(said), failed);
  }

  const std::vector<std::pair<std::string, PostingStep>> tables = ChangeTables(doc, paths);
  std::vector<rt::TableChange::File> files;
  for (const auto& [path, step] : tables) files.push_back({path, password});
  rt::TableChange change;
  if (!change.Open(files)) {
    const std::string text = rt::TableLastError();
    return fail({{NamedRefusal(tables, password, text)}}, UnopenedStep(tables, password));
  }
  // A month without numbers left for the type's vouchers (a sale takes N and N + 1) takes no
  // posting: refused before any step writes, with that reason alone.
  const std::span<const VoucherLineRule> rules = VoucherRulesOf(doc.type);
  int last_offset = 0;  // of the type's last voucher after N
  for (const VoucherLineRule& rule : rules) last_offset = std::max(last_offset, rule.voucher);
  const int first = rules.empty()
                        ? 0
                        : NextVoucherNumber(change.Table(paths.vouchers), rt::TextToInt(doc.boxes.year),
                                            rt::TextToInt(doc.boxes.month));
  if (!rules.empty() && (first == 0 || first > kLastVoucherNumber - last_offset)) {
    change.Rollback();
    result.messages = {{std::string(kVoucherNumbersFull)}};
    return result;
  }
  // A customer return settles on what its sales were paid with, known once it is matched.
  PostingDocument posted = doc;
  PostingRun run{posted, change, paths, probe, std::string(operator_name)};
  run.voucher_number = first;
  if (first < 0) run.voucher_number_error = rt::TableLastError();
  run.chart_directions = ChartDirections(rt::JoinPath(folders.accounting, "zzkm.edb"), password);
  // A customer return may be of a sale stored in any earlier year (MatchReturnedLines).
  std::deque<rt::TableFile> earlier_tables;
  if (doc.type == doc_type::kCustomerReturn) {
    OpenEarlierYears(folders, password, rt::TextToInt(doc.boxes.year), earlier_tables, run);
    if (!MatchReturnedLines(run)) {
      change.Rollback();
      result.messages = std::move(run.messages);
      return result;
    }
    PayPointsBack(posted, run.points_paid_back);
    if (std::string refusal = SettledOtherwise(doc, posted); !refusal.empty()) {
      change.Rollback();
      result.messages = {{std::move(refusal)}};
      return result;
    }
  }
  const Step steps[] = {
      {PostingStep::kParty, UpdateUnitBalances}, {PostingStep::kLedger, AddReconciliationEntry},
      {PostingStep::kStock, UpdateStock},        {PostingStep::kVoucher, WriteVouchersOfRun},
      {PostingStep::kStore, StoreDocument},
  };
  for (const Step& step : steps) {
    const bool party_step = step.step == PostingStep::kParty || step.step == PostingStep::kLedger;
    if (party_step && !HasPartySteps(doc.type)) continue;
    if (!step.run(run)) {
      change.Rollback();
      if (run.refused) {
        result.messages = std::move(run.messages);
        return result;
      }
      result.kit_rates = std::move(run.kit_rates);
      return fail(std::move(run.messages), step.step);
    }
  }
  if ((probe && !probe(PostingEvent::kCommit)) || !change.Commit()) {
    const std::string text = rt::TableLastError();
    change.Rollback();
    run.Say(NamedRefusal(tables, password, text));
    return fail(std::move(run.messages), PostingStep::kStore);
  }
  result.ok = true;
  result.messages = std::move(run.messages);
  result.kit_rates = std::move(run.kit_rates);
  result.voucher_number = run.voucher_number;
  result.goods_written = std::move(run.goods_written);
  result.party_written = run.party_written;
  return result;
}

PostingFolders PostingFoldersOf(DocumentsModule& module) {
  const SharedContext& context = module.Context();
  return {context.program_folder, context.customer_folder,   module.SupplierFolder(),
          context.goods_folder,   context.accounting_folder, module.State().setup.ModeFolder()};
}

double ReturnPointsBack(const PostingDocument& doc, const PostingFolders& folders,
                        std::string_view password) {
  if (doc.type != doc_type::kCustomerReturn || IsWalkInDocument(doc)) return 0;
  const PostingPaths paths = PostingPathsOf(doc, folders);
  std::vector<rt::TableChange::File> files;
  for (const std::string* path : {&paths.goods, &paths.year_lines, &paths.year_headers, &paths.year_returns})
    if (rt::FileExists(*path)) files.push_back({*path, password});
  // Read as posting reads them, inside a change that writes nothing and is rolled back.
  rt::TableChange change;
  if (!change.Open(files)) return 0;
  const PostingProbe no_probe;
  PostingRun run{doc, change, paths, no_probe, std::string()};
  std::deque<rt::TableFile> earlier_tables;
  OpenEarlierYears(folders, password, rt::TextToInt(doc.boxes.year), earlier_tables, run);
  const bool matched = MatchReturnedLines(run);
  change.Rollback();
  return matched ? ReturnPointsCash(doc, run.points_paid_back) : 0;
}

bool PostDocument(DocumentsModule& module, const PostingProbe& probe) {
  if (!module.Window()) return false;
  PostingView view(module);
  DocumentWindow& window = view.Window();
  const PostingDocument doc = ReadPostingDocument(view);
  const SharedContext& context = module.Context();
  const PostingFolders folders = PostingFoldersOf(module);
  PostingResult result;
  {
    const rt::ScopedSecret password = module.TablePassword();
    result = PostDocumentTables(doc, folders, password.View(), context.operator_name, probe);
  }
  view.State().handover.SetPostingStepOk(result.ok);
  if (result.ok) NotifyPosted(module.Signals(), doc, result);
  for (const PostingMessage& message : result.messages)
    rt::StandardMessageBox(message.text, rt::kBoxOk | message.icon, {}, window.Handle());
  if (!result.ok) return false;

  // The kit lines' rates change only with a committed posting, so a retry never compounds them.
  for (const auto& [row, rate] : result.kit_rates) window.SetLineCell(row, line_col::kRate, rate);
  window.FocusDocType();
  // The preview shows the posted document with the hint it was stored with.
  if (rt::ReadIniItem(module.ModeSettingsPath(), "商品单据设置", "立即打印", "否") == "是" &&
      module.Hooks().print_document)
    module.Hooks().print_document(window, doc.posting_hint);
  window.ResetForNextDocument();
  return true;
}

}  // namespace tarvin
