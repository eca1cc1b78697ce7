#!/usr/bin/env bash
# Sets up, builds and starts the program. The program folder ($XDG_DATA_HOME/tarvin, else
# ~/.local/share/tarvin) is made on first start.
# Extra arguments go to the program, e.g. --data DIR or --quit-after-start.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target tarvin
# The program starts with the C library's heap as it comes: with the heap in huge pages
# (GLIBC_TUNABLES=glibc.malloc.hugetlb=1) the ledger's first screen is no faster now, and a PDF's
# short-lived memory rounded up to 2 MB pages takes the year's ledger saved as a PDF over 150 MB.
exec "${TARVIN_BUILD_DIR:-$root/build}/bin/tarvin" "$@"
