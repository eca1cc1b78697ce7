// Every holder of every key, swept from the registry the program runs with: for each kind a key is
// added as the kind's own addition adds it, a record that holds it is seeded in every declared
// holder, and every rename and delete path the registry declares is driven. After a rename every
// holder carries the new name and its figures sum as before; after a delete either nothing was
// written and the refusal names the holder that keeps the key, or no holder keeps it. A refusal
// ends with its way forward on a line of its own; the routine the registry declares for that text
// is done, and the same delete then goes through. A kind with several samples (a 三栏 and a 多栏
// detail) is swept with each; a path the windows offer for another sample's keys only is refused
// over this one's and writes nothing. A holder, sample or path declared later is swept with no list
// here to edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_changes.h"
#include "admin/operator_groups.h"
#include "core/data_directory.h"
#include "core/key_change.h"
#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "parties/customer_records.h"
#include "parties/party_records.h"
#include "parties/party_tables.h"
#include "personnel/employee_records.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "shop_day_fixture.h"
#include "support/document_posting.h"
#include "support/table_texts.h"

namespace {

using tarvin::HolderPlace;
using tarvin::KeyKind;
using tarvin::KeyPath;
using tarvin::KeyRef;
using tarvin::KeySample;

class KeyHoldersSweep : public shell_test::ShopDayTest {
 protected:
  const tarvin::KeyHolderRegistry& Registry() { return Context().key_holders; }
  std::string Password() { return std::string(tarvin::TablePassword(Context()).View()); }

  std::optional<KeyRef> NewKey(KeyKind kind) {
    const KeySample* sample = Registry().SampleOf(kind);
    if (sample == nullptr) return std::nullopt;
    return NewKey(*sample);
  }
  std::optional<KeyRef> NewKey(const KeySample& sample) { return sample.add(Context(), ++keys_made_); }
  std::vector<HolderPlace> Places(KeyKind kind, const KeyRef& key) {
    return tarvin::HolderPlaces(Registry(), folder.path(), kind, key);
  }
  static bool OwnRecord(const HolderPlace& place) { return place.holder->record && place.through.empty(); }
  // A record table of the kind that does not keep this key (slkm for a 多栏 detail) holds nothing
  // of it: no window writes a figure there.
  bool OtherRecordTable(const HolderPlace& place) {
    if (!OwnRecord(place)) return false;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(place.path, Password())) << place.path;
    return table.Count(tarvin::KeySelection(place, place.key.name)) == 0;
  }
  bool CanHold(const HolderPlace& place) {
    const tarvin::KeyHolder& h = *place.holder;
    return (!h.figures.empty() || h.any_row_holds || static_cast<bool>(h.holds)) && !OtherRecordTable(place);
  }

  // A record of the place that holds the key; on the key's own record, its figures. A holder whose
  // records the program's routines write whole (an allocated line with its voucher) is written so.
  void Seed(const HolderPlace& place, bool with_figure) {
    if (const tarvin::HolderSeed* seed = Registry().HolderSeedFor(place.holder->table)) {
      ASSERT_TRUE(seed->write(Context(), place, with_figure)) << place.path << rt::TableLastError();
      return;
    }
    rt::TableFile table;
    ASSERT_TRUE(table.Open(place.path, Password())) << place.path;
    const tarvin::KeyHolder& h = *place.holder;
    if (!OwnRecord(place)) {
      // The detail's record the key's addition made keeps what the key's own window writes there
      // (a party's 挂账金额, the same as its own record's): a figure of its own, or a second record of
      // the detail, is no shape a window stores. A record table the addition did not write (dlkm
      // for a party's detail, which is a 三栏 one) holds none of it.
      if (h.record) return;
      ASSERT_TRUE(tarvin::SeedKeyRecord(table, place, with_figure)) << place.path << rt::TableLastError();
      return;
    }
    if (!with_figure) return;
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
  // The refusal a delete of the key gives for the record the place was seeded with; none when the
  // seeded figure holds nothing there.
  std::optional<std::string> ExpectedRefusal(const HolderPlace& place, KeyKind kind) {
    // A detail's history holds a party or a warehouse by the balance it leaves: the seeded 1, a
    // debit, said on the account's own side (−1 on a credit account such as 储值金 or 应付账款).
    if (tarvin::KeepsHistory(place)) {
      const tarvin::KeyHolder& h = *place.holder;
      const bool credit =
          h.credit_side && h.credit_side(rt::FolderPart(place.path), Password(), place.through);
      return tarvin::UnsettledMessage(place, kind, credit ? -1 : 1);
    }
    rt::TableFile table;
    EXPECT_TRUE(table.Open(place.path, Password()));
    const rt::Selection selection = tarvin::KeySelection(place, place.key.name);
    for (bool found = table.First() && table.Find(selection); found;
         found = table.Next() && table.Find(selection))
      if (std::optional<std::string> refusal = tarvin::KeyRefusalAt(place, kind, table)) return refusal;
    return std::nullopt;
  }
  // Whether the key's own record is gone.
  bool KeyGone(KeyKind kind, const KeyRef& key) {
    for (const HolderPlace& place : Places(kind, key)) {
      if (!OwnRecord(place)) continue;
      rt::TableFile table;
      EXPECT_TRUE(table.Open(place.path, Password())) << place.path;
      if (table.Count(tarvin::KeySelection(place, key.name)) != 0) return false;
    }
    return true;
  }

  // The refusal names the key (the system's own texts, which name the holder alone, apart) and ends
  // with a way forward on a line of its own, which a routine of the registry does; once done, the
  // same delete goes through (or the way forward was that delete itself: an order deleted with its
  // deposit booked back). A figure's way forward may uncover the next figure of the same record.
  void GoForward(KeyKind kind, const KeyPath& path, const KeyRef& key, const HolderPlace& place,
                 std::string message) {
    const std::string holder =
        rt::GbkToUtf8(place.holder->table + (place.through.empty() ? "" : " / " + place.through));
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(rt::GbkToUtf8(message));
      const std::size_t line = message.rfind('\n');
      ASSERT_NE(line, std::string::npos) << "the holder " << holder << " declares no way forward";
      const std::string way = message.substr(line + 1);
      if (message.find(key.name) == std::string::npos)
        EXPECT_TRUE(!place.holder->refusal.empty() || kind == KeyKind::kDetailAccount)
            << "the refusal names no key: " << holder;
      const tarvin::WayForward* forward = Registry().WayForwardFor(way);
      ASSERT_NE(forward, nullptr) << "no routine does the way forward of " << holder << ": "
                                  << rt::GbkToUtf8(way);
      ASSERT_TRUE(forward->take(Context(), place)) << holder << ": " << rt::GbkToUtf8(way);
      const tarvin::KeyPathResult again = path.run(Context(), key, {});
      if (again.done || (again.message.empty() && KeyGone(kind, key))) return;
      ASSERT_NE(again.message, message) << "the way forward changed nothing: " << holder;
      message = again.message;
    }
    FAIL() << "still refused after four ways forward: " << holder;
  }
  std::map<std::string, testing_support::TableTexts> Tables(const std::vector<HolderPlace>& places) {
    std::map<std::string, testing_support::TableTexts> tables;
    for (const HolderPlace& place : places)
      tables[place.path] = testing_support::ReadTableTexts(place.path, Password());
    return tables;
  }

  void SweepRename(const KeySample& sample, const KeyPath& path) {
    const KeyKind kind = sample.kind;
    const std::optional<KeyRef> key = NewKey(sample);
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

  void SweepDelete(const KeySample& sample, const KeyPath& path) {
    const KeyKind kind = sample.kind;
    // Each holder that can keep the key keeps it alone, and the refusal names it.
    const std::optional<KeyRef> probe = NewKey(sample);
    ASSERT_TRUE(probe);
    const std::size_t holders = Places(kind, *probe).size();
    for (std::size_t i = 0; i < holders; ++i) {
      const std::optional<KeyRef> key = i == 0 ? probe : NewKey(sample);
      ASSERT_TRUE(key);
      const std::vector<HolderPlace> places = Places(kind, *key);
      ASSERT_EQ(places.size(), holders);
      const HolderPlace& place = places[i];
      if (!CanHold(place)) continue;
      SCOPED_TRACE(rt::GbkToUtf8(place.path));
      Seed(place, true);
      const std::optional<std::string> expected = ExpectedRefusal(place, kind);
      const auto tables = Tables(places);
      const tarvin::KeyPathResult result = path.run(Context(), *key, {});
      if (!expected) {
        // A figure no window writes there (a detail's 挂账金额 that no party keeps) holds nothing.
        EXPECT_TRUE(result.done) << rt::GbkToUtf8(result.message);
        continue;
      }
      EXPECT_FALSE(result.done);
      EXPECT_EQ(result.message, *expected)
          << rt::GbkToUtf8(result.message) << " / " << rt::GbkToUtf8(*expected);
      EXPECT_EQ(Tables(places), tables) << "a refused delete writes nothing";
      if (!result.done) GoForward(kind, path, *key, place, result.message);
    }
    // Nothing holds this one: it goes, and no holder keeps it.
    const std::optional<KeyRef> key = NewKey(sample);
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

  // A path the windows offer for another sample's keys (按钮27 renames a 三栏 detail only): over a
  // key of this sample, every holder seeded, it is refused and writes nothing.
  void SweepNotOffered(const KeySample& sample, const KeyPath& path) {
    const std::optional<KeyRef> key = NewKey(sample);
    ASSERT_TRUE(key);
    const std::vector<HolderPlace> places = Places(sample.kind, *key);
    for (const HolderPlace& place : places)
      if (!OwnRecord(place) && !place.holder->any_row_holds) Seed(place, false);
    const auto tables = Tables(places);
    const tarvin::KeyPathResult result = path.run(Context(), *key, path.rename ? key->name + "改" : "");
    EXPECT_FALSE(result.done) << "a path of another sample's keys went through";
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(Tables(places), tables) << "a refused path writes nothing";
    EXPECT_FALSE(KeyGone(sample.kind, *key));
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
    if (kind == KeyKind::kGoodsHead) {
      // A goods item's heads have no record of their own: the item's record renames and deletes
      // them, and its change carries a rename into their holders, which keep nothing from a delete.
      for (const tarvin::KeyHolder* h : holders) {
        SCOPED_TRACE(rt::GbkToUtf8(h->table + "." + h->field));
        EXPECT_TRUE(h->heads && !h->record && !h->rows_go);
        EXPECT_TRUE(h->figures.empty() && !h->any_row_holds && !h->holds);
      }
      continue;
    }
    EXPECT_TRUE(std::any_of(holders.begin(), holders.end(), [](const auto* h) { return h->record; }));
    EXPECT_NE(Registry().SampleOf(kind), nullptr);
    // A kind's samples are told apart by name, and a path offered for one names one of them.
    const auto samples = Registry().SamplesOf(kind);
    std::set<std::string> names;
    for (const KeySample* sample : samples) names.insert(sample->name);
    EXPECT_EQ(names.size(), samples.size());
    for (const KeyPath& path : Registry().Paths())
      if (path.kind == kind && !path.sample.empty()) EXPECT_TRUE(names.contains(path.sample)) << path.sample;
    EXPECT_TRUE(std::any_of(Registry().Paths().begin(), Registry().Paths().end(),
                            [kind](const KeyPath& path) { return path.kind == kind && !path.rename; }));
  }
}

// Every holder that can refuse a delete declares its way forward (for every figure, every record
// it holds by, and a detail's balance), and a routine does each text that names no window.
TEST_F(KeyHoldersSweep, EveryHolderThatCanRefuseDeclaresAWayForwardThatARoutineDoes) {
  const auto done_by_a_routine = [this](const std::string& way) {
    return way.find("{W}") != std::string::npos || Registry().WayForwardFor(way) != nullptr;
  };
  for (const tarvin::KeyHolder& h : Registry().Holders()) {
    SCOPED_TRACE(rt::GbkToUtf8(h.table + (h.detail_of.empty() ? "" : " " + h.detail_of)));
    const bool own = !h.way_forward.empty() || static_cast<bool>(h.way_forward_of);
    if (!h.way_forward.empty()) EXPECT_TRUE(done_by_a_routine(h.way_forward)) << rt::GbkToUtf8(h.way_forward);
    for (const tarvin::HeldFigure& figure : h.figures) {
      EXPECT_TRUE(own || !figure.way_forward.empty()) << rt::GbkToUtf8(figure.field);
      if (!figure.way_forward.empty()) EXPECT_TRUE(done_by_a_routine(figure.way_forward));
    }
    if (h.any_row_holds || h.holds) EXPECT_TRUE(own);
    if (h.settled_balance) EXPECT_TRUE(done_by_a_routine(h.history_way_forward));
  }
}

TEST_F(KeyHoldersSweep, EveryRenameAndDeletePathReachesEveryHolder) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  int swept = 0;
  for (const KeyPath& path : Registry().Paths()) {
    // A path that removes every key at once (清空重填) meets the keys the other paths left: the sold
    // items' sweep below presses it, and the category editor's tests its holders' refusals.
    if (path.every_key) continue;
    for (const KeySample* sample : Registry().SamplesOf(path.kind)) {
      SCOPED_TRACE(rt::GbkToUtf8(path.name + " " + sample->name));
      if (!path.sample.empty() && path.sample != sample->name)
        SweepNotOffered(*sample, path);
      else if (path.rename)
        SweepRename(*sample, path);
      else
        SweepDelete(*sample, path);
      ++swept;
    }
  }
  EXPECT_GE(swept, 15);
}

// A sold item's pieces may come back, and the return finds it by the code its sale was posted
// with. Every path the registry declares that deletes goods or gives one a new code, over each
// sample it is offered for, is refused over an item bought and sold (no stock or value left to keep
// it), says so with its way forward on a line of its own, and writes nothing.
TEST_F(KeyHoldersSweep, EveryGoodsDeleteAndRecodePathKeepsASoldItem) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const std::optional<KeyRef> customer = NewKey(KeyKind::kCustomer);
  const std::optional<KeyRef> supplier = NewKey(KeyKind::kSupplier);
  ASSERT_TRUE(customer && supplier);
  int documents = 0;
  const auto post = [&](int type, const KeyRef& party, const KeyRef& goods, double price) {
    tarvin::PostingDocument d;
    d.type = type;
    d.number = tarvin::AutomaticDocNumber(tarvin::DocTypeCode(type), tarvin::DateBoxesOf(rt::Today()),
                                          std::to_string(++documents));
    d.party = party.name;
    d.party_code = party.code;
    d.warehouse = "主仓库";
    d.warehouse_code = "401";
    d.lines = {testing_support::PlainLine(goods.name, goods.name, 1, price)};
    d.subtotal = rt::NumberToText(price);
    d.amounts = {price, 0, price, 0, 0, 0};
    const tarvin::PostingResult posted = testing_support::PostAsTheWindowPosts(Context(), d, "管理员");
    ASSERT_TRUE(posted.ok) << (posted.messages.empty() ? "" : rt::GbkToUtf8(posted.messages[0].text));
  };
  int swept = 0;
  for (const KeyPath& path : Registry().Paths()) {
    if (path.kind != KeyKind::kGoodsCode) continue;
    for (const KeySample* sample : Registry().SamplesOf(path.kind)) {
      if (!path.sample.empty() && path.sample != sample->name) continue;
      SCOPED_TRACE(rt::GbkToUtf8(path.name + " " + sample->name));
      const std::optional<KeyRef> key = NewKey(*sample);
      ASSERT_TRUE(key);
      post(tarvin::doc_type::kPurchase, *supplier, *key, 20);
      post(tarvin::doc_type::kWholesale, *customer, *key, 50);
      const std::vector<HolderPlace> places = Places(KeyKind::kGoodsCode, *key);
      const auto tables = Tables(places);
      const tarvin::KeyPathResult result = path.run(Context(), *key, path.rename ? key->name + "改" : "");
      EXPECT_FALSE(result.done) << "a sold item was deleted or given a new code";
      EXPECT_NE(result.message.find("已有销售"), std::string::npos) << rt::GbkToUtf8(result.message);
      EXPECT_NE(result.message.find('\n'), std::string::npos) << "no way forward";
      EXPECT_EQ(Tables(places), tables) << "a refused path writes nothing";
      EXPECT_FALSE(KeyGone(KeyKind::kGoodsCode, *key));
      ++swept;
    }
  }
  EXPECT_GE(swept, 6);
}

// A party's number (单位编号) that pending documents name. Renumbered through its window, every
// holder follows; its old number then given to a new party by every path that gives numbers (typed
// into 新建, 新建's own proposal), each holder still names the first party's number, which is hers.
// A number a document names that no party has (as a document stored before renumbers carried it
// keeps it) is never proposed and refused when typed, with a way forward that goes through. No
// window imports parties, and loading the demo data replaces the documents' tables with the
// template's empty ones, so no other path gives a number a document names.
TEST_F(KeyHoldersSweep, APartysNumberGivenAgainNeverTakesTheDocumentsThatNamedIt) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const tarvin::CustomerModule module(Context());
  const struct {
    KeyKind kind;
    tarvin::PartyKind party;
    int type;  // of the document left by an earlier build
  } kinds[] = {{KeyKind::kCustomerNumber, tarvin::PartyKind::kCustomers, tarvin::doc_type::kWholesale},
               {KeyKind::kSupplierNumber, tarvin::PartyKind::kSuppliers, tarvin::doc_type::kPurchase}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(rt::GbkToUtf8(tarvin::KeyKindLabel(k.kind)));
    const auto add = [&](const std::string& number, const std::string& name) {
      if (k.party == tarvin::PartyKind::kCustomers) {
        tarvin::CustomerTexts texts{};
        texts[tarvin::customer_field::k单位编号 - 1] = number;
        texts[tarvin::customer_field::k单位名称 - 1] = name;
        texts[tarvin::customer_field::k级别 - 1] = "普通";
        const tarvin::CustomerResult added = tarvin::CustomerAdd(module, texts, {"1", "否"});
        return tarvin::KeyPathResult{added.outcome == tarvin::CustomerOutcome::kDone,
                                     tarvin::MessageOf(added, tarvin::CustomerOperation::kAdd).text};
      }
      tarvin::PartyTexts texts(static_cast<std::size_t>(tarvin::LayoutOf(k.party).field_count));
      texts[0] = number;
      texts[1] = name;
      const tarvin::PartyResult added = tarvin::PartyAdd(module, k.party, texts);
      return tarvin::KeyPathResult{added.outcome == tarvin::PartyOutcome::kDone,
                                   tarvin::MessageOf(added, tarvin::PartyOperation::kAdd, k.party).text};
    };
    const auto proposed = [&] {
      const int start = tarvin::RulesOf(k.party).start_number;
      if (k.party == tarvin::PartyKind::kCustomers)
        return tarvin::CustomerNextNumber(module, module.CustomerTable(), module.CustomerIndex("dwbh.enx"),
                                          start);
      return tarvin::PartyNextNumber(module, module.SupplierTable(), start);
    };
    const auto renumber = std::find_if(Registry().Paths().begin(), Registry().Paths().end(),
                                       [&](const KeyPath& p) { return p.kind == k.kind && p.rename; });
    ASSERT_NE(renumber, Registry().Paths().end());
    const std::optional<KeyRef> first = NewKey(k.kind);
    ASSERT_TRUE(first);
    const std::vector<HolderPlace> places = Places(k.kind, *first);
    int documents = 0;
    for (const HolderPlace& place : places)
      if (!OwnRecord(place)) {
        Seed(place, false);
        ++documents;
      }
    ASSERT_GT(documents, 0) << "no document names the kind's numbers";
    const std::string renumbered = first->name + "0";
    const tarvin::KeyPathResult moved = renumber->run(Context(), *first, renumbered);
    ASSERT_TRUE(moved.done) << rt::GbkToUtf8(moved.message);
    const auto reach_first = [&](const std::string& given) {
      SCOPED_TRACE(rt::GbkToUtf8(given));
      for (const HolderPlace& place : places) {
        SCOPED_TRACE(rt::GbkToUtf8(place.path));
        EXPECT_EQ(HeldUnder(place, renumbered).records, 1) << "the first party's record, and each document";
        if (!OwnRecord(place)) EXPECT_EQ(HeldUnder(place, first->name).records, 0);
      }
    };
    reach_first("renumbered");
    const tarvin::KeyPathResult typed = add(first->name, "新单位甲");
    EXPECT_TRUE(typed.done) << rt::GbkToUtf8(typed.message);
    reach_first("typed");
    const std::string next = proposed();
    ASSERT_FALSE(next.empty());
    const tarvin::KeyPathResult offered = add(next, "新单位乙");
    EXPECT_TRUE(offered.done) << rt::GbkToUtf8(offered.message);
    reach_first("proposed");

    // A document naming the number 新建 would propose next, which no party has.
    const std::string left = proposed();
    tarvin::DocHeader header;
    header.party = "旧单位";
    header.party_code = left;
    tarvin::DraftValues values;
    values.header = tarvin::BuildDocHeaderText(header);
    values.party = header.party;
    const std::string drafts = rt::JoinPath(
        tarvin::AreaFolder(folder.path(), tarvin::IsSalesType(k.type) ? tarvin::area::kSalesDocuments
                                                                      : tarvin::area::kPurchaseDocuments),
        "lszdt.edb");
    ASSERT_TRUE(tarvin::AddDraftRecord(drafts, Password(), tarvin::DocTypeCode(k.type) + "990101t7", values));
    EXPECT_NE(proposed(), left);
    const tarvin::KeyPathResult refused = add(left, "新单位丙");
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message,
              "编号“" + left + "”仍是未执行单据中原单位的编号，不能给其他单位使用\n请另取一个编号")
        << rt::GbkToUtf8(refused.message);
    const tarvin::KeyPathResult forward = add(proposed(), "新单位丙");
    EXPECT_TRUE(forward.done) << rt::GbkToUtf8(forward.message);
  }
}

// An operator's name stays in what he made and took in (制单, 制单人, 收款人, a handover's giver),
// and the cashier history and the documents find him by it. Over each holder that keeps a deleted
// operator's name, an operator added under it later, or renamed onto it, is refused: he would take
// over the first one's history. Another name goes through.
TEST_F(KeyHoldersSweep, ADeletedOperatorsNameGivenAgainNeverTakesWhatHeMade) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const auto remove =
      std::find_if(Registry().Paths().begin(), Registry().Paths().end(),
                   [](const KeyPath& p) { return p.kind == KeyKind::kOperator && !p.rename; });
  const auto rename = std::find_if(Registry().Paths().begin(), Registry().Paths().end(),
                                   [](const KeyPath& p) { return p.kind == KeyKind::kOperator && p.rename; });
  ASSERT_NE(remove, Registry().Paths().end());
  ASSERT_NE(rename, Registry().Paths().end());
  const auto add = [this](const std::string& group, const std::string& name) {
    const std::vector<tarvin::OperatorRow> rows = {{name, "123", {}, {}, {}}};
    return tarvin::SaveOperatorGroup(Context(), group, rows, tarvin::RightsRowsForMode(11), 11);
  };
  const std::optional<KeyRef> other = NewKey(KeyKind::kOperator);
  ASSERT_TRUE(other);
  int swept = 0;
  const std::size_t places = Places(KeyKind::kOperator, *other).size();
  for (std::size_t at = 0; at < places; ++at) {
    const std::optional<KeyRef> first = NewKey(KeyKind::kOperator);
    ASSERT_TRUE(first);
    const std::vector<HolderPlace> own = Places(KeyKind::kOperator, *first);
    ASSERT_EQ(own.size(), places);
    const HolderPlace& seeded = own[at];
    if (OwnRecord(seeded)) continue;
    SCOPED_TRACE(rt::GbkToUtf8(seeded.path + " " + seeded.holder->field));
    Seed(seeded, false);
    const tarvin::KeyPathResult deleted = remove->run(Context(), *first, {});
    ASSERT_TRUE(deleted.done) << rt::GbkToUtf8(deleted.message);
    const tarvin::GroupSaveResult added = add("重用组" + std::to_string(swept), first->name);
    EXPECT_EQ(added.outcome, tarvin::GroupSaveOutcome::kRefused);
    EXPECT_EQ(added.message, tarvin::ReservedNameText(KeyKind::kOperator, first->name))
        << rt::GbkToUtf8(added.message);
    const tarvin::KeyPathResult renamed = rename->run(Context(), *other, first->name);
    EXPECT_FALSE(renamed.done);
    EXPECT_EQ(renamed.message, tarvin::ReservedNameText(KeyKind::kOperator, first->name, true))
        << rt::GbkToUtf8(renamed.message);
    EXPECT_EQ(HeldUnder(seeded, first->name).records, 1) << "the first operator's record, untouched";
    ++swept;
  }
  EXPECT_GE(swept, 8);
  // The way forward: another name.
  EXPECT_EQ(add("重用组", "扫查员新").outcome, tarvin::GroupSaveOutcome::kSaved);
}

// An employee's name stays in what was booked by it (a sale's 提成人, a document's 经手人, a finance
// document's staff, a payroll month's rows), and commission, payroll and their statistics find her
// there by it. Over each holder whose records outlive her delete, an employee added under her name
// later, or renamed onto it, is refused: she would be paid and counted for the first one's work.
TEST_F(KeyHoldersSweep, ADeletedEmployeesNameGivenAgainNeverTakesHerHistory) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const auto path_of = [this](bool rename) {
    return std::find_if(Registry().Paths().begin(), Registry().Paths().end(), [rename](const KeyPath& p) {
      return p.kind == KeyKind::kEmployee && p.rename == rename;
    });
  };
  const auto remove = path_of(false);
  const auto rename = path_of(true);
  ASSERT_NE(remove, Registry().Paths().end());
  ASSERT_NE(rename, Registry().Paths().end());
  const tarvin::RosterTablePaths roster{rt::JoinPath(Context().personnel_folder, "hmc.edb"), {}, false};
  const auto add = [&](const std::string& number, const std::string& name, std::string& error) {
    return tarvin::SaveEmployeeAsNew(Context(), roster, {{{"档案编号", number}, {"姓名", name}}, {}, {}},
                                     error);
  };
  const std::optional<KeyRef> other = NewKey(KeyKind::kEmployee);
  ASSERT_TRUE(other);
  int swept = 0;
  const std::size_t places = Places(KeyKind::kEmployee, *other).size();
  for (std::size_t at = 0; at < places; ++at) {
    const std::optional<KeyRef> first = NewKey(KeyKind::kEmployee);
    ASSERT_TRUE(first);
    const std::vector<HolderPlace> own = Places(KeyKind::kEmployee, *first);
    ASSERT_EQ(own.size(), places);
    const HolderPlace& seeded = own[at];
    if (OwnRecord(seeded)) continue;
    SCOPED_TRACE(rt::GbkToUtf8(seeded.path + " " + seeded.holder->field));
    Seed(seeded, false);
    // A holder that keeps her from a delete keeps her name hers; one whose rows go leaves nothing.
    if (!remove->run(Context(), *first, {}).done || HeldUnder(seeded, first->name).records == 0) continue;
    std::string error;
    EXPECT_EQ(add("再用" + std::to_string(at), first->name, error), tarvin::RecordOutcome::kRefused);
    EXPECT_EQ(error, tarvin::NameTakenText(tarvin::kDuplicateNameText,
                                           tarvin::ReservedNameText(KeyKind::kEmployee, first->name)))
        << rt::GbkToUtf8(error);
    const tarvin::KeyPathResult renamed = rename->run(Context(), *other, first->name);
    EXPECT_FALSE(renamed.done);
    EXPECT_EQ(renamed.message,
              tarvin::NameTakenText(tarvin::kDuplicateNameText,
                                    tarvin::ReservedNameText(KeyKind::kEmployee, first->name, true)))
        << rt::GbkToUtf8(renamed.message);
    EXPECT_EQ(HeldUnder(seeded, first->name).records, 1) << "the first employee's record, untouched";
    ++swept;
  }
  // Executed documents of both areas, drafts, finance documents and payroll months.
  EXPECT_GE(swept, 6);
  // The way forward: another name.
  std::string error;
  EXPECT_EQ(add("再用新", "扫查职工新", error), tarvin::RecordOutcome::kDone) << rt::GbkToUtf8(error);
}

// Every value a settings file keeps of a key, stored as its window stores it: each delete path of
// the kind is refused while it keeps the key, naming the key, with the way forward a routine of the
// registry does, after which the delete goes through and the setting no longer names the key; each
// rename path carries the new name into a name it keeps (a code stays).
TEST_F(KeyHoldersSweep, EverySettingsHolderKeepsItsKeyAndFollowsItsRenames) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  int swept = 0;
  for (const tarvin::SettingsKeyHolder& holder : Registry().SettingsHolders()) {
    SCOPED_TRACE(rt::GbkToUtf8(holder.file + " [" + holder.section + "] " + holder.key));
    ASSERT_TRUE(holder.seed) << "no way to store the key there";
    const auto value = [&] { return tarvin::SettingsHolderValue(Context(), holder); };
    for (const KeyPath& path : Registry().Paths()) {
      if (path.kind != holder.kind || !path.sample.empty()) continue;
      // A name kept beside the code that holds the key only follows renames.
      if (!path.rename && !holder.keeps) continue;
      SCOPED_TRACE(rt::GbkToUtf8(path.name));
      const std::optional<KeyRef> key = NewKey(holder.kind);
      ASSERT_TRUE(key);
      ASSERT_TRUE(holder.seed(Context(), *key));
      ASSERT_TRUE(tarvin::SettingsHolderNames(holder, value(), *key));
      ++swept;
      if (path.rename) {
        const std::string to = key->name + "改";
        const tarvin::KeyPathResult renamed = path.run(Context(), *key, to);
        ASSERT_TRUE(renamed.done) << rt::GbkToUtf8(renamed.message);
        EXPECT_EQ(value(), holder.holds_code ? key->code : to);
        continue;
      }
      const tarvin::KeyPathResult refused = path.run(Context(), *key, {});
      EXPECT_FALSE(refused.done);
      EXPECT_EQ(refused.message, tarvin::SettingsHeldMessage(holder, *key)) << rt::GbkToUtf8(refused.message);
      EXPECT_FALSE(KeyGone(holder.kind, *key));
      const tarvin::WayForward* forward = Registry().WayForwardFor(holder.way_forward);
      ASSERT_NE(forward, nullptr) << "no routine does " << rt::GbkToUtf8(holder.way_forward);
      HolderPlace place;
      place.path = tarvin::SettingsHolderPath(folder.path(), holder);
      place.key = *key;
      ASSERT_TRUE(forward->take(Context(), place));
      EXPECT_FALSE(tarvin::SettingsHolderNames(holder, value(), *key));
      const tarvin::KeyPathResult deleted = path.run(Context(), *key, {});
      EXPECT_TRUE(deleted.done) << rt::GbkToUtf8(deleted.message);
      EXPECT_TRUE(KeyGone(holder.kind, *key));
    }
  }
  EXPECT_GE(swept, 6);
}

// A detail of its own that a saved voucher books is refused with the system's text and its way
// forward; the voucher deleted as the voucher window deletes it, the detail goes.
TEST_F(KeyHoldersSweep, ADetailAVoucherUsesGoesOnceTheVoucherIsDeleted) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::optional<KeyRef> detail = NewKey(KeyKind::kDetailAccount);
  ASSERT_TRUE(detail);
  const tarvin::AccountingModule module(Context());
  tarvin::VoucherPaths paths(module);
  const rt::DateTime today = rt::Today();
  const auto line = [&](int row, std::string account, std::string name, double debit, double credit) {
    tarvin::VoucherLineRecord line;
    line.日 = today.Day();
    line.行次 = row;
    line.颜色 = name.empty() && account == detail->account ? "真" : "假";
    line.摘要 = "存入";
    line.总账科目 = name.empty() ? account : std::string();
    line.核算科目 = account;
    line.明细科目 = std::move(name);
    line.借方金额 = debit;
    line.贷方金额 = credit;
    line.方向 = "真";
    return line;
  };
  const tarvin::VoucherDraft draft{{today.Year(), today.Month(), 1},
                                   {line(1, detail->account, "", 5, 0),
                                    line(2, detail->account, detail->name, 5, 0), line(3, "现金", "", 0, 5)}};
  ASSERT_TRUE(tarvin::WriteVoucher(module, paths, draft, std::nullopt).ok);

  const auto path = std::find_if(Registry().Paths().begin(), Registry().Paths().end(), [](const KeyPath& p) {
    return p.kind == KeyKind::kDetailAccount && !p.rename;
  });
  ASSERT_NE(path, Registry().Paths().end());
  const tarvin::KeyPathResult refused = path->run(Context(), *detail, {});
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message,
            "发现该科目已制作凭证，不能删除\n" + std::string(tarvin::kVoucherLinesWayForward));
  const tarvin::WayForward* forward = Registry().WayForwardFor(tarvin::kVoucherLinesWayForward);
  ASSERT_NE(forward, nullptr);
  for (const HolderPlace& place : Places(KeyKind::kDetailAccount, *detail))
    if (rt::FileNamePart(place.path) == "pz.edb") ASSERT_TRUE(forward->take(Context(), place));
  const tarvin::KeyPathResult deleted = path->run(Context(), *detail, {});
  EXPECT_TRUE(deleted.done) << rt::GbkToUtf8(deleted.message);
  EXPECT_TRUE(KeyGone(KeyKind::kDetailAccount, *detail));
}

}  // namespace
