#pragma once
// The run time's enciphered-file layer. The file is read whole into a plain view that the caller
// reads line by line and edits in place; Close writes the view back in one atomic replace.
// With an empty password the file is plain text; with a password the bytes on disk are
// enciphered (see cipher.h) and only the same password reads them back. An enciphered file
// opened without a password, or with another one, fails to open.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

class EncipheredFile {
 public:
  enum class Mode { kReadOnly, kReadWrite };

  EncipheredFile() = default;
  ~EncipheredFile();
  EncipheredFile(const EncipheredFile&) = delete;
  EncipheredFile& operator=(const EncipheredFile&) = delete;

  // Read-only fails when the file is missing; read-write creates it.
  bool Open(std::string_view path, std::string_view password, Mode mode);
  bool IsOpen() const { return open_; }

  // One line without its line end (CR LF, LF or a lone CR); moves past the line end.
  std::string ReadLine();
  bool AtEnd() const { return position_ >= view_.size(); }
  std::size_t Position() const { return position_; }
  // Positions past the end stop at the end.
  void Seek(std::size_t position);
  void SeekEnd() { position_ = view_.size(); }
  // Inserts text + CR LF at the position, shifting the rest; the position moves past it.
  bool InsertLine(std::string_view text);
  // Deletes up to `count` bytes at the position.
  bool DeleteBytes(std::size_t count);
  // The whole plain view (for tests and small readers).
  const std::string& View() const { return view_; }

  // Writes back when the view changed (read-write only); false when that write failed.
  bool Close();

 private:
  bool open_ = false;
  bool dirty_ = false;
  Mode mode_ = Mode::kReadOnly;
  std::string path_;
  std::string password_;
  std::string view_;
  std::size_t position_ = 0;
};

}  // namespace rt
