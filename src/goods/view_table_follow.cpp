#include "goods/view_table_follow.h"

#include <string>
#include <vector>

#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// The view's fields the goods table has too (a rebuild may have changed the stock columns since
// the view was made).
std::vector<std::string> SharedFields(const rt::TableFile& view, const rt::TableFile& goods) {
  std::vector<std::string> names;
  for (const rt::FieldDesc& field : view.Fields()) {
    for (const rt::FieldDesc& other : goods.Fields()) {
      if (other.name == field.name) {
        names.push_back(field.name);
        break;
      }
    }
  }
  return names;
}

// The fields of the view record that differ from the goods record's.
std::vector<rt::FieldValue> Differences(const rt::TableFile& view, const rt::TableFile& goods,
                                        const std::vector<std::string>& fields) {
  std::vector<rt::FieldValue> values;
  for (const std::string& field : fields) {
    const rt::FieldRef name(field);
    if (view.ReadText(name) != goods.ReadText(name)) values.emplace_back(name, goods.Read(name));
  }
  return values;
}

}  // namespace

void FollowGoodsTable(GoodsModule& module, RecordChange change, std::string_view key) {
  if (change == RecordChange::kRemoved) return;
  rt::TableSet& tables = module.Tables();
  const GoodsTableSet& set = module.TableSet();
  // The notice may come from inside a window's routine that goes on with the current table and
  // the cursors it had: all three are put back.
  const std::string current = tables.Current().Path();
  if (!tables.MakeCurrent(set.view)) return;
  rt::TableFile& view = tables.Current();
  rt::TableFile* goods = module.CurrentTable(set.goods);
  if (goods == nullptr) return;
  const int view_record = view.RecordNumber();
  const int goods_record = goods->RecordNumber();
  const std::vector<std::string> fields = SharedFields(view, *goods);
  const bool every = change == RecordChange::kMany || key.empty();
  rt::TableFilter of_key;
  if (!every) of_key.Equals("商品编号", std::string(key));
  const auto next = [&](bool first) {
    if (!(first ? view.First() : view.Next())) return false;
    return every || view.Find(of_key);
  };
  for (bool found = next(true); found; found = next(false)) {
    if (FindGoodsByCode(*goods, view.ReadText("商品编号")) == 0) continue;
    const std::vector<rt::FieldValue> values = Differences(view, *goods, fields);
    if (!values.empty()) view.Write(values);
  }
  view.Goto(view_record);
  goods->Goto(goods_record);
  tables.MakeCurrent(current);
}

}  // namespace tarvin
