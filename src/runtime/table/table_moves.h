#pragma once
// Inside the engine: the files and folders a change across tables moves beside its tables.
//
// The journal "<folder>/.moves~<pid>-XXXXXX" names the change's tables and, before each step is
// made, the step: a rename, a path set aside as "<path>~XXXXXX" (removed once the change commits)
// or a path the change builds (removed unless it commits). A path the change builds or renames
// something to is claimed before it is made, by the file "<path>~XXXXXX+" beside it, removed when
// the change is finished: a finish removes or moves back only names of the journal's own form and
// claimed paths, and refuses a journal naming any other (damaged, or placed by hand), keeping it. It is
// rewritten whole (synced, then its folder) for each step. Beside it, the outcome table "<journal>.edb" joins
// the change and receives one record in the commit, so its record is there exactly when the tables committed:
// whoever finishes the journal (the change itself, or the next start for a killed one) reads it and keeps the
// steps or undoes them; it writes that decision into the journal before it removes anything, and an undo
// writes after each step how many it has undone, so a finish ended at any point is finished the
// same way by the next.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::table_detail {

struct Parsed;

class MoveJournal {
 public:
  MoveJournal() = default;
  ~MoveJournal();
  MoveJournal(const MoveJournal&) = delete;
  MoveJournal& operator=(const MoveJournal&) = delete;

  // Writes the journal in `folder` (GBK), naming the tables (GBK paths) that lie below it, and
  // makes the outcome table. False, with the reason in TableLastError(), when either cannot be made;
  // nothing stays then.
  bool Begin(std::string_view folder, const std::vector<std::string>& tables);
  // The outcome table's path (GBK), to be opened in the change with no password.
  std::string OutcomePath() const;

  // The steps (paths GBK, below the journal's folder). Each is journaled before it is made; false,
  // with the reason, when it cannot be made, after which the journal is spoilt.
  bool Move(std::string_view from, std::string_view to);
  bool SetAside(std::string_view path);
  bool Build(const std::vector<std::string>& paths, const std::function<bool()>& make);
  bool Spoilt() const { return spoilt_; }

  // Whether the change committed, as its outcome table says; false too when it cannot be read.
  bool Committed() const;
  // Keeps the steps (committed) or undoes them, then removes the journal and the outcome table.
  // False, with the reason, when a step could not be finished: the journal stays for the next start.
  bool End(bool committed);

 private:
  bool Record(char kind, std::string a, std::string b);
  Parsed Written() const;
  bool Below(std::string_view path, std::string& os_path, std::string& relative);
  bool Spoil(std::string text);
  // Writes the claim (a file of the journal's own form beside `os_path`) that this change makes
  // the path; "" when it is on the disk, else why not.
  std::string Claim(const std::string& os_path) const;

  std::string folder_;               // OS
  std::string journal_;              // OS
  std::vector<std::string> tables_;  // relative OS paths
  struct Step {
    char kind = 0;
    std::string a, b;  // relative OS paths
  };
  std::vector<Step> steps_;
  char decided_ = 0;  // written into the journal once the change has ended
  bool spoilt_ = false;
};

// Finishes every journal an ended process left in `folder` (GBK): the tables it names are opened
// once with `password` where a journal of a killed write lies beside them (so that no copy meets
// a live journal), then its steps are kept or undone as its outcome table says. False, with the
// reason in TableLastError(), when one cannot be read or finished; it stays for the next try.
// `foreign_journal` is set when the journal that stopped it names a path its change never made
// (damaged or placed by hand): it is kept as found, and nothing of its steps is done.
bool FinishMoveJournals(std::string_view folder, std::string_view password, bool* foreign_journal = nullptr);

}  // namespace rt::table_detail
