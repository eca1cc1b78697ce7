#pragma once
// Fields that name something (a class path, an operator, a colour): cut, the text would name
// another thing or nothing, and records would no longer be found by it. A write of a text longer
// than such a Text field is refused as it is for a key's field, before anything is written;
// other Text fields are still cut at a character boundary.
#include <string>
#include <vector>

namespace rt {

struct NamingField {
  // How the table file's name ends before ".edb", ASCII case ignored: "spcm" for spk\spcm.edb,
  // "spltw" for every year's lines; empty for every table with the field.
  std::string table;
  std::string field;
};

// The fields in force; by default the class paths and entries of spcm, the operator fields of
// documents and vouchers (制单, 制单人, 收款人, 经手人) and the sold lines' 颜色 and 尺码.
const std::vector<NamingField>& NamingFields();
// Replaces them for every write from now on and gives back the ones before.
std::vector<NamingField> SetNamingFields(std::vector<NamingField> fields);

}  // namespace rt
