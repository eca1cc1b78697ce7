#pragma once
// When and how the shell runs first-run set-up. It is due when the program folder has none of
// tzrb\tzrb.edb, spk\spkc.edb and hsk\pz.edb, or while the flag of an unfinished set-up is there:
// the flag is made before the set-up's first step and removed after its last (the marker in
// bl.ini), so a set-up cut short runs again at the next start.
#include <string>
#include <string_view>

#include "core/shared_context.h"

namespace tarvin {

class AdminModule;

inline constexpr std::string_view kFirstRunFlagName = "首次运行未完成.flag";

bool FirstRunDue(std::string_view program_folder);

// The template data set first: every data folder and every declared table that ys lacks, keyed
// with this installation's table password (no build step can key them), and the starting set in
// its empty tables (in mode 21 also the template unit ys\hsk\1001). Then the set-up with the mode
// and demo kind 1, the main settings file's defaults for every key it lacks, and the marker "13".
// Before the data set moves in, each of its tables is asked what its open will ask in place
// (CheckStagedTables): one that would be refused stops the run, the program folder as it was.
// False at the first failing step, named in `failed_step`; the flag then stays.
bool RunFirstRun(const SharedContext& context, AdminModule& admin, std::string* failed_step,
                 int operating_mode = kOperatingMode);

}  // namespace tarvin
