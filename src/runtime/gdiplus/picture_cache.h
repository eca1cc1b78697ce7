#pragma once
// Pictures decoded once: the pixels drawn are kept in a file beside the picture
// ("<picture>.pixels"), so a later start loads them without the JPEG/PNG decode. Only small
// pictures (icons) are cached; a large one (a skin) loads faster decoded than from 3 MB of pixels. The cache
// is keyed by the picture's size and content hash and carries a hash of its own pixels; a stale or damaged
// cache is decoded afresh and rewritten, never shown.
#include <string>
#include <string_view>

namespace rt {

// The bytes to hand to GdipLoadImageFromStream for the picture file at `path` (GBK): a pixel
// block of its decoded pixels, from the cache when that matches the picture, or decoded now (and
// the cache written, best effort). A large picture, a GIF, or bytes that do not decode, come back
// as the file's own bytes; a missing file comes back empty.
std::string ReadPictureBytes(std::string_view path);
// The cache file kept beside a picture.
std::string PictureCachePath(std::string_view path);

}  // namespace rt
