#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Load run: many workstations on one MariaDB (or a Galera cluster) at the
# same moment.  Starts the private MariaDB server (scripts/mariadb-server.sh),
# lets one qz-demo-load
# create the demo's tables, then starts N workers at once, each saving M
# persons through the demo form's own path (INSERT with the next key, UPDATE
# of its own row, settings, an audit line per save), and counts with the
# mariadb client what they left: rows expected and found, doubled rows and
# keys, doubled setting rows, audit lines expected and found, and false
# successes (a save that reported success but whose row is not as written).
# A benchmark run, not a test: the suite keeps a small one (tests/demo).
#
#     bash scripts/load-run.sh [--galera] [--kill] [N [M]]
#
# N workers (default 16), M persons each (default 20).  --galera runs them on
# a private 3-node Galera cluster (scripts/galera-cluster.sh) instead of one
# server: every profile names all three nodes (DBSERVER=node1,node2,node3),
# each worker's list starting at another node, so the workers spread over
# them.  --kill (with --galera) kills node 2 with kill -9 when half of the
# persons are stored; its workers go on on the next node.  Then a save may
# report failure or "möglicherweise gespeichert", but none may be lost, stored
# twice, reported failed while stored, or stored without its audit line.
# A cluster already started in this shell (QZ_GALERA_DIR) is used and left running.
#
# BUILD_DIR chooses the build tree (default build/).  Exit 0 when nothing was
# lost or doubled and no success (or failure) was false, 1 otherwise; 77 when
# --galera is asked for and galera-4 is not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
galera=0
kill_node=0
while [ $# -gt 0 ]; do
  case "$1" in
    --galera) galera=1; shift ;;
    --kill) kill_node=1; shift ;;
    *) break ;;
  esac
done
workers="${1:-16}"
count="${2:-20}"
worker_exe="$build/demo/qz-demo-load"
[ -x "$worker_exe" ] || { echo "load-run: $worker_exe is missing; build first (bash scripts/build.sh)" >&2; exit 2; }
[ "$kill_node" = 1 ] && [ "$galera" = 0 ] && { echo "load-run: --kill needs --galera" >&2; exit 2; }

db=qzload
if [ "$galera" = 1 ]; then
  source "$root/scripts/galera-cluster.sh"
  qz_galera_available || { echo "load-run: galera-4 is not installed (apt-get install galera-4); skipped"; exit 77; }
  if [ -z "${QZ_GALERA_DIR:-}" ]; then
    trap 'qz_galera_stop' EXIT
    qz_galera_start 3 >&2 || exit 2
  fi
  # Counted on node 1, which is never killed.
  admin() { qz_galera_admin 1 "$@"; }
  read -r -a node_ports <<<"$QZ_GALERA_PORTS"
  where="a Galera cluster of ${#node_ports[@]} nodes ($QZ_GALERA_SERVERS)"
else
  source "$root/scripts/mariadb-server.sh"
  trap 'qz_mariadb_stop' EXIT
  qz_mariadb_start >&2 || exit 2
  admin() { qz_mariadb_admin "$@"; }
  node_ports=("$QZ_TEST_MYSQL_PORT")
  where="MariaDB $QZ_TEST_MYSQL_HOST:$QZ_TEST_MYSQL_PORT"
fi
sql() { admin -N -B "$db" -e "$1"; }
admin -e "DROP DATABASE IF EXISTS $db; CREATE DATABASE $db CHARACTER SET utf8mb4" || exit 2

work=$(mktemp -d /tmp/qz-load.XXXXXX)
# The profile of worker W ($1): every node, the list starting at node (W-1) mod nodes.
write_profile() {
  local w="$1" n=${#node_ports[@]} k list=""
  for k in $(seq 0 $((n - 1))); do
    list="${list:+$list,}$QZ_TEST_MYSQL_HOST:${node_ports[$(( (w - 1 + k) % n ))]}"
  done
  printf '[USERLOGIN]\nDBTYPE=MYSQL\nDBSERVER=%s\nDBDATABASE=%s\nUSER=%s\nPASSWORD=%s\n' \
    "$list" "$db" "$QZ_TEST_MYSQL_USER" "$QZ_TEST_MYSQL_PASSWORD" >"$work/load$w.uli"
}
for w in $(seq 1 "$workers"); do write_profile "$w"; done
profile="$work/load1.uli"

# The first start creates the tables and the two sample persons.
"$worker_exe" --profile "$profile" --worker 1 --count 0 >"$work/setup.out" 2>"$work/setup.err" \
  || { echo "load-run: setup failed:" >&2; cat "$work/setup.err" >&2; exit 2; }

echo "load-run: $workers workers x $count persons on $where"
start=$(date +%s.%N)
pids=()
for w in $(seq 1 "$workers"); do
  "$worker_exe" --profile "$work/load$w.uli" --worker "$w" --count "$count" >"$work/w$w.out" 2>"$work/w$w.err" &
  pids+=($!)
done
killed_at=""
if [ "$kill_node" = 1 ]; then
  # Node 2 dies (kill -9) once half of the persons are stored, or when the workers are done.
  for t in $(seq 1 12000); do
    stored=$(sql "SELECT COUNT(*) FROM PER_Personen WHERE PER_Name LIKE 'W%-%'" 2>/dev/null || echo 0)
    [ "${stored:-0}" -ge $((workers * count / 2)) ] && break
    running=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=1; done
    [ "$running" = 0 ] && break
    sleep 0.05
  done
  qz_galera_kill 2
  killed_at="after ${stored:-0} persons, $(awk "BEGIN {printf \"%.1f\", $(date +%s.%N) - $start}") s"
  echo "load-run: node 2 killed (kill -9) $killed_at"
fi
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
  "node killed" "${killed_at:-no}" \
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
  "audit lines expected / found / reported" "$audit_expected / $audit_found / $audit_reported" \
  "stored saves without audit line / lines without save" "$audit_missing / $audit_orphans" \
  "audit lines reported lost / doubled keys" "$lost_audit_reported / $doubled_audit_keys" \
  "clashes tried again (debug log)" "$recovered_clashes" \
  "error log entries" "$error_entries"

# What the workers were told when a save failed, each message once with its count.
if [ "$failed_saves" -gt 0 ] || [ "$unknown_saves" -gt 0 ]; then
  echo "messages shown (count, text; numbers as N):"
  grep -h '^MESSAGE ' "$work"/w*.err | cut -c9- | sed 's/[0-9][0-9]*/N/g' | cut -c1-400 | sort | uniq -c | sort -rn | head -8
fi

bad=0
if [ "$kill_node" = 1 ]; then
  # A save may fail while its node dies, but truthfully: what is stored is
  # what was reported stored, plus what was reported possibly stored.
  [ "$false_failures" -eq 0 ] || bad=1
  [ "$extra_rows" -eq 0 ] && [ "$found_rows" -le "$expected" ] || bad=1
else
  [ "$failed_workers" -eq 0 ] && [ "$failed_saves" -eq 0 ] && [ "$unknown_saves" -eq 0 ] || bad=1
  [ "$claimed_inserts" -eq "$expected" ] && [ "$found_rows" -eq "$expected" ] || bad=1
  [ "$claimed_updates" -eq "$expected" ] && [ "$found_updated" -eq "$expected" ] || bad=1
  [ "$setting_rows" -eq $((2 * workers + 2)) ] && [ "$settings_last_value" -eq "$workers" ] || bad=1
  [ "$error_entries" -eq 0 ] || bad=1
fi
[ "$doubled_names" -eq 0 ] && [ "$doubled_keys" -eq 0 ] && [ "$doubled_perm" -eq 0 ] || bad=1
[ "$false_inserts" -eq 0 ] && [ "$claimed_twice" -eq 0 ] && [ "$false_updates" -eq 0 ] || bad=1
[ "$doubled_settings" -eq 0 ] || bad=1
[ "$audit_found" -eq "$audit_expected" ] && [ "$audit_missing" -eq 0 ] && [ "$audit_orphans" -eq 0 ] || bad=1
[ "$lost_audit_reported" -eq 0 ] || bad=1
if [ "$bad" -ne 0 ]; then
  echo "load-run: LOST, DOUBLED, FALSE SUCCESS OR FALSE FAILURE; worker logs in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "load-run: nothing lost, nothing doubled, no false success or failure"
