/*
 * Compares a table's actual fields with the declared ones and words the first difference. The
 * DeclaredFieldsCheck constructor turns the registry into a list of shapes and a map from table
 * kind to required fields, then installs a callback in the table engine. For a table under the
 * program folder, the callback reduces the path to its kind and looks for a shape first and in the
 * map second. The object and its callback share the same declarations, which do not change once
 * built.
 */
#include "core/table_layout.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/data_directory.h"
#include "core/year_letters.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"

namespace tarvin {

std::vector<RequiredField> RequiredFields(const std::vector<rt::FieldDesc>& fields) {
  std::vector<RequiredField> required;
  required.reserve(fields.size());
  // Length 0 on a field that is not text makes LayoutMismatch skip its length test.
  for (const rt::FieldDesc& field : fields)
    required.push_back({field.name, field.type, field.type == rt::FieldType::Text ? field.length : 0});
  return required;
}

RequiredLayout ShapeLayout(const ShopShapedTable& shape) {
  return {RequiredFields(shape.relied_on), shape.by_position, shape.added_columns};
}

std::string LayoutMismatch(const std::vector<rt::FieldDesc>& fields, const RequiredLayout& required) {
  const auto named = [](const std::string& name) { return "字段“" + name + "”"; };
  // The first difference ends the comparison, so the order of the tests decides the wording: a
  // field both misplaced and of another type is reported for its position.
  for (std::size_t k = 0; k < required.fields.size(); ++k) {
    const RequiredField& field = required.fields[k];
    const auto at = std::find_if(fields.begin(), fields.end(),
                                 [&](const rt::FieldDesc& f) { return f.name == field.name; });
    if (at == fields.end()) return "缺少" + named(field.name);
    if (required.by_position && at - fields.begin() != static_cast<std::ptrdiff_t>(k))
      return named(field.name) + "的位置不符（应为第 " + std::to_string(k + 1) + " 个字段）";
    if (at->type != field.type) return named(field.name) + "的类型不符";
    if (field.length != 0 && at->length != field.length) return named(field.name) + "的长度不符";
  }
  if (required.others.empty()) return {};
  // The shop's own columns are of a type the windows make: another type would be read as that
  // type everywhere (a warehouse's stock as text, a detail's amounts as figures).
  for (const rt::FieldDesc& field : fields) {
    // A required field has passed its own type test above, so its type need not be among `others`.
    const auto same_name = [&](const RequiredField& f) { return f.name == field.name; };
    if (std::find(required.others.begin(), required.others.end(), field.type) == required.others.end() &&
        std::none_of(required.fields.begin(), required.fields.end(), same_name))
      return named(field.name) + "的类型不符";
  }
  return {};
}

const ShopShapedTable* ShapeOf(const std::vector<ShopShapedTable>& shapes, std::string_view top,
                               std::string_view file) {
  // The first match wins, so the order of declaration matters if two shapes hold the same file.
  // The pointer is into `shapes` and lasts only while that vector is unchanged.
  for (const ShopShapedTable& shape : shapes)
    if (shape.Holds(top, file)) return &shape;
  return nullptr;
}

std::string TableKind(std::string_view relative) {
  const std::size_t first = relative.find('\\');
  // Only the part before the first "\" is kept here and only the file name below, so a unit folder
  // between them drops out. A path without "\" gets an empty top.
  std::string top = rt::ToLower(relative.substr(0, first == std::string_view::npos ? 0 : first));
  if (top == area::kPurchaseDocuments) top = area::kSalesDocuments;
  const std::string name = rt::ToLower(rt::FileNamePart(relative));
  const std::string_view base = YearTableBase(name);
  return top + "\\" + (base.empty() ? name : std::string(base));
}

struct DeclaredFieldsCheck::Declarations {
  std::string program_folder;
  std::vector<ShopShapedTable> shapes;
  std::map<std::string, RequiredLayout> by_kind;
  std::function<rt::ScopedSecret()> password;
};

namespace {

// RelativeTo compares folder strings exactly, so a program folder ending in "\" would match no
// table. The size test leaves a lone "\" standing.
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// The fields two declarations of one kind share, by name and type.
std::vector<RequiredField> Shared(const std::vector<RequiredField>& a, const std::vector<RequiredField>& b) {
  // Order and lengths come from `a`. With A and B in one declaration and B and C in the other,
  // only B stays.
  std::vector<RequiredField> shared;
  for (const RequiredField& field : a)
    if (std::any_of(b.begin(), b.end(),
                    [&](const RequiredField& f) { return f.name == field.name && f.type == field.type; }))
      shared.push_back(field);
  return shared;
}

// The table's place below the program folder ("spk\spkc.edb", "hsk\1002\pz.edb"); empty when it
// stands elsewhere or deeper.
std::string RelativeTo(std::string_view program_folder, std::string_view path) {
  const std::string file = rt::FileNamePart(path);
  const std::string folder = rt::FolderPart(path);
  const std::string parent = rt::FolderPart(folder);
  // One folder between the program folder and the file gives two parts, and the test below allows
  // a second. A file directly in the program folder matches neither and gives empty.
  if (parent == program_folder) return rt::FileNamePart(folder) + "\\" + file;
  if (rt::FolderPart(parent) == program_folder)
    return rt::FileNamePart(parent) + "\\" + rt::FileNamePart(folder) + "\\" + file;
  return {};
}

// `path` decides what the table must hold; the tables beside `file` (where it stands now) decide
// the fields they rule.
std::string MismatchOf(const DeclaredFieldsCheck::Declarations& declarations, std::string_view path,
                       std::string_view file, const std::vector<rt::FieldDesc>& fields) {
  const std::string relative = RelativeTo(declarations.program_folder, path);
  if (relative.empty()) return {};
  const std::string kind = TableKind(relative);
  const std::size_t slash = kind.find('\\');
  const std::string_view top = std::string_view(kind).substr(0, slash);
  if (top == area::kTemporary) return {};
  if (const ShopShapedTable* shape = ShapeOf(declarations.shapes, top, kind.substr(slash + 1))) {
    std::string why = LayoutMismatch(fields, ShapeLayout(*shape));
    // The password is deciphered only when the shape's own fields pass and a table beside it has a
    // say.
    if (!why.empty() || !shape->relied_on_beside || !declarations.password) return why;
    const rt::ScopedSecret password = declarations.password();
    // These fields are asked by name alone, and the empty type list lets every other column pass.
    // If the function returns no fields, nothing more is asked.
    return LayoutMismatch(fields,
                          {RequiredFields(shape->relied_on_beside(file, password.View())), false, {}});
  }
  const auto declared = declarations.by_kind.find(kind);
  return declared == declarations.by_kind.end() ? std::string() : LayoutMismatch(fields, declared->second);
}

}  // namespace

DeclaredFieldsCheck::DeclaredFieldsCheck(std::string program_folder, const TableSchemaRegistry& registry,
                                         std::function<rt::ScopedSecret()> password) {
  auto declarations = std::make_shared<Declarations>();
  declarations->program_folder = WithoutTrailingSeparator(std::move(program_folder));
  declarations->password = std::move(password);
  // The shapes must be in place before the loop below, which uses them to pass over shaped tables.
  declarations->shapes = registry.Shapes();
  std::vector<TableSchema> tables = registry.Tables();
  tables.insert(tables.end(), registry.MadeByProgram().begin(), registry.MadeByProgram().end());
  for (const TableSchema& table : tables) {
    const std::string kind = TableKind(table.path + ".edb");
    const std::size_t slash = kind.find('\\');
    // MismatchOf tries shapes before the map, so an entry for a shaped table would never be
    // reached.
    if (ShapeOf(declarations->shapes, kind.substr(0, slash), kind.substr(slash + 1)) != nullptr) continue;
    // By name and type: a reader goes by name, and a wider or narrower text reads the same.
    std::vector<RequiredField> fields = RequiredFields(table.fields);
    for (RequiredField& field : fields) field.length = 0;
    // Declarations of several years, or of xsk and cgk, can fall on one kind. Each further one
    // narrows the entry to the fields they all share, so no table is refused for lacking a field
    // its own declaration does not list.
    const auto [at, made] = declarations->by_kind.try_emplace(kind, RequiredLayout{fields, false, {}});
    if (!made) at->second.fields = Shared(at->second.fields, fields);
  }
  declarations_ = std::move(declarations);
  // A table of another program folder is the check's installed before, if any.
  auto earlier = std::make_shared<rt::TableFieldsCheck>();
  *earlier = rt::SetTableFieldsCheck(
      [declarations = declarations_, earlier](std::string_view path, std::string_view file,
                                              const std::vector<rt::FieldDesc>& fields) {
        // `earlier` is a shared box because the callback must exist before SetTableFieldsCheck can
        // return the check it replaces. With no earlier check, a path outside the program folder
        // falls through to MismatchOf, which gives no mismatch.
        if (RelativeTo(declarations->program_folder, path).empty() && *earlier)
          return (*earlier)(path, file, fields);
        return MismatchOf(*declarations, path, file, fields);
      });
  // Kept so the destructor can put it back.
  earlier_ = *earlier;
}

// Checks must end in the reverse order of their making; ending an older one first would replace
// the newer one's callback while that object still lives.
DeclaredFieldsCheck::~DeclaredFieldsCheck() { rt::SetTableFieldsCheck(std::move(earlier_)); }

std::string DeclaredFieldsCheck::Mismatch(std::string_view path,
                                          const std::vector<rt::FieldDesc>& fields) const {
  // The path is given twice because the table is judged where it stands, so tables beside it are
  // sought in that same folder.
  return MismatchOf(*declarations_, path, path, fields);
}

}  // namespace tarvin
