#pragma once
// The rights vocabulary: the operation names an operator group can be granted, by area, for each
// operating mode. One table holds every mode's vocabulary (rights_vocabulary.cpp).
#include <string>
#include <vector>

namespace tarvin {

// The operating modes that have a vocabulary.
inline constexpr int kOperatingModes[] = {11, 12, 13, 21, 22, 31};

// Sets the vocabulary text (areas joined by "*", the operation names of an area by "|") and the
// area names in the same order, for the modes above; any other mode leaves both as they were and
// gives false.
bool RightsVocabularyForMode(std::string& vocabulary, std::vector<std::string>& areas, int operating_mode);

// The default administrator's 名称 and 权限: each area name with "0", then its operations with
// "1", all joined by "|". Both empty for a mode without a vocabulary.
struct GrantedRights {
  std::string names;
  std::string flags;
};
GrantedRights AllRightsOfMode(int operating_mode);

}  // namespace tarvin
