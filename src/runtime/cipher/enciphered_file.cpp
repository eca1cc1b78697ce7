/*
 * Keeps a file's plain text in memory between Open and Close, with one byte position shared by
 * reading, inserting and deleting. Edits change only that view and mark it dirty; Close then
 * enciphers it if there is a password and writes it out. Open closes any earlier file first.
 */
#include "runtime/cipher/enciphered_file.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"

namespace rt {

// The result of Close is lost here; a caller that must know whether its edits were written calls
// Close itself.
EncipheredFile::~EncipheredFile() { Close(); }

bool EncipheredFile::Open(std::string_view path, std::string_view password, Mode mode) {
  Close();
  std::string bytes;
  if (!FileExists(path) || IsDirectoryPath(path)) {
    if (mode == Mode::kReadOnly || IsDirectoryPath(path)) return false;
    // A new file is written at once so that a later failure to create it shows here.
    const std::string empty = password.empty() ? std::string() : EncipherData("", password);
    if (!WriteFileBytes(path, empty)) return false;
  } else if (!ReadFileBytes(path, bytes)) {
    return false;
  }
  std::string plain;
  // For a file just created bytes is still empty, so both branches give an empty view. An existing
  // empty file likewise opens with any password.
  if (password.empty()) {
    if (LooksEnciphered(bytes)) return false;
    plain = std::move(bytes);
  } else if (!bytes.empty() && !DecipherData(bytes, password, plain)) {
    return false;
  }
  path_ = std::string(path);
  password_ = std::string(password);
  view_ = std::move(plain);
  mode_ = mode;
  position_ = 0;
  dirty_ = false;
  open_ = true;
  return true;
}

std::string EncipheredFile::ReadLine() {
  if (!open_ || position_ >= view_.size()) return {};
  // CR LF, LF and a lone CR all end a line; CR and LF are never part of a GBK character.
  const std::size_t end = std::min(view_.find_first_of("\r\n", position_), view_.size());
  std::string line = view_.substr(position_, end - position_);
  // Without a line end, end is the view's size and the size test prevents the indexing. In
  // "a\r\nb" end is 1 and the next position 3.
  const bool crlf = end + 1 < view_.size() && view_[end] == '\r' && view_[end + 1] == '\n';
  position_ = std::min(end + (crlf ? 2 : 1), view_.size());
  return line;
}

void EncipheredFile::Seek(std::size_t position) {
  position_ = position > view_.size() ? view_.size() : position;
}

bool EncipheredFile::InsertLine(std::string_view text) {
  if (!open_ || mode_ != Mode::kReadWrite) return false;
  std::string line(text);
  line += "\r\n";
  view_.insert(position_, line);
  position_ += line.size();
  dirty_ = true;
  return true;
}

bool EncipheredFile::DeleteBytes(std::size_t count) {
  if (!open_ || mode_ != Mode::kReadWrite) return false;
  // While open, position_ never exceeds the view's size, which erase requires; a count that is too
  // large is cut at the end.
  view_.erase(position_, count);
  dirty_ = true;
  return true;
}

bool EncipheredFile::Close() {
  if (!open_) return true;
  bool ok = true;
  if (dirty_ && mode_ == Mode::kReadWrite)
    ok = WriteFileBytes(path_, password_.empty() ? view_ : EncipherData(view_, password_));
  OPENSSL_cleanse(password_.data(), password_.size());
  password_.clear();
  view_.clear();
  open_ = false;
  dirty_ = false;
  return ok;
}

}  // namespace rt
