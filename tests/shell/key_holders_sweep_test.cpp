// Every holder of every key, swept from the registry the program runs with: for each kind a key is
// added as the kind's own addition adds it, a record that holds it is seeded in every declared
// holder, and every rename and delete path the registry declares is driven. After a rename every
// holder carries the new name and its figures sum as before; after a delete either nothing was
// written and the refusal names the holder that keeps the key, or no holder keeps it. A holder or
// path declared later is swept with no list here to edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/key_change.h"
#include "runtime/table/table.h"
#include "shop_day_fixture.h"
#include "support/table_texts.h"

namespace {

using tarvin::HolderPlace;
using tarvin::KeyKind;
using tarvin::KeyPath;
using tarvin::KeyRef;

class KeyHoldersSweep : public shell_test::ShopDayTest {
 protected:
  const tarvin::KeyHolderRegistry& Registry() { return Context().key_holders; }
  std::string Password() { return std::string(tarvin::TablePassword(Context()).View()); }

  std::optional<KeyRef> NewKey(KeyKind kind) {
    const tarvin::KeySample* sample = Registry().SampleOf(kind);
    if (sample == nullptr) return std::nullopt;
    return sample->add(Context(), ++keys_made_);
  }
  std::vector<HolderPlace> Places(KeyKind kind, const KeyRef& key) {
    return tarvin::HolderPlaces(Registry(), folder.path(), kind, key);
  }
  static bool OwnRecord(const HolderPlace& place) { return place.holder->record && place.through.empty(); }
  static bool CanHold(const HolderPlace& place) {
    const tarvin::KeyHolder& h = *place.holder;
    return !h.figures.empty() || h.any_row_holds || static_cast<bool>(h.holds);
  }

  // A record of the place that holds the key; on the key's own record, its figures.
  void Seed(const HolderPlace& place, bool with_figure) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(place.path, Password())) << place.path;
    if (!OwnRecord(place)) {
      ASSERT_TRUE(tarvin::SeedKeyRecord(table, place, with_figure)) << place.path << rt::TableLastError();
      return;
    }
    if (!with_figure) return;
    const tarvin::KeyHolder& h = *place.holder;
    const auto own = [&](const rt::TableFile& row) {
      return h.code_field.empty() ? row.ReadText(h.field) == place.key.name
                                  : row.ReadText(h.code_field) == place.key.code;
    };
    ASSERT_TRUE(table.First() && table.Find(own)) << place.path;
    for (const tarvin::HeldFigure& figure : h.figures)
      ASSERT_TRUE(table.Write(tarvin::KeyField(figure.field, place.key), 1.0)) << place.path;
  }
  // What each record of the place that holds `name` keeps against a delete, and their figures.
  struct Held {
    int records = 0;
    int holding = 0;
    double figures = 0;
  };
  Held HeldUnder(const HolderPlace& place, const std::string& name) {
    Held held;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(place.path, Password())) << place.path;
    const rt::Selection selection = tarvin::KeySelection(place, name);
    for (bool found = table.First() && table.Find(selection); found;
         found = table.Next() && table.Find(selection)) {
      ++held.records;
      if (tarvin::WhatHoldsKey(place, table)) ++held.holding;
      for (const tarvin::HeldFigure& figure : place.holder->figures)
        held.figures += table.ReadNumber(tarvin::KeyField(figure.field, place.key));
    }
    return held;
  }
  // The refusal a delete of the key gives for the record the place was seeded with.
  std::string ExpectedRefusal(const HolderPlace& place, KeyKind kind) {
    // A detail's history holds a party or a warehouse by the balance it leaves: the seeded 1.
    if (tarvin::KeepsHistory(place)) return tarvin::UnsettledMessage(place, kind, 1);
    rt::TableFile table;
    EXPECT_TRUE(table.Open(place.path, Password()));
    const rt::Selection selection = tarvin::KeySelection(place, place.key.name);
    for (bool found = table.First() && table.Find(selection); found;
         found = table.Next() && table.Find(selection))
      if (const std::optional<std::string> phrase = tarvin::WhatHoldsKey(place, table))
        return tarvin::HeldMessage(place, kind, *phrase);
    return "(nothing holds it)";
  }
  std::map<std::string, testing_support::TableTexts> Tables(const std::vector<HolderPlace>& places) {
    std::map<std::string, testing_support::TableTexts> tables;
    for (const HolderPlace& place : places)
      tables[place.path] = testing_support::ReadTableTexts(place.path, Password());
    return tables;
  }

  void SweepRename(KeyKind kind, const KeyPath& path) {
    const std::optional<KeyRef> key = NewKey(kind);
    ASSERT_TRUE(key) << "the kind's sample key";
    const std::vector<HolderPlace> places = Places(kind, *key);
    for (const HolderPlace& place : places)
      if (!OwnRecord(place)) Seed(place, true);
    std::vector<Held> before;
    for (const HolderPlace& place : places) before.push_back(HeldUnder(place, key->name));
    const std::string to = key->name + "改";
    const tarvin::KeyPathResult result = path.run(Context(), *key, to);
    ASSERT_TRUE(result.done) << rt::GbkToUtf8(result.message);
    for (std::size_t i = 0; i < places.size(); ++i) {
      const HolderPlace& place = places[i];
      if (place.holder->field.empty()) continue;  // columns named by the code
      SCOPED_TRACE(rt::GbkToUtf8(place.path));
      EXPECT_EQ(HeldUnder(place, key->name).records, 0);
      const Held after = HeldUnder(place, to);
      EXPECT_EQ(after.records, before[i].records);
      EXPECT_DOUBLE_EQ(after.figures, before[i].figures);
    }
  }

  void SweepDelete(KeyKind kind, const KeyPath& path) {
    // Each holder that can keep the key keeps it alone, and the refusal names it.
    const std::optional<KeyRef> probe = NewKey(kind);
    ASSERT_TRUE(probe);
    const std::size_t holders = Places(kind, *probe).size();
    for (std::size_t i = 0; i < holders; ++i) {
      const std::optional<KeyRef> key = i == 0 ? probe : NewKey(kind);
      ASSERT_TRUE(key);
      const std::vector<HolderPlace> places = Places(kind, *key);
      ASSERT_EQ(places.size(), holders);
      const HolderPlace& place = places[i];
      if (!CanHold(place)) continue;
      SCOPED_TRACE(rt::GbkToUtf8(place.path));
      Seed(place, true);
      const std::string expected = ExpectedRefusal(place, kind);
      const auto tables = Tables(places);
      const tarvin::KeyPathResult result = path.run(Context(), *key, {});
      EXPECT_FALSE(result.done);
      EXPECT_EQ(result.message, expected)
          << rt::GbkToUtf8(result.message) << " / " << rt::GbkToUtf8(expected);
      EXPECT_EQ(Tables(places), tables) << "a refused delete writes nothing";
    }
    // Nothing holds this one: it goes, and no holder keeps it.
    const std::optional<KeyRef> key = NewKey(kind);
    ASSERT_TRUE(key);
    const std::vector<HolderPlace> places = Places(kind, *key);
    for (const HolderPlace& place : places)
      if (!OwnRecord(place) && !place.holder->any_row_holds) Seed(place, false);
    const tarvin::KeyPathResult result = path.run(Context(), *key, {});
    ASSERT_TRUE(result.done) << rt::GbkToUtf8(result.message);
    for (const HolderPlace& place : places) {
      SCOPED_TRACE(rt::GbkToUtf8(place.path));
      const Held after = HeldUnder(place, key->name);
      EXPECT_EQ(after.holding, 0);
      if (place.holder->rows_go && !place.holder->field.empty()) EXPECT_EQ(after.records, 0);
    }
  }

  int keys_made_ = 0;
};

// Each declared kind has its own record, a way to add a key and a path that deletes one; every
// detail account a holder names is held by the books' declared holders.
TEST_F(KeyHoldersSweep, EveryDeclaredKindHasItsRecordAnAdditionAndADelete) {
  std::set<KeyKind> kinds;
  for (const tarvin::KeyHolder& holder : Registry().Holders()) {
    kinds.insert(holder.kind);
    if (!holder.detail_of.empty()) EXPECT_FALSE(Registry().HoldersOf(KeyKind::kDetailAccount).empty());
  }
  for (const KeyKind kind : kinds) {
    SCOPED_TRACE(rt::GbkToUtf8(tarvin::KeyKindLabel(kind)));
    const auto holders = Registry().HoldersOf(kind);
    EXPECT_TRUE(std::any_of(holders.begin(), holders.end(), [](const auto* h) { return h->record; }));
    EXPECT_NE(Registry().SampleOf(kind), nullptr);
    EXPECT_TRUE(std::any_of(Registry().Paths().begin(), Registry().Paths().end(),
                            [kind](const KeyPath& path) { return path.kind == kind && !path.rename; }));
  }
}

TEST_F(KeyHoldersSweep, EveryRenameAndDeletePathReachesEveryHolder) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  int swept = 0;
  for (const KeyPath& path : Registry().Paths()) {
    SCOPED_TRACE(rt::GbkToUtf8(path.name));
    if (path.rename)
      SweepRename(path.kind, path);
    else
      SweepDelete(path.kind, path);
    ++swept;
  }
  EXPECT_GE(swept, 11);
}

}  // namespace
