#pragma once
// The five approval stamps of the document window: 96 × 26 pictures of red text in a red frame,
// drawn in code and handed to picture boxes as PNG bytes.
#include <string>
#include <string_view>

namespace tarvin {

enum class Stamp {
  kFinancePending,    // 财务待审
  kWarehousePending,  // 仓库待验
  kExecuting,         // 正在执行
  kWarehouseChecked,  // 仓库验毕
  kExecuted,          // 执行完毕
};

inline constexpr int kStampWidth = 96;
inline constexpr int kStampHeight = 26;

std::string_view StampText(Stamp stamp);
// The stamp as PNG bytes, drawn once per process.
const std::string& StampPicture(Stamp stamp);

}  // namespace tarvin
