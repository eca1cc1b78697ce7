#pragma once
// The shop a random run plays in: its warehouses, goods and customers, made once by the real first
// run and the windows' routines (books_shop.h) and named by place in every step.
#include <string>
#include <vector>

#include "runtime/text/date_time.h"

namespace books_model {

struct PlanWarehouse {
  std::string code;
  std::string name;
};

struct PlanGoods {
  std::string code;
  std::string name;
  std::vector<std::string> colours;  // none for plain goods
  std::vector<std::string> sizes;
  double rate = 0;          // the commission rate line entry stamps on its lines once a 经手人 is chosen
  bool cell_value = false;  // 金额 ticked: the stock's value kept per cell, not one for the item
  bool Matrix() const { return !colours.empty(); }
  bool ValuePerCell() const { return Matrix() && cell_value; }
  int Rows() const { return Matrix() ? static_cast<int>(colours.size()) : 1; }
  int Columns() const { return Matrix() ? static_cast<int>(sizes.size()) : 1; }
};

// A kit (套件): its components by place in the plan's goods and cell, pieces per kit.
struct PlanKitPart {
  int goods = 0;
  int row = 1;
  int column = 1;
  double per_kit = 1;
};
struct PlanKit {
  std::string code;
  std::string name;
  std::vector<PlanKitPart> parts;
};

struct PlanCustomer {
  std::string number;
  std::string name;
};

struct ShopPlan {
  std::vector<std::string> cashiers;  // the operators at the till (收款人 of what they take)
  std::vector<PlanWarehouse> warehouses;
  std::vector<PlanGoods> goods;
  std::vector<PlanCustomer> customers;
  std::vector<PlanKit> kits;
  // The customers' level collects points from the run's first day for `points_days` days: `points`
  // for every `points_spend` yuan of a document.
  int points_days = 7;
  double points_spend = 10;
  double points = 1;
  // Points pay at checkout: `points_step` points for every `points_cash` yuan.
  double points_cash = 1;
  double points_step = 100;
  // Suppliers kept in 供应商设置, renamed and deleted.
  std::vector<PlanCustomer> suppliers = {{"770001", "丰达鞋业"}, {"770002", "华美帽业"}};
};

// The one shop every run uses.
const ShopPlan& TheShop();
// The day every run starts on (and the shop is made on), mid-morning.
rt::DateTime RunFirstDay();

}  // namespace books_model
