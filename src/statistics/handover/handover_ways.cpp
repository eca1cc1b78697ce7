#include "core/key_holders.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "runtime/text/clock.h"
#include "statistics/handover/handover_ledgers.h"

namespace tarvin {

void RegisterHandoverWaysForward(KeyHolderRegistry& registry) {
  // The cashier hands his open takings over to the operator at the till, as 收银交班 does.
  registry.DeclareWayForward(
      {std::string(kHandOverWayForward), [](const SharedContext& context, const HolderPlace& place) {
         const HandoverRequest request{context.program_folder, std::string(TablePassword(context).View()),
                                       place.key.name, context.operator_name, rt::Today()};
         std::string error;
         return RunHandover(request, error);
       }});
}

}  // namespace tarvin
