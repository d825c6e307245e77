#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Load run: many workstations on one MariaDB at the same moment.  Starts the
# private MariaDB server (scripts/mariadb-server.sh), lets one qz-demo-load
# create the demo's tables, then starts N workers at once, each saving M
# persons through the demo form's own path (INSERT with the next key, UPDATE
# of its own row, settings, an audit line per save), and counts with the
# mariadb client what they left: rows expected and found, doubled rows and
# keys, doubled setting rows, audit lines expected and found, and false
# successes (a save that reported success but whose row is not as written).
# A benchmark run, not a test: the suite keeps a small one (tests/demo).
#
#     bash scripts/load-run.sh [N [M]]      # N workers (default 16), M persons each (default 20)
#
# BUILD_DIR chooses the build tree (default build/).  Exit 0 when nothing was
# lost or doubled and no success was false, 1 otherwise.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
workers="${1:-16}"
count="${2:-20}"
worker_exe="$build/demo/qz-demo-load"
[ -x "$worker_exe" ] || { echo "load-run: $worker_exe is missing; build first (bash scripts/build.sh)" >&2; exit 2; }

source "$root/scripts/mariadb-server.sh"
trap 'qz_mariadb_stop' EXIT
qz_mariadb_start >&2 || exit 2
db=qzload
sql() { qz_mariadb_admin -N -B "$db" -e "$1"; }
qz_mariadb_admin -e "CREATE DATABASE $db CHARACTER SET utf8mb4" || exit 2

work=$(mktemp -d /tmp/qz-load.XXXXXX)
profile="$work/load.uli"
cat >"$profile" <<EOF
[USERLOGIN]
DBTYPE=MYSQL
DBSERVER=$QZ_TEST_MYSQL_HOST
DBPORT=$QZ_TEST_MYSQL_PORT
DBDATABASE=$db
USER=$QZ_TEST_MYSQL_USER
PASSWORD=$QZ_TEST_MYSQL_PASSWORD
EOF

# The first start creates the tables and the two sample persons.
"$worker_exe" --profile "$profile" --worker 1 --count 0 >"$work/setup.out" 2>"$work/setup.err" \
  || { echo "load-run: setup failed:" >&2; cat "$work/setup.err" >&2; exit 2; }

echo "load-run: $workers workers x $count persons on MariaDB $QZ_TEST_MYSQL_HOST:$QZ_TEST_MYSQL_PORT"
start=$(date +%s.%N)
pids=()
for w in $(seq 1 "$workers"); do
  "$worker_exe" --profile "$profile" --worker "$w" --count "$count" >"$work/w$w.out" 2>"$work/w$w.err" &
  pids+=($!)
done
failed_workers=0
for pid in "${pids[@]}"; do wait "$pid" || failed_workers=$((failed_workers + 1)); done
end=$(date +%s.%N)

source "$root/scripts/load-count.sh"
qz_load_count "$work" "$workers" "$count"
seconds=$(awk "BEGIN {printf \"%.2f\", $end - $start}")

printf '%-44s %s\n' \
  "workers x persons" "$workers x $count" \
  "elapsed seconds" "$seconds" \
  "saves per second" "$(awk "BEGIN {printf \"%.1f\", ($claimed_inserts + $claimed_updates) / $seconds}")" \
  "workers that failed" "$failed_workers" \
  "saves reported failed / stored anyway" "$failed_saves / $false_failures" \
  "saves reported possibly stored / stored" "$unknown_saves / $unknown_stored" \
  "person rows expected / reported / found" "$expected / $claimed_inserts / $found_rows" \
  "updates expected / reported / found" "$expected / $claimed_updates / $found_updated" \
  "doubled person names / keys / GUIDs" "$doubled_names / $doubled_keys / $doubled_perm" \
  "false successes: insert / key twice / update" "$false_inserts / $claimed_twice / $false_updates" \
  "setting writes reported" "$claimed_settings" \
  "setting rows of the run (expected)" "$setting_rows ($((2 * workers + 2)))" \
  "doubled setting rows" "$doubled_settings" \
  "own settings holding the last value" "$settings_last_value / $workers" \
  "audit lines expected / found" "$audit_expected / $audit_found" \
  "audit lines reported lost / doubled keys" "$lost_audit_reported / $doubled_audit_keys" \
  "clashes tried again (debug log)" "$recovered_clashes" \
  "error log entries" "$error_entries"

bad=0
[ "$failed_workers" -eq 0 ] && [ "$failed_saves" -eq 0 ] && [ "$unknown_saves" -eq 0 ] || bad=1
[ "$claimed_inserts" -eq "$expected" ] && [ "$found_rows" -eq "$expected" ] || bad=1
[ "$claimed_updates" -eq "$expected" ] && [ "$found_updated" -eq "$expected" ] || bad=1
[ "$doubled_names" -eq 0 ] && [ "$doubled_keys" -eq 0 ] && [ "$doubled_perm" -eq 0 ] || bad=1
[ "$false_inserts" -eq 0 ] && [ "$claimed_twice" -eq 0 ] && [ "$false_updates" -eq 0 ] || bad=1
[ "$doubled_settings" -eq 0 ] && [ "$setting_rows" -eq $((2 * workers + 2)) ] || bad=1
[ "$settings_last_value" -eq "$workers" ] || bad=1
[ "$audit_found" -eq "$audit_expected" ] && [ "$lost_audit_reported" -eq 0 ] || bad=1
[ "$error_entries" -eq 0 ] || bad=1
if [ "$bad" -ne 0 ]; then
  echo "load-run: LOST, DOUBLED OR FALSE SUCCESS; worker logs in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "load-run: nothing lost, nothing doubled, no false success"
