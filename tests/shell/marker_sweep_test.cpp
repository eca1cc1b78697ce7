// The marker sweep over the walks of a purchase, a sale on account, a receipt and a year end, and
// its proof that it sees a declaration taken away.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "marker_sweep_fixture.h"

namespace {

using marker_sweep::kKnownUndeclared;
using marker_sweep::KnownPlace;
using marker_sweep::Landing;
using marker_sweep::Lines;
using marker_sweep::Marker;
using marker_sweep::MarkerSweep;
using marker_sweep::TableKind;
using marker_sweep::U8;

TEST_F(MarkerSweep, EveryPlaceAMarkerLandsIsADeclaredHolderOrFlow) {
  Walk();
  if (HasFatalFailure()) return;
  const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
  ExpectEveryMarkerFound(landings);
  std::set<const KnownPlace*> known_met;
  const std::vector<std::string> undeclared = Undeclared(Registry(), landings, &known_met);
  EXPECT_TRUE(undeclared.empty()) << "places no declaration names:" << Lines(undeclared);
  for (const KnownPlace& known : kKnownUndeclared)
    EXPECT_TRUE(known_met.count(&known) != 0)
        << U8(known.marker) << " → " << U8(known.table) << "." << U8(known.field)
        << " is declared now or no marker reaches it: take it off kKnownUndeclared";

  // Every key renamed: its new name lands only where declared, and no holder keeps the old one (a
  // place its text flows into, history as executed lines and vouchers, may).
  RenameEveryKey();
  if (HasFatalFailure()) return;
  // 对账 and statistics by unit find the customer's sale and receipt under her new name.
  const std::string renamed_customer = Renamed("扫查客户7301");
  EXPECT_EQ(Rows("dzk\\spdzd.edb", "单位名称", renamed_customer), 2);
  EXPECT_EQ(Rows("xsk\\" + tarvin::YearLetters(2025) + "spltt.edb", "单位名", renamed_customer), 1);
  const std::vector<std::pair<const Marker*, Landing>> renamed = Landings();
  // Customer, supplier, other receivable, warehouse, detail account and goods code.
  EXPECT_GE(std::count_if(markers_.begin(), markers_.end(), [](const Marker& m) { return m.renamed; }), 6);
  EXPECT_TRUE(Undeclared(Registry(), renamed, &known_met).empty())
      << "places no declaration names after the renames:" << Lines(Undeclared(Registry(), renamed));
  const std::vector<std::string> kept = Unfollowed(renamed);
  EXPECT_TRUE(kept.empty()) << "holders that kept a renamed key's old name:" << Lines(kept);
}

// The sweep proves the declarations complete only if it sees one go: without any one holder or
// flow that accounts for a landing, that landing is undeclared.
TEST_F(MarkerSweep, RemovingOneHolderOrOneFlowDeclarationFailsTheSweep) {
  Walk();
  if (HasFatalFailure()) return;
  const DropsSeen seen = ExpectEveryDropSeen();
  EXPECT_GT(seen.holders.tried.size(), 3u);
  EXPECT_GT(seen.places.tried.size(), 3u);
}

}  // namespace
