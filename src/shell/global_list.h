#pragma once
// The program's globals as one list in declaration order. Each global registers itself with the
// list when it is declared; creation and release both walk the list from first to last (release
// does not go in reverse), and the late globals are created and released after all the others.
// One exception keeps references valid: a global that others were made from (the shared context
// the modules hold) is released only after every global made from it, so a module's windows that
// close with it still read a live context.
// A global is made inert (default-constructed, or with a reference to an earlier global); its own
// operations make it usable later.
#include <cassert>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvin {

enum class GlobalPhase { kMain, kLate };
enum class GlobalEvent { kCreated, kReleased };

class GlobalList;

class GlobalBase {
 public:
  GlobalBase(GlobalList& list, std::string_view name, GlobalPhase phase = GlobalPhase::kMain);
  virtual ~GlobalBase() = default;
  GlobalBase(const GlobalBase&) = delete;
  GlobalBase& operator=(const GlobalBase&) = delete;

  const std::string& Name() const { return name_; }
  GlobalPhase Phase() const { return phase_; }
  virtual bool Exists() const = 0;

 protected:
  void MadeFrom(const GlobalBase& source) { source_ = &source; }

 private:
  friend class GlobalList;
  virtual void Create() = 0;
  virtual void Release() = 0;

  std::string name_;
  GlobalPhase phase_;
  const GlobalBase* source_ = nullptr;
};

template <typename T>
class Global final : public GlobalBase {
 public:
  using GlobalBase::GlobalBase;
  // A global made from an earlier one, as a sub-application's module is made with a reference to
  // the shared context. `source` must be declared before this global.
  template <typename Source>
  Global(GlobalList& list, std::string_view name, Global<Source>& source)
      : GlobalBase(list, name), make_([this, &source] { value_.emplace(*source); }) {
    MadeFrom(source);
  }

  bool Exists() const override { return value_.has_value(); }
  T& operator*() {
    assert(value_);
    return *value_;
  }
  T* operator->() { return &**this; }

 private:
  void Create() override {
    if (make_) {
      make_();
    } else if constexpr (std::is_default_constructible_v<T>) {
      value_.emplace();
    }
  }
  void Release() override { value_.reset(); }

  std::function<void()> make_;
  std::optional<T> value_;
};

class GlobalList {
 public:
  // Told of every creation and release, in the order they happen.
  using Observer = std::function<void(const std::string& name, GlobalEvent event)>;
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // Creates, in declaration order, the globals of `phase` that do not exist yet.
  void Create(GlobalPhase phase);
  // Releases, in declaration order, the globals of `phase` that still exist; one that others were
  // made from waits until they are gone.
  void Release(GlobalPhase phase);

  std::vector<std::string> Names() const;

 private:
  friend class GlobalBase;
  void Add(GlobalBase* global) { globals_.push_back(global); }
  // Whether a global made from `source` still exists.
  bool HasLiveDependant(const GlobalBase& source) const;

  std::vector<GlobalBase*> globals_;
  Observer observer_;
};

}  // namespace tarvin
