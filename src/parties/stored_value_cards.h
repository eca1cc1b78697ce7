#pragma once
// Stored-value cards: three fields of the customer's record (储值卡号, 储值密码, 储值金额). Opening a
// card and topping it up are cash receipts: the customer record, a card document in the year's
// card table, a row of the incoming reconciliation ledger and a two-line voucher (现金 to 储值金)
// (and the holder's 储值金 detail when the unit's chart lacks it)
// are written in one change, so a failure leaves all of them as they were. The card password is
// kept as a salted hash, never as typed.
#include <string>
#include <string_view>

#include "core/text_limits.h"
#include "parties/parties_entry.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// A card document's number: "CZ", the customer number, the date as NumberDateText gives it, "t"
// and the day's serial: CZ800001240307t1.
struct CardDocNumber {
  std::string text;
  int serial = 0;
};
// The serial is 1 + the highest 总流水号 among the card table's documents of that month and day
// (any year); 1 when there is none. Nothing (serial 0) when the table cannot be read; serial -1 when
// the highest is the field's last.
CardDocNumber CardSerialNext(const rt::TableFile& documents, std::string_view prefix,
                             std::string_view customer_number, const rt::DateTime& day);

enum class CardOutcome {
  kDone,
  kEmptyBox,     // "*号内容不能空"
  kCardExists,   // "用户信息存在，请使用充值按钮"
  kNoCustomer,   // "编号不存在，请修改"
  kWriteFailed,  // the table engine's error text
  kNotPositive,  // an amount not above 0: "金额必须大于0"
  kTooLong,      // a box longer than its field: "卡号不能超过30个字节，请修改"
  kBadAmount,    // a balance that does not read as an amount: the refusal in `error`
  kOtherHolder,  // a holder who is not the named customer: "持卡人与编号不符，请从列表中选择持卡人"
  kNoCard,        // a password for a customer without a card: kNoCardForPassword
  kNoNumberLeft,  // the day's serial, the card document's number or the month's voucher number
                  // would pass its field: the refusal in `error` (kCardSerialsFull,
                  // kCardNumberTooLong, kVoucherNumbersFull); nothing written
};

// What a receipt says when the day's card serial (总流水号, a 4-byte integer) has no number left.
// The code that leads a card document's number (its reconciliation row's too).
inline constexpr std::string_view kCardNumberPrefix = "CZ";
inline constexpr std::string_view kCardSerialsFull = "本日储值卡流水号已达上限，无法再编号";
// What it says when the card document's number (CZ, the customer's 编号, the day and the serial) is
// longer than the document, ledger or voucher field it goes into whole.
inline constexpr std::string_view kCardNumberTooLong = "储值单据号太长，请缩短该客户的编号";

// What 保存密码 says for a customer who has no card yet: a password belongs to a card.
inline constexpr std::string_view kNoCardForPassword = "该客户还没有储值卡，不能设置密码";
inline constexpr std::string_view kNoCardWayForward = "请先点“开户”为其开卡，开卡时填写密码";

// The steps a test may make fail.
enum class CardWriteStep { kNone, kCustomer, kDocument, kLedger, kVoucher };

struct CardOpening {
  std::string customer_number;
  std::string card_number;
  std::string holder;
  std::string password;  // as typed; stored hashed
  std::string balance;   // the starting balance paid in, as typed (blank is 0)
};

struct CardResult {
  CardOutcome outcome = CardOutcome::kDone;
  std::string document_number;
  double balance = 0;  // the stored balance afterwards
  std::string error;   // a failed write's table and why; the refusal of kBadAmount and kNoNumberLeft
  TextLimit too_long;  // the box that does not fit (kTooLong only)
  std::string holder;  // the customer's 单位名称, under which the receipt was booked
};

// The box text of an outcome that has one of its own ("" for kDone, kWriteFailed and kTooLong).
std::string CardMessageOf(CardOutcome outcome);

// Opens the card on `day`, its balance the money paid in added to any 储值金额 the customer holds
// already (the editor writes that field too): refuses an empty box, a box longer than its field (编号 20,
// 卡号 30, 持卡人 50 bytes), a balance that is no typed amount, a starting balance not above 0, a customer
// who holds a card, a card number in use, a customer number no record has, a holder other than that
// customer's name (the card's 储值金 account and ledger rows are the customer's, found by that name).
// Notifies "party changed" with the customer's number.
CardResult CardOpen(const CustomerModule& module, const CardOpening& card, const rt::DateTime& day,
                    CardWriteStep fail_at = CardWriteStep::kNone);

// Adds `amount` to the customer's 储值金额 as stored, documented on `day` (in that year's card
// table). The document, ledger and voucher name the customer as its record does now (`holder`, the
// name a list showed, may be older); the result's holder is that name. An amount not above
// 0 is refused. Notifies "party changed" with the customer's number.
CardResult CardTopUp(const CustomerModule& module, std::string_view customer_number, std::string_view holder,
                     double amount, const rt::DateTime& day, CardWriteStep fail_at = CardWriteStep::kNone);

// Stores the hash of a new password for the customer's card. kEmptyBox for an empty password,
// kNoCustomer, kWriteFailed (the table and why in `failure`). Notifies "party changed" with the
// customer's number.
CardOutcome CardPasswordChange(const CustomerModule& module, std::string_view customer_number,
                               std::string_view password, std::string* failure = nullptr);

}  // namespace tarvin
