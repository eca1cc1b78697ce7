#!/usr/bin/env bash
# Sets up, checks the layering and the format, builds and runs every test headless on all cores.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVIN_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
python3 "$root/scripts/check_layers.py" --root "$root"
bash "$root/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
