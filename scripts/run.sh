#!/usr/bin/env bash
# Sets up, builds and starts the program. The program folder ($XDG_DATA_HOME/tarvin, else
# ~/.local/share/tarvin) is made on first start.
# Extra arguments go to the program, e.g. --data DIR or --quit-after-start.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target tarvin
exec "${TARVIN_BUILD_DIR:-$root/build}/bin/tarvin" "$@"
