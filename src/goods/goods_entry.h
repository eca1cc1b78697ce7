#pragma once
// Entry of the goods and stock sub-application: warehouses, goods entry, stock editing and kits.
#include "core/sub_application_module.h"

namespace tarvin {

// What the main window asks of the goods module.
struct GoodsRequest {
  int type = 0;
  int kind = 0;
  friend bool operator==(const GoodsRequest&, const GoodsRequest&) = default;
};

class GoodsModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Type 1 the warehouses, 2 goods entry, 3 stock editing (kind 1 the navigator, 2 the
  // basic-parameter editor, 3 the navigator in advanced-parameter mode), 4 kit composition; each
  // modal. Keeps the request; its windows open once they exist and read the goods folder, the axis
  // captions and the table password from the context.
  void GoodsModuleEntry(int type, int kind);

  const GoodsRequest& Request() const { return request_; }

 private:
  GoodsRequest request_;
};

}  // namespace tarvin
