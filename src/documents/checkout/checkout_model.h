#pragma once
// The arithmetic of the checkout window "结账", without a window: which amount boxes are open and
// their limits, the default split of the amount due, and the number editor that keeps the six
// amounts adding up to the document total. Amounts are doubles in yuan, kept to cents.
//
// The deposit already taken counts as paid: the amount due (结账应收金额) is 小计 − deposit + 运费,
// the default split and the cash limit run over it, and the editor never moves the deposit box.
#include <array>
#include <optional>
#include <string>

#include "documents/doc_types.h"

namespace tarvin {

// The amount boxes by the index the editor addresses them with; slot 0 is unused.
namespace checkout_box {
inline constexpr int kPoints = 1;   // 结账积分金额
inline constexpr int kCard = 2;     // 结账储卡金额
inline constexpr int kCredit = 3;   // 结账挂账金额
inline constexpr int kGift = 4;     // 结账赠送金额
inline constexpr int kDeposit = 5;  // 结账定金金额
inline constexpr int kCash = 6;     // 结账现收金额
inline constexpr int kTotal = 7;    // 实际金额, never edited
}  // namespace checkout_box

using CheckoutSlots = std::array<double, 8>;

// What the checkout reads from the document window when it opens.
struct CheckoutInputs {
  DocumentMode mode = DocumentMode::kSales;
  int type = 0;               // as executed: orders already turned into 2 and 5
  double subtotal = 0;        // 窗底表 (0,3)
  double freight = 0;         // 窗底表 (0,5)
  double deposit = 0;         // 定金金额框
  std::string points_flag;    // 查询表 (0,11): "可" when the customer collects points
  double card_balance = 0;    // 查询表 (1,1)
  double credit_used = 0;     // 查询表 (1,7)
  double points_value = 0;    // 查询表 (1,9), the points as cash
  std::string credit_flag;    // 查询表 (2,7): "可" when credit is allowed
  double credit_ceiling = 0;  // 查询表 (2,9)
  double rounding_limit = 0;  // tzrb.ini [金额控制] 抹尾限额
  bool has_party = true;      // false for a walk-in document (查询表 (0,1) empty or "默认")
  // A customer return: what its sales took in points for its pieces, which posting gives back as
  // points (ReturnPointsBack).
  double returned_points = 0;
};

// The window as it opens: the totals, which boxes may be edited, the limits and the default
// amounts of boxes 1 to 6.
struct CheckoutSetup {
  double total = 0;            // 实际金额: 小计 + 运费
  double due = 0;              // 结账应收金额: 小计 − deposit + 运费
  std::array<bool, 8> open{};  // boxes 1 to 6 the operator may edit
  // Boxes whose text stays empty (points and card of a purchase or stock document).
  std::array<bool, 8> blank{};
  // Boxes whose value is set by what the document is of, shown and never moved (a return's points).
  std::array<bool, 8> fixed{};
  CheckoutSlots limits{};
  CheckoutSlots values{};
  // A zero total on a sale, wholesale or return: the amount boxes and 结帐按钮 are disabled.
  bool disabled = false;
};

// Limits, open boxes and the default split (in the sales area only; cash takes the rest in every
// area). A closed box has the limit 0, so neither the editor nor the split can put money there,
// and no limit is below 0. Purchase and stock documents (types 5, 8 and 9) may go on account up
// to the whole amount due. A customer return offsets at most the credit the customer uses (up to
// the subtotal by default). Without a party the credit, card and points boxes stay closed.
CheckoutSetup SetUpCheckout(const CheckoutInputs& inputs);

// The editor's partner and neighbours of a box (C1): cash pairs with credit, every other box with
// cash; 0 where there is none.
int CheckoutPartnerOf(int box);
int CheckoutBoxAbove(int box);
int CheckoutBoxBelow(int box);

// The number editor over the amount boxes. It lives as long as the module: the current and
// partner boxes, the limits and the box values keep their values when the window closes.
class CheckoutEditor {
 public:
  // A new load: the limits, the snapshot of the boxes and the boxes whose value is set.
  void Reset(const CheckoutSlots& limits, const CheckoutSlots& values,
             const std::array<bool, 8>& fixed = {}) {
    limits_ = limits;
    values_ = values;
    fixed_ = fixed;
  }
  void SetValue(int box, double value) { values_[static_cast<std::size_t>(box)] = value; }
  // Makes `box` current with its partner.
  void Select(int box);

  // Applies the typed number to the current box and redistributes (RebalanceCheckoutAmounts).
  // A box whose value is set changes nothing. The number is taken to cents first. A number above the box's
  // cap is cut to it, and the cap is returned so the editor can show it; a negative or non-finite number
  // changes nothing.
  struct Result {
    bool applied = false;
    std::optional<double> shown;  // what the editor shows instead of what was typed
  };
  Result Apply(double typed);

  // What the box may take: its limit, and for points, card, credit and gift no more than the
  // amount due (the cash limit) less the boxes above it, so cash never goes below 0.
  double Cap(int box) const;

  // The steps of Apply, public for their own tests.
  double TakeFromPartner(double value);
  void SpreadRemainder(double excess);
  double AbsorbInBox(double excess, int box);

  int Current() const { return current_; }
  int Partner() const { return partner_; }
  double Value(int box) const { return values_[static_cast<std::size_t>(box)]; }
  double Limit(int box) const { return limits_[static_cast<std::size_t>(box)]; }
  const CheckoutSlots& Values() const { return values_; }

 private:
  double& At(int box) { return values_[static_cast<std::size_t>(box)]; }

  int current_ = 0;
  int partner_ = 0;
  CheckoutSlots limits_{};
  CheckoutSlots values_{};
  std::array<bool, 8> fixed_{};
};

}  // namespace tarvin
