#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that includes point downwards only: a file may include headers of its
# own folder and of the layers below it, never of a layer above.  The order,
# lowest first:  util  platform  Sys  database  controls  records  and the
# programs app, demo, honorar, designer, cli (which may use each other's libraries).
# Prints every offending line and fails when there is one.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

declare -A rank=([util]=0 [platform]=1 [Sys]=2 [database]=3 [controls]=4 [records]=5
                 [app]=6 [demo]=6 [honorar]=6 [designer]=6 [cli]=6)
bad=0
for folder in "${!rank[@]}"; do
  [ -d "$root/$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [ -n "${rank[$target]:-}" ] || continue
    if [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
      echo "${file#"$root"/}:$line: $folder/ includes from the higher layer $target/: $text" >&2
      bad=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$root/$folder" || true)
done
if [ "$bad" -ne 0 ]; then
  echo "check-layers: includes against the layer order (see the design's layer map)" >&2
  exit 1
fi
echo "check-layers: every include points downwards"
