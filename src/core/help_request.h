#pragma once
// The one way a window asks for help: the help file's base name (as 仓库说明 of
// 软件说明\仓库说明.hlp) and a topic number. The shell connects the hook to the program's help
// when there is one; until then the hook keeps the requests, so a test can see what was asked.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvin {

struct HelpRequest {
  std::string file;  // base name of the help file, GBK
  int topic = 0;
  friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

class HelpHook {
 public:
  using Handler = std::function<void(const HelpRequest&)>;
  // The routine that shows help; an empty one goes back to keeping the requests.
  void Connect(Handler handler) { handler_ = std::move(handler); }
  // Hands the request to the connected routine, or keeps it when none is connected. Modules hold
  // the context read-only; asking for help changes nothing of it.
  void Request(HelpRequest request) const {
    if (handler_) {
      handler_(request);
      return;
    }
    recorded_.push_back(std::move(request));
  }
  const std::vector<HelpRequest>& Recorded() const { return recorded_; }

  // A hook is a connection, not a value: contexts compare equal whatever their hooks hold.
  friend bool operator==(const HelpHook&, const HelpHook&) { return true; }

 private:
  Handler handler_;
  mutable std::vector<HelpRequest> recorded_;
};

}  // namespace tarvin
