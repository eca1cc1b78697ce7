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
  // Each marker is found at least where it was put.
  for (const Marker& marker : markers_)
    EXPECT_TRUE(
        std::any_of(landings.begin(), landings.end(), [&](const auto& l) { return l.first == &marker; }))
        << marker.What() << " is found nowhere";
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
  const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
  ASSERT_TRUE(Undeclared(Registry(), landings).empty());
  int holders_tried = 0;
  for (std::size_t drop = 0; drop < Registry().Holders().size(); ++drop) {
    const tarvin::KeyHolder& dropped = Registry().Holders()[drop];
    // Only a holder some landing is found in, and that holds no other way (a record's flows).
    tarvin::KeyHolderRegistry without;
    for (std::size_t i = 0; i < Registry().Holders().size(); ++i)
      if (i != drop) without.Declare(Registry().Holders()[i]);
    const bool used = std::any_of(landings.begin(), landings.end(), [&](const auto& l) {
      return l.first->kind == dropped.kind && Declared(Registry(), *l.first, l.second) &&
             !Declared(without, *l.first, l.second);
    });
    if (!used) continue;
    ++holders_tried;
    SCOPED_TRACE(U8(dropped.table + "." + dropped.field));
    EXPECT_FALSE(Undeclared(without, landings).empty()) << "the sweep missed a holder taken away";
  }
  EXPECT_GT(holders_tried, 3);
  int flows_tried = 0;
  for (Marker& marker : markers_) {
    if (marker.kind) continue;
    const rt::FieldDeclaration full = marker.entry;
    for (std::size_t drop = 0; drop < full.flows.size(); ++drop) {
      // The place taken away in every year it is declared under (a list made in another year names
      // the same table with other letters).
      const auto same = [&](const rt::DeclaredField& place) {
        return place.name == full.flows[drop].name &&
               TableKind(place.table) == TableKind(full.flows[drop].table);
      };
      marker.entry.flows = full.flows;
      std::erase_if(marker.entry.flows, same);
      const bool used = std::any_of(landings.begin(), landings.end(), [&](const auto& l) {
        return l.first == &marker && l.second.field == full.flows[drop].name &&
               TableKind(l.second.file) == TableKind(full.flows[drop].table);
      });
      if (!used) continue;
      ++flows_tried;
      SCOPED_TRACE(marker.What() + " without " + U8(full.flows[drop].table + "." + full.flows[drop].name));
      EXPECT_FALSE(Undeclared(Registry(), landings).empty()) << "the sweep missed a flow taken away";
    }
    marker.entry = full;
  }
  EXPECT_GT(flows_tried, 3);
}

}  // namespace
