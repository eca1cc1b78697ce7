#!/usr/bin/env bash
# Sets up, builds and starts the program. The program folder ($XDG_DATA_HOME/tarvin, else
# ~/.local/share/tarvin) is made on first start.
# Extra arguments go to the program, e.g. --data DIR or --quit-after-start.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target tarvin
# The heap in transparent huge pages where the system allows them: a year's ledger or statistics
# touch a hundred megabytes at once, and on a virtual machine each small page's first touch costs
# more than the work on it (the 现金 ledger's first opening: about 1.05 s with small pages, 0.55–0.6 s).
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
exec "${TARVIN_BUILD_DIR:-$root/build}/bin/tarvin" "$@"
