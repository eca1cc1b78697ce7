#include "stock/stock_skin.h"

#include <random>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace tarvin {

namespace {
std::string SkinSettings(const GoodsModule& module) {
  return rt::JoinPath(module.Context().program_folder, "zovo.ini");
}
std::string SkinPath(const GoodsModule& module, int n) {
  return rt::JoinPath(module.Context().program_folder, "skin\\bk\\" + std::to_string(n) + ".jpg");
}
}  // namespace

std::string ReadWindowSkin(const GoodsModule& module, std::string_view caption) {
  const std::string path = rt::ReadIniItem(SkinSettings(module), "皮肤", caption, SkinPath(module, 3));
  std::string bytes;
  rt::ReadFileBytes(path, bytes);
  return bytes;
}

std::string PickWindowSkin(const GoodsModule& module, std::string_view caption) {
  static std::mt19937 random{std::random_device{}()};
  const int n = std::uniform_int_distribution<int>(1, 6)(random);
  const std::string path = SkinPath(module, n);
  rt::WriteIniItem(SkinSettings(module), "皮肤", caption, path);
  std::string bytes;
  rt::ReadFileBytes(path, bytes);
  return bytes;
}

}  // namespace tarvin
