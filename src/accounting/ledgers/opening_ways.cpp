#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/ledgers/opening_records.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"

namespace tarvin {

void RegisterOpeningWaysForward(KeyHolderRegistry& registry) {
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
