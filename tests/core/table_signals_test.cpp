/*
 * Follows a change notice from writer to listeners. Of picks the signal of one StoredTable, a
 * ChangeSubscription ties a callback to it, and NotifyWritten boils the keys of a write down to at
 * most one notice. Modules on one SharedContext hear each other, while another context stays
 * apart.
 */
#include "core/table_signals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared_context.h"
#include "core/sub_application_module.h"

namespace tarvin {
namespace {

struct Notice {
  RecordChange change;
  std::string key;
  friend bool operator==(const Notice&, const Notice&) = default;
};

TEST(TableSignalsTest, AWriteOfSeveralKeysIsOneNoticeOfItsTableOnly) {
  // Distinct keys decide the notice: none gives silence, A001 twice still gives kWritten with that
  // key, and A001 with B001 gives kMany with an empty key, so a listener must not look for a key
  // under kMany.
  const struct {
    std::vector<std::string> keys;
    std::vector<Notice> expected;
  } cases[] = {
      {{}, {}},
      {{"A001"}, {{RecordChange::kWritten, "A001"}}},
      {{"A001", "A001"}, {{RecordChange::kWritten, "A001"}}},  // two lines of one goods item
      {{"A001", "B001", "A001"}, {{RecordChange::kMany, ""}}},
  };
  for (const auto& c : cases) {
    TableSignals signals;
    // Declared before the subscriptions, so that these are destroyed first and no callback
    // outlives the vector it fills.
    std::vector<Notice> goods, customers;
    ChangeSubscription g(signals.Of(StoredTable::kGoods), [&](RecordChange change, std::string_view key) {
      goods.push_back({change, std::string(key)});
    });
    ChangeSubscription k(signals.Of(StoredTable::kCustomers), [&](RecordChange change, std::string_view key) {
      customers.push_back({change, std::string(key)});
    });
    signals.NotifyWritten(StoredTable::kGoods, c.keys);
    EXPECT_EQ(goods, c.expected) << c.keys.size();
    EXPECT_TRUE(customers.empty());
  }
}

// Every module made on the context reaches the one registry, whatever it was given const.
TEST(TableSignalsTest, ModulesOfOneContextShareItsSignals) {
  const SharedContext context;
  const SubApplicationModule writer(context);
  const SubApplicationModule viewer(context);
  std::vector<std::string> heard;
  ChangeSubscription s(viewer.Signals().Of(StoredTable::kSuppliers),
                       [&](RecordChange, std::string_view key) { heard.emplace_back(key); });
  writer.Signals().Of(StoredTable::kSuppliers).Notify(RecordChange::kWritten, "900001");
  SharedContext other;
  other.Signals().Of(StoredTable::kSuppliers).Notify(RecordChange::kWritten, "900002");
  EXPECT_EQ(heard, std::vector<std::string>{"900001"});
}

}  // namespace
}  // namespace tarvin
