#!/usr/bin/env bash
# Every source file names its licence in its first comment with an SPDX line
# ("SPDX-License-Identifier: MIT", see LICENSE): C++ files (.cpp, .h), CMake files
# and shell scripts of the repository.
#   bash scripts/spdx.sh          lists the files without one and fails if there is any
#   bash scripts/spdx.sh --add    writes the line into those files: as the first line of
#                                 their first comment (after "#pragma once" or "#!"), or
#                                 as a comment of its own where a file begins with code
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
line_text="SPDX-License-Identifier: MIT"
mode=${1:-check}

files() {
  (cd "$root" && find . -path ./build -prune -o -path './build-*' -prune -o -path ./.git -prune -o -type f \
     \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' -o -name '*.cmake.in' -o -name CMakeLists.txt -o -name '*.sh' \) \
     -print | sed 's|^\./||' | sort)
}

missing=()
while IFS= read -r f; do
  head -20 "$root/$f" | grep -q "$line_text" || missing+=("$f")
done < <(files)

if [ "$mode" != --add ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    printf '%s\n' "${missing[@]}" | sed 's/^/no SPDX line: /' >&2
    echo "spdx: add it with bash scripts/spdx.sh --add" >&2
    exit 1
  fi
  echo "spdx: every source file names its licence"
  exit 0
fi

for f in "${missing[@]}"; do
  path="$root/$f"
  case "$f" in
    *.cpp|*.h) mark="//" ;;
    *) mark="#" ;;
  esac
  awk -v spdx="$mark $line_text" -v mark="$mark" '
    BEGIN { done = 0 }
    !done && NR == 1 && /^#!/ { print; next }              # a script keeps its interpreter line first
    !done && /^#pragma once/ { print; next }
    !done && /^[[:space:]]*$/ && NR <= 2 { print; next }
    !done { print spdx; done = 1
            if (index($0, mark) != 1) print ""             # code follows: the line stands as its own comment
          }
    { print }
  ' "$path" >"$path.spdx" && cat "$path.spdx" >"$path" && rm -f "$path.spdx"
  echo "spdx: $f"
done
