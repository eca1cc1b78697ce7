#include "finance_docs/finance_tables.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/composed_text.h"
#include "core/data_directory.h"
#include "core/number_after.h"
#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "finance_docs/finance_doc_types.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kTableSuffix = "cwltt";

// Every type code of either document window is two capital letters: a number led by none was
// typed without its type's code.
bool LedByTypeCode(std::string_view number) {
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  return number.size() >= 2 && capital(number[0]) && capital(number[1]);
}

// The type of a stored finance document: its number's code, or for a number typed without one,
// the type its 综合 keeps as its last item (FinanceDocSummaryText).
const FinanceDocumentType* StoredFinanceType(const rt::TableFile& row) {
  const std::string number = row.ReadText("单据号");
  if (LedByTypeCode(number)) {
    for (int index = 0; index < fin_type::kItemCount; ++index)
      if (FinanceDocTypeCode(index) == rt::Left(number, 2)) return FinanceTypeAt(index);
    return nullptr;
  }
  const std::vector<std::string> items = rt::Split(row.ReadText("综合"), "$");
  if (items.empty() || items.back().empty() ||
      items.back().find_first_not_of("0123456789") != std::string::npos)
    return nullptr;
  return FinanceTypeAt(std::stoi(items.back()));
}

// The finance documents a unit's books name: the document numbers of the vouchers they made there
// that book `account` (a transfer's bank detail), added to `numbers`. A finance document keeps no
// unit of its own; it is the unit's whose voucher table its save wrote to. The voucher table and why
// when it cannot be read.
ReadResult DocumentsBookedIn(std::string_view unit, std::string_view password, const std::string& account,
                             std::vector<std::string>& numbers) {
  const std::string path = rt::JoinPath(unit, "pz.edb");
  if (!rt::FileExists(path)) return ReadResult::Loaded();
  rt::TableFile vouchers;
  if (!vouchers.Open(path, password)) return TableUnread(path);
  const rt::Selection booked(rt::TableFilter().Equals("核算科目", account),
                             [](const rt::TableFile& row) { return !row.ReadText("单据编号").empty(); });
  for (bool found = vouchers.First() && vouchers.Find(booked); found;
       found = vouchers.Next() && vouchers.Find(booked))
    numbers.push_back(vouchers.ReadText("单据编号"));
  if (!vouchers.AtEnd()) return TableUnread(path);
  return ReadResult::Loaded();
}

}  // namespace

std::string FinanceYearTablePath(std::string_view finance_folder, std::string_view year_text) {
  return rt::JoinPath(finance_folder, DigitsToLetters(year_text) + std::string(kTableSuffix) + ".edb");
}

bool EnsureFinanceYearTable(std::string_view path, std::string_view password, std::string* error) {
  if (rt::FileExists(path)) return true;
  const std::size_t slash = path.rfind('\\');
  const std::string folder(path.substr(0, slash == std::string_view::npos ? 0 : slash));
  std::string name(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  if (name.size() > 4) name.resize(name.size() - 4);
  TableSchemaRegistry registry;
  registry.Register({name, FinanceDocumentFields(), {}});
  return MakeMissingTables(registry, folder, password, error);
}

bool FinanceNumberLedByAnotherCode(int type_index, std::string_view number) {
  return LedByTypeCode(number) && rt::Left(number, 2) != FinanceDocTypeCode(type_index);
}

int FinanceDocSerialAfter(double highest) {
  return static_cast<int>(NumberAfter(highest, std::numeric_limits<int>::max()).value_or(0));
}

bool FinanceNumberStored(std::string_view year_table, std::string_view password, std::string_view number) {
  if (!rt::FileExists(year_table)) return false;
  rt::TableFile table;
  return table.Open(year_table, password) && table.First() &&
         table.Find(rt::TableFilter().Equals("单据号", rt::Value(std::string(number))));
}

int FinanceDocNumber(std::string_view year_table, std::string_view password, const rt::DateTime& day) {
  if (!rt::FileExists(year_table)) return 1;
  rt::TableFile table;
  if (!table.Open(year_table, password)) return 1;
  const rt::DateTime date = day.DatePart();
  const std::string date_text = NumberDateText(date.Year(), date.Month(), date.Day());
  // The day's highest serial, typed ones included: a count would offer a typed number again. A
  // number made for this day and saved under another date still holds its serial here.
  double highest = 0;
  table.Count(rt::Selection([&](const rt::TableFile& t) {
    const std::string number = t.ReadText("单据号");
    const std::string_view prefix = std::string_view(number).substr(0, number.find('t'));
    if (t.ReadDate("日期").DatePart() == date || prefix.ends_with(date_text)) {
      if (const std::optional<double> serial = DocSerialOf(number)) highest = std::max(highest, *serial);
    }
    return false;
  }));
  return FinanceDocSerialAfter(highest);
}

namespace {
// 综合: the items of FinanceDocSummaryText, joined by "$"; the first four (会计, 出纳, 审核, 经手)
// are staff chosen from the roster.
constexpr std::string_view kSummarySeparator = "$";
constexpr std::size_t kStaffItems = 4;
}  // namespace

std::optional<std::string> FinanceDocSummaryText(const FinanceDocument& d, std::string* refusal) {
  std::vector<std::string> items;
  for (const std::string* item : {&d.accountant, &d.cashier, &d.auditor, &d.handler, &d.maker, &d.purpose,
                                  &d.remark, &d.department, &d.attachments})
    items.push_back(*item);
  items.push_back(std::to_string(d.type_index));
  return JoinItems(items, kSummarySeparator, FieldSeparators(FinanceDocumentFields(), "综合"), refusal);
}

void RegisterFinanceTables(TableSchemaRegistry& registry) {
  registry.Register({FinanceTableSchemaPath(), FinanceDocumentFields(), {}});
}

void RegisterFinanceKeyHolders(KeyHolderRegistry& registry) {
  // A bank transfer is made out to a detail of 银行存款: a rename in 科目设置 carries it as a party's
  // carries hers, and other accounts' details of that name are not it.
  // A ledger row keeps no type, but the ledger says which way the money went: a customer's
  // documents (收货款) book money coming in only, a supplier's (付货款) money going out only, so a
  // customer and a supplier of one name never share a row.
  struct Names {
    KeyKind kind;
    FinanceNameSource names;
    std::string_view of_account;
    LedgerSide side;
  };
  for (const auto& [kind, names, of_account, side] :
       {Names{KeyKind::kCustomer, FinanceNameSource::kCustomers, {}, LedgerSide::kIncoming},
        Names{KeyKind::kSupplier, FinanceNameSource::kSuppliers, {}, LedgerSide::kOutgoing},
        Names{KeyKind::kOtherReceivable, FinanceNameSource::kOtherReceivables, {}, LedgerSide::kBoth},
        Names{KeyKind::kEmployee, FinanceNameSource::kStaff, {}, LedgerSide::kBoth},
        Names{KeyKind::kDetailAccount, FinanceNameSource::kBankAccounts, "银行存款", LedgerSide::kBoth}}) {
    // The numbers of the types whose 单位名 is a party of the kind: their code leads them.
    std::vector<std::string> codes;
    for (int index = 0; index < fin_type::kItemCount; ++index)
      if (const FinanceDocumentType* type = FinanceTypeAt(index); type != nullptr && type->names == names)
        codes.emplace_back(type->code);
    const auto numbered = [codes](std::string_view number) {
      return std::find(codes.begin(), codes.end(), rt::Left(number, 2)) != codes.end();
    };
    // One whose number was typed without a code is the kind's when the finance document of that
    // number names a party of the kind (its type kept in 综合).
    const auto untold = [](std::string_view number) {
      return !LedByTypeCode(number) && number != kHandoverNumber;
    };
    const auto ledger_rows = [numbered, untold](std::string_view number) {
      return numbered(number) || untold(number);
    };
    const LedgerNumbersOfKind typed{
        untold,
        [names](std::string_view program_folder, std::string_view password, std::set<std::string>& records) {
          return FieldTextsOf(
              program_folder, password, HolderScope::kEveryYear,
              std::string(area::kFinanceDocuments) + "\\" + std::string(kTableSuffix), "单据号",
              [names](const rt::TableFile& row) {
                const FinanceDocumentType* type = StoredFinanceType(row);
                return type != nullptr && type->names == names;
              },
              records);
        }};
    const std::string sample = codes.front() + "990101t1";
    KeyHolder documents;
    documents.kind = kind;
    documents.scope = HolderScope::kEveryYear;
    documents.table = std::string(area::kFinanceDocuments) + "\\" + std::string(kTableSuffix);
    documents.field = "单位名";
    documents.names = WholeNameWhere([names](const rt::TableFile& row) {
      const FinanceDocumentType* type = StoredFinanceType(row);
      return type != nullptr && type->names == names;
    });
    documents.rows_go = false;
    // A document made out to an employee is her history: a deleted one's name stays hers.
    documents.reserves_name = kind == KeyKind::kEmployee;
    documents.of_account = std::string(of_account);
    if (!of_account.empty()) {
      documents.unit_field = "单据号";
      documents.unit_records = [account = std::string(of_account)](std::string_view unit,
                                                                   std::string_view password,
                                                                   std::vector<std::string>& records) {
        return DocumentsBookedIn(unit, password, account, records);
      };
    }
    documents.seed = [sample](rt::TableFile& table, const KeyRef& key, bool) {
      return table.AppendBlank() && table.Write({{"单据号", sample}, {"单位名", key.name}});
    };
    const auto unit_records = documents.unit_records;
    registry.Declare(std::move(documents));
    DeclareLedgerPartyNames(registry, kind, ledger_rows, sample, of_account, side, unit_records, typed);
  }
  // The staff of every finance document (会计, 出纳, 审核 and 经手, items of 综合): history that
  // follows a rename, as the name a document is made out to does, and keeps no employee from a
  // delete. A deleted one's name stays hers (reserves_name).
  KeyHolder staff;
  staff.kind = KeyKind::kEmployee;
  staff.reserves_name = true;
  staff.scope = HolderScope::kEveryYear;
  staff.table = std::string(area::kFinanceDocuments) + "\\" + std::string(kTableSuffix);
  staff.field = "综合";
  staff.names = [](const rt::TableFile&, std::string_view text, const KeyNameMap& rename) {
    std::vector<std::string> items = rt::Split(text, kSummarySeparator);
    for (std::size_t item = 0; item < kStaffItems && item < items.size(); ++item)
      if (const std::optional<std::string> renamed = rename(items[item])) items[item] = *renamed;
    return rt::Join(items, kSummarySeparator);
  };
  staff.rows_go = false;
  staff.seed = [](rt::TableFile& table, const KeyRef& key, bool) {
    FinanceDocument d;
    d.handler = key.name;
    const std::optional<std::string> summary = FinanceDocSummaryText(d);
    return summary && table.AppendBlank() && table.Write({{"单据号", "ST990101t1"}, {"综合", *summary}});
  };
  registry.Declare(std::move(staff));
  // The operator who made it (制单人, the item after the staff): history that follows his rename and
  // keeps no operator from a delete; a deleted one's name stays his (KeyHolder::reserves_name).
  KeyHolder maker;
  maker.kind = KeyKind::kOperator;
  maker.reserves_name = true;
  maker.scope = HolderScope::kEveryYear;
  maker.table = std::string(area::kFinanceDocuments) + "\\" + std::string(kTableSuffix);
  maker.field = "综合";
  maker.names = [](const rt::TableFile&, std::string_view text, const KeyNameMap& rename) {
    std::vector<std::string> items = rt::Split(text, kSummarySeparator);
    if (kStaffItems < items.size())
      if (const std::optional<std::string> renamed = rename(items[kStaffItems]))
        items[kStaffItems] = *renamed;
    return rt::Join(items, kSummarySeparator);
  };
  maker.rows_go = false;
  maker.seed = [](rt::TableFile& table, const KeyRef& key, bool) {
    FinanceDocument d;
    d.maker = key.name;
    const std::optional<std::string> summary = FinanceDocSummaryText(d);
    return summary && table.AppendBlank() && table.Write({{"单据号", "ST990101t1"}, {"综合", *summary}});
  };
  registry.Declare(std::move(maker));
}

}  // namespace tarvin
