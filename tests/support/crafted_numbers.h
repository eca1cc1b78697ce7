#pragma once
// A figure stored as another program could store it (an infinity, which the engine refuses to
// write), for tests of the readers that must not carry one on.
#include <string>

namespace testing_support {

// Stores `value` in the number field `field` of record `record` of the table, keyed with
// `password`: the table is re-keyed plain for the change and keyed again after it.
void StoreNumberAsAnotherProgram(const std::string& path, const std::string& password,
                                 const std::string& field, int record, double value);
// The same with a text (or, with `blob`, the same bytes as a blob) stored in the field as it is,
// as another program could store "1e999" in a number field.
void StoreTextAsAnotherProgram(const std::string& path, const std::string& password, const std::string& field,
                               int record, const std::string& text, bool blob = false);

}  // namespace testing_support
