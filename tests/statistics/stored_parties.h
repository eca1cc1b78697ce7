#pragma once
// The shop's parties as their windows store them, for the statistics and query windows that list
// them: customers as the customer editor adds them (CustomerAdd: a level without credit, its detail
// account under 应收账款) and suppliers as the supplier window adds them (PartyAdd), over the party
// and accounting tables the first run makes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "parties/customer_records.h"
#include "parties/party_records.h"
#include "parties/party_tables.h"

namespace stats_parties {

inline void MakePartyTables(const std::string& program_folder, std::string_view password) {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterPartyTables(registry);
  tarvin::RegisterAccountingTables(registry);
  std::string error;
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, program_folder, password, &error)) << error;
}

// The customers, numbered from `first` in the order given.
inline void AddCustomers(const tarvin::SharedContext& context, std::string_view password,
                         const std::vector<std::string>& names, int first) {
  MakePartyTables(context.program_folder, password);
  const tarvin::CustomerModule parties(context);
  for (const std::string& name : names) {
    namespace cf = tarvin::customer_field;
    tarvin::CustomerTexts texts{};
    texts[cf::k单位编号 - 1] = std::to_string(first++);
    texts[cf::k单位名称 - 1] = name;
    texts[cf::k级别 - 1] = "普通";
    const tarvin::CustomerResult added = tarvin::CustomerAdd(parties, texts, {"1", "否"});
    ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone) << name;
  }
}

// The suppliers, numbered from `first` in the order given.
inline void AddSuppliers(const tarvin::SharedContext& context, std::string_view password,
                         const std::vector<std::string>& names, int first) {
  MakePartyTables(context.program_folder, password);
  const tarvin::CustomerModule parties(context);
  for (const std::string& name : names) {
    tarvin::PartyTexts texts(tarvin::SupplierFields().size());
    texts[0] = std::to_string(first++);
    texts[1] = name;
    ASSERT_EQ(tarvin::PartyAdd(parties, tarvin::PartyKind::kSuppliers, texts).outcome,
              tarvin::PartyOutcome::kDone)
        << name;
  }
}

}  // namespace stats_parties
