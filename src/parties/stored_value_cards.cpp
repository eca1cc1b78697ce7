#include "parties/stored_value_cards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/key_holders.h"
#include "core/money.h"
#include "core/number_after.h"
#include "core/read_result.h"
#include "core/reconciliation.h"
#include "core/text_limits.h"
#include "core/typed_figure.h"
#include "parties/party_tables.h"
#include "runtime/cipher/cipher.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace cf = customer_field;

namespace {

constexpr std::string_view kDocumentKind = "充值";
// The account a card's money is booked under, its holder's name the detail.
constexpr std::string_view kCardAccount = "储值金";
constexpr int kDocumentFields = 28;
// "Greater" means greater by more than this.
constexpr double kCardTolerance = 1e-7;

struct CardReceipt {
  std::string customer_number;
  std::string holder;
  double amount = 0;
  std::string summary;  // 储值卡开户 or 储值卡充值
};

// The customer's record number in the change's khsz.edb, 0 when none.
int FindCardCustomer(rt::TableFile& customers, std::string_view number) {
  return customers.First() && customers.Find(rt::TableFilter().Equals(cf::k单位编号, std::string(number)))
             ? customers.RecordNumber()
             : 0;
}

// The card's money is booked under 储值金\<holder>: the first receipt that finds no such detail in
// the unit's chart makes it, as a customer's 应收账款 detail is made with her, so 三栏明细账 lists the
// card account.
bool EnsureCardDetail(rt::TableFile& accounts, std::string_view holder) {
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(kCardAccount)).Equals("明细科目", std::string(holder));
  if (accounts.First() && accounts.Find(filter)) return true;
  return accounts.Append({"", "", std::string(kCardAccount), std::string(holder), rt::Value(), "假"});
}

// Writes the document, the ledger row and the voucher of a card receipt into the change's tables,
// after the customer record; the document number is returned in `result`. False with the table it
// was writing in `failed`.
bool WriteReceipt(const CustomerModule& module, rt::TableChange& change, const std::string& documents_path,
                  const std::string& ledger_path, const CardReceipt& receipt, const rt::DateTime& day,
                  CardWriteStep fail_at, CardResult& result, std::string& failed) {
  failed = documents_path;
  rt::TableFile& documents = change.Table(documents_path);
  const CardDocNumber number = CardSerialNext(documents, kCardNumberPrefix, receipt.customer_number, day);
  if (number.serial < 0) result.error = kCardSerialsFull;
  if (number.serial < 1) return false;
  // The number goes whole into the document's, the ledger's and the voucher's 单据编号.
  const int width = std::min({TextFieldWidth(CardDocumentFields(), "单据编号"),
                              TextFieldWidth(ReconciliationFields(), "单据编号"),
                              TextFieldWidth(VoucherLineFields(), "单据编号")});
  if (static_cast<int>(number.text.size()) > width) {
    result.error = kCardNumberTooLong;
    return false;
  }
  result.document_number = number.text;
  std::vector<rt::Value> fields(kDocumentFields);
  fields[0] = day;
  fields[1] = std::string(kDocumentKind);
  fields[2] = number.text;
  fields[3] = receipt.holder;
  fields[4] = rt::TextToNumber(receipt.customer_number);
  fields[7] = number.serial;
  fields[12] = module.OperatorName();
  fields[23] = receipt.amount;
  fields[24] = receipt.amount;
  if (!documents.Append(fields) || fail_at == CardWriteStep::kDocument) return false;
  failed = ledger_path;

  ReconciliationRecord row;
  row.日期 = day;
  row.单据编号 = number.text;
  row.单位名称 = receipt.holder;
  row.收款人 = module.OperatorName();
  row.应收金额 = row.现收金额 = receipt.amount;
  if (!AppendReconciliationRecord(change.Table(ledger_path), row) || fail_at == CardWriteStep::kLedger)
    return false;

  failed = module.VoucherTable();
  rt::TableFile& vouchers = change.Table(module.VoucherTable());
  const int voucher = NextVoucherNumber(vouchers, day.Year(), day.Month());
  if (voucher == 0) result.error = kVoucherNumbersFull;
  if (voucher < 1) return false;
  const ChartSides chart = ChartSides::OfUnit(module.AccountingFolder(), module.TablePassword().View());
  VoucherLineRecord line;
  line.年 = day.Year();
  line.月 = day.Month();
  line.日 = day.Day();
  line.号 = voucher;
  line.摘要 = receipt.summary;
  line.制单 = module.OperatorName();
  line.单据编号 = number.text;
  line.行次 = 1;
  line.总账科目 = line.核算科目 = "现金";
  line.借方金额 = receipt.amount;
  line.方向 = "真";
  if (!WriteVoucherLine(vouchers, chart, line)) return false;
  line.行次 = 2;
  line.总账科目 = line.核算科目 = std::string(kCardAccount);
  line.明细科目 = receipt.holder;
  line.借方金额 = 0;
  line.贷方金额 = receipt.amount;
  line.方向 = "假";
  if (!WriteVoucherLine(vouchers, chart, line) || fail_at == CardWriteStep::kVoucher) return false;
  failed = module.DetailAccountTable();
  return EnsureCardDetail(change.Table(module.DetailAccountTable()), receipt.holder);
}

// Runs one card receipt: the customer step, then the receipt's records, in one change over the
// five tables (the card's 储值金 detail in slkm.edb too). The year's card table is made first when it is
// missing.
template <typename CustomerStep>
CardResult RunCardChange(const CustomerModule& module, CardReceipt receipt, const rt::DateTime& day,
                         CardWriteStep fail_at, CustomerStep customer_step) {
  CardResult result;
  const rt::ScopedSecret password = module.TablePassword();
  const std::string documents_path = CardDocumentTablePath(module.GoodsFolder(), day.Year());
  const std::string ledger_path = ReconciliationLedgerPath(module.Context().program_folder, kIncomingLedger);
  const std::string customers_path = module.CustomerTable();
  const std::vector<std::string> paths = {customers_path, documents_path, ledger_path, module.VoucherTable(),
                                          module.DetailAccountTable()};
  if (!EnsureCardDocumentTable(documents_path, password.View()))
    return {CardOutcome::kWriteFailed, {}, 0, TableUnwritten(documents_path), {}};
  std::vector<rt::TableChange::File> files;
  for (const std::string& path : paths) files.push_back({path, password.View()});
  rt::TableChange change;
  if (!change.Open(files))
    return {CardOutcome::kWriteFailed, {}, 0, TablesUnopened(paths, password.View()), {}};
  rt::TableFile& customers = change.Table(customers_path);
  const CardOutcome refused = customer_step(customers);
  if (refused != CardOutcome::kDone) {
    result.outcome = refused;
    if (refused == CardOutcome::kWriteFailed) result.error = TableUnwritten(customers_path);
    return result;
  }
  result.balance = Cents(customers.ReadNumber(cf::k储值金额));
  // Card payments book 储值金 under the customer's name; a receipt does the same.
  receipt.holder = result.holder = customers.ReadText(cf::k单位名称);
  std::string failed = customers_path;
  const bool written =
      fail_at != CardWriteStep::kCustomer &&
      WriteReceipt(module, change, documents_path, ledger_path, receipt, day, fail_at, result, failed);
  if (!written) {
    // A numbering refusal says its own reason, not the engine's last (and unrelated) error.
    if (!result.error.empty()) {
      change.Rollback();
      return {CardOutcome::kNoNumberLeft, {}, 0, result.error, {}};
    }
    const std::string error = TableUnwritten(failed);
    change.Rollback();
    return {CardOutcome::kWriteFailed, {}, 0, error, {}};
  }
  if (!change.Commit()) return {CardOutcome::kWriteFailed, {}, 0, TableUnwritten(customers_path), {}};
  module.PartyChanged(PartyKind::kCustomers).Notify(RecordChange::kWritten, receipt.customer_number);
  return result;
}

}  // namespace

CardDocNumber CardSerialNext(const rt::TableFile& documents, std::string_view prefix,
                             std::string_view customer_number, const rt::DateTime& day) {
  const int month = day.Month();
  const int date = day.Day();
  const std::optional<double> found =
      documents.Max("总流水号", rt::Selection([month, date](const rt::TableFile& t) {
                      const rt::DateTime when = t.ReadDate("日期");
                      return !when.IsEmpty() && when.Month() == month && when.Day() == date;
                    }));
  if (!found) return {};
  const std::optional<std::int64_t> next = NumberAfter(*found, std::numeric_limits<std::int32_t>::max());
  if (!next) return {{}, -1};
  const int serial = static_cast<int>(*next);
  return {std::string(prefix) + std::string(customer_number) + NumberDateText(day.Year(), month, date) + "t" +
              std::to_string(serial),
          serial};
}

CardResult CardOpen(const CustomerModule& module, const CardOpening& card, const rt::DateTime& day,
                    CardWriteStep fail_at) {
  // A card number is what a list shows of it: blanks at its ends are none of it.
  const std::string card_number = rt::Trim(card.card_number);
  if (card.customer_number.empty() || card_number.empty() || card.holder.empty() || card.password.empty())
    return {CardOutcome::kEmptyBox, {}, 0, {}, {}};
  const std::optional<TextLimit> limit =
      FirstTooLong(CustomerFields(),
                   {{cf::k单位编号, card.customer_number, "编号"}, {cf::k储值卡号, card_number, "卡号"}});
  if (limit) return {CardOutcome::kTooLong, {}, 0, {}, *limit};
  // The holder is the card document's 单位名称.
  if (const std::optional<TextLimit> holder =
          FirstTooLong(CardDocumentFields(), {{4, card.holder, "持卡人"}}))
    return {CardOutcome::kTooLong, {}, 0, {}, *holder};
  // "1,000" paid in must not open the card with 1.
  const TypedFigure typed = ReadTypedFigure(card.balance, FigureKind::kAmount, 0.0);
  if (!typed) return {CardOutcome::kBadAmount, {}, 0, TypedFigureRefusal("当前余额", typed), {}};
  const double amount = Cents(*typed);
  const CardReceipt receipt{card.customer_number, card.holder, amount, "储值卡开户"};
  return RunCardChange(module, receipt, day, fail_at, [&](rt::TableFile& customers) {
    // Every card counts, whatever a window lists.
    const int self = FindCardCustomer(customers, card.customer_number);
    const bool holds_card = self != 0 && !customers.ReadText(cf::k储值卡号).empty();
    const bool card_in_use = CardNumberHeldByAnother(customers, card_number, 0);
    if (holds_card || card_in_use) return CardOutcome::kCardExists;
    if (self == 0 || !customers.Goto(self)) return CardOutcome::kNoCustomer;
    if (customers.ReadText(cf::k单位名称) != card.holder) return CardOutcome::kOtherHolder;
    if (amount <= kCardTolerance) return CardOutcome::kNotPositive;
    // The editor writes 储值金额 too, so a customer without a card number may hold card money
    // already: the card starts with it and what is paid in now.
    const double balance = Cents(customers.ReadNumber(cf::k储值金额) + amount);
    const bool written = customers.Write({{cf::k储值卡号, rt::Value(card_number)},
                                          {cf::k储值密码, rt::Value(rt::HashPassword(card.password))},
                                          {cf::k储值金额, rt::Value(balance)}});
    return written ? CardOutcome::kDone : CardOutcome::kWriteFailed;
  });
}

CardResult CardTopUp(const CustomerModule& module, std::string_view customer_number, std::string_view holder,
                     double amount, const rt::DateTime& day, CardWriteStep fail_at) {
  amount = Cents(amount);
  if (amount <= kCardTolerance) return {CardOutcome::kNotPositive, {}, 0, {}, {}};
  const CardReceipt receipt{std::string(customer_number), std::string(holder), amount, "储值卡充值"};
  return RunCardChange(module, receipt, day, fail_at, [&](rt::TableFile& customers) {
    if (FindCardCustomer(customers, customer_number) == 0) return CardOutcome::kNoCustomer;
    // A balance an older build stored with noise is written back as its cent.
    const double balance = Cents(customers.ReadNumber(cf::k储值金额) + amount);
    return customers.Write(cf::k储值金额, rt::Value(balance)) ? CardOutcome::kDone
                                                              : CardOutcome::kWriteFailed;
  });
}

CardOutcome CardPasswordChange(const CustomerModule& module, std::string_view customer_number,
                               std::string_view password, std::string* failure) {
  if (password.empty()) return CardOutcome::kEmptyBox;
  const auto failed = [failure](std::string why) {
    if (failure != nullptr) *failure = std::move(why);
    return CardOutcome::kWriteFailed;
  };
  rt::TableFile customers;
  if (!module.OpenTable(module.CustomerTable(), customers))
    return failed(TableUnread(module.CustomerTable()).Reason());
  if (FindCardCustomer(customers, customer_number) == 0) return CardOutcome::kNoCustomer;
  // A password without a card number is no card: the card list would not show it, and 开户 would
  // then write its own.
  if (customers.ReadText(cf::k储值卡号).empty()) return CardOutcome::kNoCard;
  if (!customers.Write(cf::k储值密码, rt::Value(rt::HashPassword(password))))
    return failed(TableUnwritten(module.CustomerTable()));
  customers.Close();
  module.PartyChanged(PartyKind::kCustomers).Notify(RecordChange::kWritten, customer_number);
  return CardOutcome::kDone;
}

std::string CardMessageOf(CardOutcome outcome) {
  switch (outcome) {
    case CardOutcome::kEmptyBox:
      return "*号内容不能空";
    case CardOutcome::kCardExists:
      return "用户信息存在，请使用充值按钮";
    case CardOutcome::kNoCustomer:
      return "编号不存在，请修改";
    case CardOutcome::kNotPositive:
      return "金额必须大于0";
    case CardOutcome::kOtherHolder:
      return "持卡人与编号不符，请从列表中选择持卡人";
    case CardOutcome::kNoCard:
      return WithWayForward(std::string(kNoCardForPassword), kNoCardWayForward);
    case CardOutcome::kDone:
    case CardOutcome::kWriteFailed:
    case CardOutcome::kTooLong:
    case CardOutcome::kBadAmount:
    case CardOutcome::kNoNumberLeft:
      break;
  }
  return {};
}

}  // namespace tarvin
