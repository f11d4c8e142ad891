#!/usr/bin/env bash
# Lists the product's functions longer than a limit (default 60 lines), from
# the line of the name to the closing brace, longest first; exits 1 when
# there is one. Function definitions as Universal Ctags (universal-ctags)
# finds them.
# Usage: scripts/long-functions.sh [limit]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=${1:-60}
cd "$root"
ctags -f - -R --languages=C++ --kinds-C++=f --fields=+ne --extras=-q app chart common measurement tools |
  awk -F'\t' -v limit="$limit" '
    { line = 0; end = 0
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^line:/) line = substr($i, 6)
        if ($i ~ /^end:/) end = substr($i, 5)
      }
      if (end - line + 1 > limit) { print end - line + 1, $2 ":" line, $1; found = 1 } }
    END { exit found }' | sort -rn
