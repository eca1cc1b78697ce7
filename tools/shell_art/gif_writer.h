#pragma once
// GIF output for the build-time art (Qt reads GIF but writes none): giflib writes the file.
#include <string>

#include "shell_art/canvas.h"

namespace art {

// The canvas as a single-frame GIF89a with one global palette of at most 256 colours, chosen by
// median cut and applied with error diffusion. Alpha is ignored (the picture is opaque). Empty
// when giflib fails.
std::string EncodeGif(const Canvas& canvas);

}  // namespace art
