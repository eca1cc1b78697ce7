#pragma once
// The category test and path titles live in core, shared with the other subsystems.
#include "core/category_path.h"
