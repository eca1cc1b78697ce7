#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/ledgers/opening_records.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"

namespace tarvin {

namespace {

bool CarriesAmount(const rt::TableFile& row) {
  return std::abs(row.ReadNumber("借方金额")) > 1e-7 || std::abs(row.ReadNumber("贷方金额")) > 1e-7 ||
         std::abs(row.ReadNumber("余额")) > 1e-7;
}

// Every opening figure of a first-level account in the current unit (its carried balances in bb
// and mxbb, its opening lines in pz) stored again as 0 for its period, as 上年初始化 stores what the
// owner types.
bool ClearAccountOpenings(const SharedContext& context, std::string_view account) {
  const AccountingModule module(context);
  struct Cleared {
    std::string path;
    OpeningForm form;
    OpeningFigures figures;
  };
  std::vector<Cleared> cleared;
  for (const auto& [name, form] :
       {std::pair{"bb.edb", OpeningForm::kGlBalance}, std::pair{"mxbb.edb", OpeningForm::kDetailBalance},
        std::pair{"pz.edb", OpeningForm::kGlLine}}) {
    const std::string path = module.UnitTable(name);
    if (!rt::FileExists(path)) continue;
    rt::TableFile table;
    if (!module.OpenAccountingTable(path, table)) return false;
    const bool lines = form == OpeningForm::kGlLine;
    const rt::Selection held(
        rt::TableFilter().Equals(lines ? "核算科目" : "总账科目", std::string(account)),
        [lines](const rt::TableFile& row) {
          return CarriesAmount(row) &&
                 (!lines || (row.ReadNumber("号") == 0 && row.ReadText("摘要") == kOpeningLineSummary));
        });
    for (bool found = table.First() && table.Find(held); found; found = table.Next() && table.Find(held)) {
      const std::string detail = form == OpeningForm::kGlBalance ? std::string() : table.ReadText("明细科目");
      const OpeningForm row_form = lines && !detail.empty() ? OpeningForm::kDetailLine : form;
      cleared.push_back({path,
                         row_form,
                         {table.ReadNumber("年"), table.ReadNumber("月"), std::string(account), detail, 0, 0,
                          0, table.ReadText("方向")}});
    }
  }
  // Details first: a general line's match may meet a detail line of its account before its own.
  std::stable_sort(cleared.begin(), cleared.end(), [](const Cleared& a, const Cleared& b) {
    return (a.form == OpeningForm::kGlLine) < (b.form == OpeningForm::kGlLine);
  });
  for (const Cleared& figure : cleared)
    if (!StoreOpeningFigures(module, figure.path, figure.form, figure.figures)) return false;
  return !cleared.empty();
}

}  // namespace

void RegisterOpeningWaysForward(KeyHolderRegistry& registry) {
  registry.DeclareRecordWayForward({std::string(kOpeningBalanceWayForward), ClearAccountOpenings});
  // An opening figure of a detail (a carried balance row of mxbb, an opening line of pz) is stored
  // again as 0 for its period, as 上年初始化 stores what the owner types.
  registry.DeclareWayForward(
      {std::string(kOpeningBalanceWayForward), [](const SharedContext& context, const HolderPlace& place) {
         const bool lines = rt::FileNamePart(place.path) == "pz.edb";
         std::vector<OpeningFigures> cleared;
         {
           rt::TableFile table;
           if (!table.Open(place.path, TablePassword(context).View())) return false;
           const rt::Selection selection = KeySelection(place, place.key.name);
           for (bool found = table.First() && table.Find(selection); found;
                found = table.Next() && table.Find(selection)) {
             const bool opening =
                 table.ReadNumber("号") == 0 && table.ReadText("摘要") == kOpeningLineSummary;
             if ((lines && !opening) || !WhatHoldsKey(place, table)) continue;
             cleared.push_back({table.ReadNumber("年"), table.ReadNumber("月"), place.key.account,
                                place.key.name, 0, 0, 0, table.ReadText("方向")});
           }
         }
         const AccountingModule module(context);
         for (const OpeningFigures& figures : cleared)
           if (!StoreOpeningFigures(module, place.path,
                                    lines ? OpeningForm::kDetailLine : OpeningForm::kDetailBalance, figures))
             return false;
         return !cleared.empty();
       }});
}

}  // namespace tarvin
