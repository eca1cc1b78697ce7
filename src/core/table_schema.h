#pragma once
// The table-schema registry: every table the program ships in its template data set (ys) is
// declared once, by the subsystem that owns it, with its fields and any records it starts with.
// Table files are keyed with the installation's own table password, so no build step can make
// them: the program makes each declared table that the ys folder lacks before first run copies ys.
//
// Each subsystem declares its tables in a registration routine of its own folder; the shell calls
// them all from one list (`RegisterProgramTables`), since self-registering statics in static
// libraries are dropped by the linker.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

struct TableSchema {
  // Below the data set's folder, with "\" and without ".edb": "spk\flsz", "hsk\zzkm".
  std::string path;
  std::vector<rt::FieldDesc> fields;
  // Records the table starts with, values in field order.
  std::vector<std::vector<rt::Value>> records;
};

// A table whose layout the shop designs past the fields the program relies on: the columns of a
// multi-column account (its details), the goods table (a pair per warehouse), the roster (the
// owner's fields). Declared by the subsystem that owns the table, beside its schema; a restore asks
// of such a table only for those fields, never for this installation's design of the rest.
struct ShopShapedTable {
  std::string folder;  // the data folder ("hsk": a unit folder's tables count as hsk's)
  // The file names ("spkc.edb"); with `named_by_shop` the endings after a name the shop chose
  // ("fzpz.edb" after an account's name).
  std::vector<std::string> names;
  // The shop's name leads the file's: the table comes and goes with the shop's choices (an account
  // made multi-column, renamed), so an archive may lack it.
  bool named_by_shop = false;
  std::vector<rt::FieldDesc> relied_on;  // a text field's length counts too
  // They lead the table in this order (readers go by position); otherwise they count by name,
  // wherever they stand.
  bool by_position = true;
  // The types the program's windows give a column the shop adds (a warehouse's pair Memo, an
  // account's details Double, the roster's own fields Text, DateTime or Memo); any when empty.
  std::vector<rt::FieldType> added_columns;
  // Fields the table must hold by name that a table beside it decides (the goods table's pair for
  // each warehouse of cksz.edb), given the path of the table's file (the tables beside it stand in
  // its folder: a restore's staging folder for a table the restore would move in) and the table
  // password; none when unset, or when that table cannot be read (its own readers say so). Asked
  // at open and of every table a whole-data tool would move in.
  std::function<std::vector<rt::FieldDesc>(std::string_view path, std::string_view password)>
      relied_on_beside;

  // Whether `file` (a file name, ASCII letters in lower case) in `top` is this table.
  bool Holds(std::string_view top, std::string_view file) const;
};

// A working table's field that takes a stored value is declared as the field it copies: the field
// `name` of the declaration (or opened table's fields) `source`, width and all, so no copy into it
// is refused for length. A name the source lacks gives a Text field of no width, which no table
// takes: the table is refused, never made narrower than its source.
rt::FieldDesc SourceField(const std::vector<rt::FieldDesc>& source, std::string_view name);
// The fields `names` of `source` in the order of `names`, each as SourceField gives it.
std::vector<rt::FieldDesc> SourceFields(const std::vector<rt::FieldDesc>& source,
                                        const std::vector<std::string>& names);

class TableSchemaRegistry {
 public:
  // Declares a table. False (and nothing kept) when the path is empty, already declared (ignoring
  // ASCII case, as the file system does) or the fields are not a valid table.
  bool Register(TableSchema schema);
  const std::vector<TableSchema>& Tables() const { return tables_; }
  // The table declared at `path` ("spk\flsz"), or null.
  const TableSchema* Find(std::string_view path) const;
  // Declares that the shop shapes a table (its owner does so beside the table's schema), so what
  // checks the declarations asks of it only what the program relies on.
  void DeclareShape(ShopShapedTable shape) { shapes_.push_back(std::move(shape)); }
  const std::vector<ShopShapedTable>& Shapes() const { return shapes_; }
  // Declares a table the program makes itself, not from the template (the operator tables of
  // tzrb): what checks the declarations at open asks its fields as a declared table's, but
  // MakeMissingTables never makes it.
  void DeclareMadeByProgram(TableSchema schema) { made_by_program_.push_back(std::move(schema)); }
  const std::vector<TableSchema>& MadeByProgram() const { return made_by_program_; }

 private:
  std::vector<TableSchema> tables_;
  std::vector<ShopShapedTable> shapes_;
  std::vector<TableSchema> made_by_program_;
};

// Makes in `folder` every declared table that is not there (`<folder>\<path>.edb`, folders
// included), with its records, keyed with `password`; tables already there are left alone. On a
// failure stops and gives false with a text naming the table (never the password) in `error`;
// a table it was making is removed again.
bool MakeMissingTables(const TableSchemaRegistry& registry, std::string_view folder,
                       std::string_view password, std::string* error = nullptr);

}  // namespace tarvin
