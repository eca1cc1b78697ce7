#pragma once
// What a table's fields must be for the program to read it: the one comparison a restore asks of
// every table it brings and every open asks of a registered table (see table_schema.h for the
// declarations it compares with).
//
// A table whose fields are not what the program relies on is never read as data: a field the
// declaration has and the file lacks would read as "" or 0 everywhere, a field of another type as
// that type. So the program's start installs a DeclaredFieldsCheck, and the engine refuses such a
// table at open with the reason ("缺少字段“扩展方式”"), which every reader then says as it says a
// damaged table ("无法读取 spk\spkc.edb（缺少字段“扩展方式”）", core/read_result.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_schema.h"
#include "runtime/cipher/secret.h"
#include "runtime/table/table_fields_check.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// A field a table must have; length 0 where any text length will do.
struct RequiredField {
  std::string name;
  rt::FieldType type;
  int length = 0;
};

// What is asked of a table: these fields, leading the table in this order (`by_position`) or
// anywhere, and of every other field one of `others` types (any when empty).
struct RequiredLayout {
  std::vector<RequiredField> fields;
  bool by_position = true;
  std::vector<rt::FieldType> others;
};

// The fields as required, a text field's length included.
std::vector<RequiredField> RequiredFields(const std::vector<rt::FieldDesc>& fields);

// What a table the shop shapes is asked: the fields its owner declares the program relies on, as
// the owner orders them, and the types of the columns the windows add.
RequiredLayout ShapeLayout(const ShopShapedTable& shape);

// Why `fields` are not the layout `required`; empty when they are. Names the field:
// "缺少字段“分类”", "字段“借方金额”的位置不符（应为第 11 个字段）", "字段“区域编号”的类型不符",
// "字段“商品编号”的长度不符".
std::string LayoutMismatch(const std::vector<rt::FieldDesc>& fields, const RequiredLayout& required);

// The declared shape among `shapes` of the table `file` (a file name, ASCII letters in lower case)
// in the data folder `top`, or null.
const ShopShapedTable* ShapeOf(const std::vector<ShopShapedTable>& shapes, std::string_view top,
                               std::string_view file);

// Where a table stands in its data folder, cut to what its layout depends on: the top data folder
// in lower case (cgk counting as xsk, whose tables it starts from) and the name without a year's
// letters. A unit folder's tables (hsk\1002\pz.edb) are hsk's (hsk\pz.edb), made from the same
// declarations. `relative` is below the data set's folder, with "\".
std::string TableKind(std::string_view relative);

// The declared-fields check of one program folder: every registered table there (a year's table
// as its declaration of any year, a unit folder's as hsk's, cgk's as xsk's) has each field its
// declaration lists, by name and of its type; a table the shop shapes (the registry's shapes) has
// what a restore asks of it (ShapeLayout). Extra fields are never refused. Tables outside the data
// folders (the working copies in lsk, the template ys, backups, a restore's staging) and tables
// no declaration covers are not asked. Installed for its lifetime into the table engine
// (rt::SetTableFieldsCheck); a table outside its program folder is left to the check installed
// before, which comes back when it ends.
//
// With `password`, a shape's fields decided by a table beside it (relied_on_beside) are asked too:
// the goods table lacking a warehouse's pair is refused naming the field, as one lacking 扩展方式.
class DeclaredFieldsCheck {
 public:
  DeclaredFieldsCheck(std::string program_folder, const TableSchemaRegistry& registry,
                      std::function<rt::ScopedSecret()> password = {});
  ~DeclaredFieldsCheck();
  DeclaredFieldsCheck(const DeclaredFieldsCheck&) = delete;
  DeclaredFieldsCheck& operator=(const DeclaredFieldsCheck&) = delete;

  // Why the table at `path` with `fields` is refused; empty when it is not.
  std::string Mismatch(std::string_view path, const std::vector<rt::FieldDesc>& fields) const;

  struct Declarations;

 private:
  std::shared_ptr<const Declarations> declarations_;
  rt::TableFieldsCheck earlier_;
};

}  // namespace tarvin
