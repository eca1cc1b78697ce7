#pragma once
// Inside runtime/print: room in the heap for the PDF engine's per-page buffers.
#include <cstdlib>
#include <vector>

namespace rt::print {

// Qt's PDF engine (behind PDFs and the system's print service alike) compresses every page
// through two buffers of 10 MB that it takes and frees again. Taken from the top of the C library's
// heap and freed there, they went back to the system after every page and came again for the next
// as fresh zeroed pages: 60,000 brk calls and over 300,000 page faults for a year's ledger, twice
// its time on a busy machine. A BufferRoom keeps them for the output's length without touching any
// setting of the heap or the process: blocks taken from the heap's top and given back at once
// leave one free stretch below the last of them, which stays taken, so the engine's buffers are
// served from that stretch page after page and nothing hands it back meanwhile. Its blocks are
// under the size the library maps on its own, and the stretch's untouched pages cost no memory.
// It is made at the first sheet, after a stream's counting pass, whose allocations would otherwise
// settle in it. Gone, the stretch joins the top and is handed back as the library sees fit.
class BufferRoom {
 public:
  BufferRoom() = default;
  ~BufferRoom() { std::free(fence_); }
  BufferRoom(const BufferRoom&) = delete;
  BufferRoom& operator=(const BufferRoom&) = delete;

  // Makes the room, once per output (see above).
  void MakeOnce() {
    if (fence_ != nullptr) return;
    constexpr std::size_t kRoom = 24 << 20;  // the two buffers and their headers, with some to spare
    constexpr std::size_t kBlock = 120 << 10;
    std::vector<void*> blocks;
    blocks.reserve(kRoom / kBlock + 1);
    for (std::size_t made = 0; made <= kRoom; made += kBlock) blocks.push_back(std::malloc(kBlock));
    // The last block, made after the others at the top, keeps the stretch below it from the top.
    fence_ = blocks.back();
    blocks.pop_back();
    for (void* block : blocks) std::free(block);
  }

 private:
  void* fence_ = nullptr;
};

}  // namespace rt::print
