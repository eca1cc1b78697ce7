#pragma once
// A table of objects addressed by 32-bit handles, as the system keeps handles in 32-bit fields
// and in texts. Handles are never reused within a process run, so a stale handle is refused
// (Get returns nullptr) instead of reaching a newer object. Each table draws from its own range
// (`tag` in the top byte), so a handle of one kind is never mistaken for another kind.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace rt {

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(std::uint8_t tag) : tag_(tag) {}

  std::uint32_t Add(std::unique_ptr<T> object) {
    if (!object) return 0;
    const std::uint32_t handle = (static_cast<std::uint32_t>(tag_) << 24) | (next_++ & 0x00FFFFFF);
    objects_.emplace(handle, std::move(object));
    return handle;
  }

  T* Get(std::uint32_t handle) const {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
  }

  bool Contains(std::uint32_t handle) const { return objects_.count(handle) != 0; }

  // Returns the object and forgets the handle; nullptr for an unknown handle.
  std::unique_ptr<T> Take(std::uint32_t handle) {
    auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<T> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  bool Remove(std::uint32_t handle) { return objects_.erase(handle) != 0; }
  std::size_t Size() const { return objects_.size(); }

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& [handle, object] : objects_) f(handle, *object);
  }

 private:
  std::uint8_t tag_;
  std::uint32_t next_ = 1;
  std::unordered_map<std::uint32_t, std::unique_ptr<T>> objects_;
};

// Tags of the handle kinds, one range each.
enum class HandleTag : std::uint8_t {
  kWindow = 0x10,
  kDC = 0x20,
  kBitmap = 0x21,
  kRegion = 0x22,
  kGdiFont = 0x23,
  kMenu = 0x30,
  kTimer = 0x31,
  kHook = 0x32,
  kIcon = 0x33,
  kCursor = 0x34,
  kWindowProc = 0x35,  // window and hook procedures (32-bit in GWL_WNDPROC)
  kParamBlock = 0x36,  // structures handed over in message parameters
  kEvent = 0x37,       // named events
  kGpImage = 0x40,
  kGpGraphics = 0x41,
  kGpFont = 0x42,
  kGpFamily = 0x43,
  kGpFormat = 0x44,
  kGpBrush = 0x45,
  kGpPen = 0x46,
  kGpPath = 0x47,
  kGpRegion = 0x48,
  kGpAttributes = 0x49,
  kTable = 0x50,
  kGrid = 0x60,  // grids without a window (a grid control answers to its window's handle)
};

}  // namespace rt
