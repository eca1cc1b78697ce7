/*
 * Reads and changes one operator group's record, whose fields are parallel lists: an operator's
 * position among the names also picks the password hash, and an operation's position picks its
 * right. The lists are split afresh on each call, and SetOperatorPassword alone writes back.
 * OperatorPosition answers the item count for an unknown name, so its callers compare it with
 * NameCount before indexing.
 */
#include "shell/core/operator_table.h"

#include <algorithm>
#include <vector>

#include "runtime/cipher/cipher.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

constexpr std::string_view kItemSeparator = "|";

// Position of the first item equal to `name`; the item count when there is none.
std::size_t OperatorPosition(const OperatorGroupRecord& record, std::string_view name) {
  const std::vector<std::string> names = rt::Split(record.names, kItemSeparator);
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

std::size_t NameCount(const OperatorGroupRecord& record) {
  return rt::Split(record.names, kItemSeparator).size();
}

}  // namespace

bool MatchOperatorGroup(const OperatorGroupRecord& record, std::string_view group) {
  return record.group == group;
}

RightsList RightsOfRecord(const OperatorGroupRecord& record) {
  RightsList list;
  list.names = rt::Split(record.operations, kItemSeparator);
  const std::vector<std::string> flags = rt::Split(record.rights, kItemSeparator);
  list.flags.reserve(list.names.size());
  // Operations "a|b|c" with rights "1|0" give the flags 1, 0, 0.
  for (std::size_t i = 0; i < list.names.size(); ++i)
    list.flags.push_back(i < flags.size() && flags[i] == "1" ? 1 : 0);
  return list;
}

bool VerifyOperatorPassword(const OperatorGroupRecord& record, std::string_view name,
                            std::string_view typed) {
  const std::size_t position = OperatorPosition(record, name);
  if (position >= NameCount(record)) return false;
  const std::vector<std::string> hashes = rt::Split(record.passwords, kItemSeparator);
  return position < hashes.size() && rt::VerifyPassword(typed, hashes[position]);
}

bool SetOperatorPassword(OperatorGroupRecord& record, std::string_view name, std::string_view password) {
  const std::size_t position = OperatorPosition(record, name);
  // FindText answers 0 when there is no match, so another result means the password holds the
  // separator.
  if (position >= NameCount(record) || password.empty() || rt::FindText(password, kItemSeparator) != 0)
    return false;
  std::vector<std::string> hashes = rt::Split(record.passwords, kItemSeparator);
  // With one hash stored, setting the third operator's password grows the list to three and leaves
  // the second item empty.
  if (hashes.size() <= position) hashes.resize(position + 1);
  hashes[position] = rt::HashPassword(password);
  record.passwords = rt::Join(hashes, kItemSeparator);
  return true;
}

}  // namespace tarvin
