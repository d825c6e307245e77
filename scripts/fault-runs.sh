#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Load runs under the faults of one database server: many qz-demo-load
# workstations save persons on the private MariaDB (scripts/mariadb-server.sh)
# while, once a share of the persons is stored, the server
#
#   none      runs on (the run to compare with)
#   restart   is stopped cleanly and started again on the same data and port
#   kill9     is killed (kill -9) and started again (crash recovery)
#   freeze    stops answering for FREEZE_SECONDS (kill -STOP, kill -CONT)
#   diskfull  finds its data folder full for DISKFULL_SECONDS: the data lies
#             on a small tmpfs mounted here (root only), which a file fills
#
# and then counts with the mariadb client (scripts/load-count.sh, as
# load-run.sh does) what the workers reported against what is stored:
# persons expected / stored / doubled, saves reported failed but stored
# (false failure), saves reported stored but missing (false success), saves
# reported "möglicherweise gespeichert" (and how many of them are stored), and
# audit lines expected / found / reported.  One table line per fault.
# A benchmark run, not a test; the suite keeps small versions (tests/demo).
#
#     bash scripts/fault-runs.sh [FAULT...]       # default: none restart kill9 freeze diskfull
#
# WORKERS (default 64) workstations save COUNT (default 50) persons each; the
# fault comes when FAULT_PERCENT (default 30) of the persons are stored.
# BUILD_DIR chooses the build tree (default build/).  The workers' outputs and
# the server's error log stay in the folder named at the end.  Everything
# started here (workers, servers, the tmpfs) is stopped or unmounted on every
# way out.  Exit 0 when no fault lost, doubled or falsely reported a save,
# 1 otherwise, 2 when a run could not be set up.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
workers="${WORKERS:-64}"
count="${COUNT:-50}"
fault_percent="${FAULT_PERCENT:-30}"
freeze_seconds="${FREEZE_SECONDS:-40}"
diskfull_seconds="${DISKFULL_SECONDS:-15}"
worker_timeout="${WORKER_TIMEOUT:-900}"
worker_exe="$build/demo/qz-demo-load"
[ -x "$worker_exe" ] || { echo "fault-runs: $worker_exe is missing; build first (bash scripts/build.sh)" >&2; exit 2; }
faults=("$@")
[ ${#faults[@]} -gt 0 ] || faults=(none restart kill9 freeze diskfull)
for fault in "${faults[@]}"; do
  case "$fault" in
    none|restart|kill9|freeze) ;;
    diskfull) [ "$(id -u)" -eq 0 ] || { echo "fault-runs: diskfull mounts a tmpfs and needs root" >&2; exit 2; } ;;
    *) echo "usage: $0 [none|restart|kill9|freeze|diskfull]..." >&2; exit 2 ;;
  esac
done

source "$root/scripts/mariadb-server.sh"
source "$root/scripts/load-count.sh"

logs=$(mktemp -d /tmp/qz-faults.XXXXXX)
worker_pids=()
run_logs="$logs"
sleeper=""
frozen_pid=""
filler=""
mnt=""

# Every way out: the workers, a frozen server woken and stopped, the filler
# file, the tmpfs.
cleanup() {
  local pid
  [ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null
  sleeper=""
  for pid in "${worker_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${worker_pids[@]}"; do wait "$pid" 2>/dev/null; done
  worker_pids=()
  if [ -n "$frozen_pid" ]; then kill -CONT "$frozen_pid" 2>/dev/null; frozen_pid=""; fi
  # The disk freed first: a server shutting down writes.
  [ -n "$filler" ] && rm -f "$filler"
  filler=""
  if [ -n "${QZ_MARIADB_DIR:-}" ] && [ -d "$QZ_MARIADB_DIR" ]; then
    cp "$QZ_MARIADB_DIR/error.log" "$run_logs/server-error.log" 2>/dev/null
    qz_mariadb_stop
  fi
  if [ -n "$mnt" ]; then
    umount "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null
    rmdir "$mnt" 2>/dev/null
    mnt=""
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

server_pid() { cat "$QZ_MARIADB_DIR/server.pid"; }
# A sleep that a signal cuts short (bash runs its traps only between commands,
# but during a wait).
pause() { sleep "$1" & sleeper=$!; wait "$sleeper"; sleeper=""; }
sql() { qz_mariadb_admin -N -B qzload -e "$1"; }

server_ready() {
  local i
  for i in $(seq 1 300); do
    qz_mariadb_admin -e 'SELECT 1' >/dev/null 2>&1 && return 0
    kill -0 "$(server_pid)" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# The server again on the same data folder and port, as it was started.
server_again() {
  local args
  mapfile -t args <"$QZ_MARIADB_DIR/server.args"
  rm -f "$QZ_MARIADB_DIR/sock"
  "${args[@]}" >/dev/null 2>&1 &
  echo $! >"$QZ_MARIADB_DIR/server.pid"
  server_ready
}

# Ends the server with SIGNAL and waits until it is gone.
server_end() {
  local pid i
  pid=$(server_pid)
  kill "-$1" "$pid" 2>/dev/null
  for i in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid" 2>/dev/null
}

apply_fault() {
  local pid
  case "$1" in
    none) ;;
    restart) server_end TERM; server_again || echo "fault-runs: server did not come back" >&2 ;;
    kill9) server_end KILL; server_again || echo "fault-runs: server did not come back" >&2 ;;
    freeze)
      pid=$(server_pid)
      frozen_pid=$pid
      kill -STOP "$pid"
      pause "$freeze_seconds"
      kill -CONT "$pid"
      frozen_pid="" ;;
    diskfull)
      filler="$mnt/filler"
      dd if=/dev/zero of="$filler" bs=1M status=none 2>/dev/null
      df -h "$mnt" | tail -1 >"$run_logs/disk-full.txt"
      pause "$diskfull_seconds"
      rm -f "$filler"
      filler="" ;;
  esac
}

table=()
bad=0
for fault in "${faults[@]}"; do
  run_logs="$logs/$fault"
  mkdir -p "$run_logs"
  parent=/tmp
  if [ "$fault" = diskfull ]; then
    mnt=$(mktemp -d /tmp/qz-faults-tmpfs.XXXXXX)
    # A fresh data folder takes about 130 MB (the redo log 96 MB); the rest is
    # what the run may fill before the filler takes it.
    mount -t tmpfs -o size="${DISKFULL_SIZE:-200m}" qz-faults "$mnt" || { echo "fault-runs: tmpfs not mounted" >&2; exit 2; }
    parent=$mnt
  fi
  QZ_MARIADB_PARENT=$parent qz_mariadb_start >"$run_logs/server-start.log" 2>&1 \
    || { cat "$run_logs/server-start.log" >&2; exit 2; }
  qz_mariadb_admin -e "CREATE DATABASE qzload CHARACTER SET utf8mb4" || exit 2
  profile="$run_logs/load.uli"
  cat >"$profile" <<EOF
[USERLOGIN]
DBTYPE=MYSQL
DBSERVER=$QZ_TEST_MYSQL_HOST
DBPORT=$QZ_TEST_MYSQL_PORT
DBDATABASE=qzload
USER=$QZ_TEST_MYSQL_USER
PASSWORD=$QZ_TEST_MYSQL_PASSWORD
EOF
  "$worker_exe" --profile "$profile" --worker 1 --count 0 >"$run_logs/setup.out" 2>"$run_logs/setup.err" \
    || { echo "fault-runs: setup failed:" >&2; cat "$run_logs/setup.err" >&2; exit 2; }

  echo "fault-runs: $fault: $workers workers x $count persons on MariaDB $QZ_TEST_MYSQL_HOST:$QZ_TEST_MYSQL_PORT" >&2
  start=$(date +%s.%N)
  worker_pids=()
  for w in $(seq 1 "$workers"); do
    "$worker_exe" --profile "$profile" --worker "$w" --count "$count" >"$run_logs/w$w.out" 2>"$run_logs/w$w.err" &
    worker_pids+=($!)
  done
  # The fault once the share of persons is stored (or the workers are done).
  threshold=$((workers * count * fault_percent / 100))
  fault_at=""
  while :; do
    stored=$(sql "SELECT COUNT(*) FROM PER_Personen WHERE PER_Name LIKE 'W%-%'" 2>/dev/null || echo 0)
    if [ "${stored:-0}" -ge "$threshold" ]; then
      fault_at=$(awk "BEGIN {printf \"%.1f\", $(date +%s.%N) - $start}")
      echo "fault-runs: $fault at ${fault_at} s, $stored persons stored" >&2
      apply_fault "$fault"
      break
    fi
    running=0
    for pid in "${worker_pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=1 && break; done
    [ "$running" -eq 1 ] || break
    sleep 0.1
  done
  # The workers end on their own; one still running after WORKER_TIMEOUT is hung.
  deadline=$(( $(date +%s) + worker_timeout ))
  hung=0
  for pid in "${worker_pids[@]}"; do
    while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do pause 0.5; done
    if kill -0 "$pid" 2>/dev/null; then kill "$pid"; hung=$((hung + 1)); fi
    wait "$pid" 2>/dev/null
  done
  worker_pids=()
  end=$(date +%s.%N)
  seconds=$(awk "BEGIN {printf \"%.1f\", $end - $start}")

  qz_load_count "$run_logs" "$workers" "$count"
  false_successes=$((false_inserts + claimed_twice + false_updates))
  failed_total=$((failed_inserts + failed_updates))
  unknown_total=$((unknown_inserts + unknown_updates))
  table+=("$(printf '%-9s %5s %13s %7s %10s %8s %8s %13s %17s %11s %6s %s' "$fault" "${fault_at:--}" \
    "$expected/$found_persons/$extra_rows" "$found_updated" "$failed_total/$false_failures" "$false_successes" \
    "$hung" "$unknown_total/$unknown_stored" "$audit_expected/$audit_found/$audit_reported" \
    "$audit_missing/$audit_orphans" "$seconds" "$error_entries")")
  [ "$found_persons" -eq "$found_rows" ] && [ "$false_successes" -eq 0 ] && [ "$false_failures" -eq 0 ] \
    && [ "$audit_missing" -eq 0 ] && [ "$audit_orphans" -eq 0 ] && [ "$doubled_audit_keys" -eq 0 ] \
    && [ "$hung" -eq 0 ] || { bad=1; echo "fault-runs: $fault: LOST, DOUBLED OR FALSELY REPORTED" >&2; }

  cleanup
done

echo
echo "$workers workstations x $count persons, fault at $fault_percent % of the persons stored (at s)"
printf '%-9s %5s %13s %7s %10s %8s %8s %13s %17s %11s %6s %s\n' fault "at s" "pers exp/st/2x" "updated" \
  "fail/stor" "falseok" "hung" "maybe/stored" "audit exp/fnd/rep" "audit -/+" "secs" "logerr"
printf '%s\n' "${table[@]}"
echo
echo "pers exp/st/2x: persons expected / stored / stored twice; updated: rows carrying the update;"
echo "fail/stor: saves reported failed / of them stored all the same (false failure); falseok: saves"
echo "reported stored whose write is missing (false success); hung: workers stopped after ${worker_timeout} s;"
echo "maybe/stored: saves reported \"möglicherweise gespeichert\" / of them stored; audit exp/fnd/rep:"
echo "audit lines the stored writes call for / stored / reported written by the saves; audit -/+: stored"
echo "writes without their line / lines without their write.  Logs: $logs"
exit "$bad"
