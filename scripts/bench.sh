#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every benchmark and prints each target with its verdict ("ok" or "MISSED"):
#   1. the Google Benchmark executables of build/bench/ (our code and its baseline
#      in one run, medians of 5 repetitions; QZ_BENCH_REPETITIONS=n for others),
#      the database one on SQLite and on a private MariaDB server started here;
#   2. whole commands timed from outside, RUNS times each (default 7) in turn with
#      their yardstick, after one warm-up: qz-db against the sqlite3 and mariadb
#      clients, one hoai-fee lookup against a plain C++ program reading the same
#      CSV, and qz-demo's peak memory against a bare window of plain widgets.
# Needs a build with the benchmarks (bash scripts/build.sh; BUILD_DIR=... for
# another place; PART=commands for the second part only).  The clients and GNU time (Debian: sqlite3, mariadb-client, time)
# are installed here when missing and the script runs as root.  Not part of the
# tests: the figures depend on the machine and its load.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
runs="${RUNS:-7}"

missing=()
command -v sqlite3 >/dev/null || missing+=(sqlite3)
command -v mariadb >/dev/null || missing+=(mariadb-client)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "bench: missing ${missing[*]} (apt-get install ${missing[*]})" >&2
    exit 1
  fi
fi
for exe in app/bench_app app/bench_app_window honorar/bench_honorar_window controls/bench_controls records/bench_records \
           database/bench_database Sys/bench_sys demo/bench_demo_window demo/bench_demo_bare_window cli/bench_cli_bare_qt_read \
           cli/bench_cli_fee_lookup cli/bench_cli_bare_qt_core; do
  [ -x "$build/bench/$exe" ] || { echo "bench: $build/bench/$exe not built (bash scripts/build.sh)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/qz-bench.XXXXXX)
source "$root/scripts/mariadb-server.sh"
cleanup() { qz_mariadb_stop || true; rm -rf "$work"; }
trap cleanup EXIT
qz_mariadb_start
export XDG_STATE_HOME="$work/state" QT_QPA_PLATFORM=offscreen
verdicts="$work/verdicts"
: >"$verdicts"

echo "== Google Benchmark executables"
executables="app/bench_app app/bench_app_window honorar/bench_honorar_window demo/bench_demo_window controls/bench_controls records/bench_records database/bench_database Sys/bench_sys"
[ "${PART:-all}" = commands ] && executables=
for exe in $executables; do
  echo "-- $exe"
  "$build/bench/$exe" | tee "$work/out" | sed -n '/^summary/,$p'
  grep -E ' (ok|MISSED)$' "$work/out" | grep -v '^targets:' | sed "s|^|$exe: |" >>"$verdicts" || true
done

# median / lowest / highest of the numbers on standard input
stats() { sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%s %s %s\n", m, v[1], v[NR]}'; }

# compare LABEL FIELD TARGET PREPARE A B: runs PREPARE (untimed), then A, then
# PREPARE and B, RUNS times after a warm-up; FIELD 1 is wall seconds (the shell's
# clock), 2 is peak memory (KiB, as GNU time reports it).  A and B are shell command lines.
compare() {
  local label=$1 field=$2 target=$3 prepare=$4 a=$5 b=$6 i
  : >"$work/a"; : >"$work/b"
  for i in $(seq 0 "$runs"); do
    for side in a b; do
      local cmd=$a; [ "$side" = b ] && cmd=$b
      sh -c "$prepare"
      local status=0 start=$EPOCHREALTIME
      /usr/bin/time -f "%M" -o "$work/t" sh -c "exec $cmd" >/dev/null 2>"$work/$side.err" || status=$?
      local end=$EPOCHREALTIME
      # 124: ended by timeout, as the window programs are meant to be
      if [ "$status" != 0 ] && [ "$status" != 124 ]; then cat "$work/$side.err" >&2; return 1; fi
      if [ "$i" != 0 ]; then
        if [ "$field" = 1 ]; then awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'; else tail -1 "$work/t"; fi >>"$work/$side"
      fi
    done
  done
  read -r am al ah < <(stats <"$work/a")
  read -r bm bl bh < <(stats <"$work/b")
  local unit=s; [ "$field" = 2 ] && unit=KiB
  awk -v l="$label" -v am="$am" -v al="$al" -v ah="$ah" -v bm="$bm" -v bl="$bl" -v bh="$bh" -v t="$target" -v u="$unit" \
    'BEGIN { r = am / bm; printf "  %-44s %s %s [%s..%s] vs %s %s [%s..%s]: ratio %.2f (target <= %.2f) %s\n",
             l, am, u, al, ah, bm, u, bl, bh, r, t, (r <= t ? "ok" : "MISSED") }' | tee -a "$work/cmd"
}

# peak_vs_size LABEL PREPARE A FLOOR FILE: A's peak memory against twice FILE's
# size plus FLOOR's peak (the same program without the data), medians of RUNS
# runs in turn after a warm-up, each after PREPARE.
peak_vs_size() {
  local label=$1 prepare=$2 a=$3 floor=$4 file=$5 i side cmd
  : >"$work/a"; : >"$work/b"
  for i in $(seq 0 "$runs"); do
    for side in a b; do
      cmd=$a; [ "$side" = b ] && cmd=$floor
      sh -c "$prepare"
      /usr/bin/time -f "%M" -o "$work/t" sh -c "exec $cmd" >/dev/null 2>"$work/$side.err" || { cat "$work/$side.err" >&2; return 1; }
      if [ "$i" != 0 ]; then tail -1 "$work/t" >>"$work/$side"; fi
    done
  done
  read -r am al ah < <(stats <"$work/a")
  read -r bm bl bh < <(stats <"$work/b")
  awk -v l="$label" -v am="$am" -v al="$al" -v ah="$ah" -v bm="$bm" -v bl="$bl" -v bh="$bh" -v s="$(( $(stat -c %s "$file") / 1024 ))" \
    'BEGIN { m = 2 * s + bm; printf "  %-44s %s KiB [%s..%s] vs 2 x %s KiB + %s KiB [%s..%s]: ratio %.2f (target <= 1.00) %s\n",
             l, am, al, ah, s, bm, bl, bh, am / m, (am <= m ? "ok" : "MISSED") }' | tee -a "$work/cmd"
}

echo
echo "== whole commands (median [lowest..highest] of $runs runs)"
: >"$work/cmd"
db="$work/rows.sqlite"
sqlite3 "$db" "CREATE TABLE t (ID INTEGER NOT NULL, NAME VARCHAR(60), AMOUNT DOUBLE, PRIMARY KEY (ID));
  WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 500000)
  INSERT INTO t SELECT i, 'Name ' || i || ' ''x''', i * 1.25 FROM c;
  CREATE TABLE s AS SELECT * FROM t WHERE ID <= 10000;"
printf '[USERLOGIN]\nDBTYPE=SQLITE\nDBDATABASE=%s\nDBDATABASEFILE=%s\n' "$db" "$db" >"$work/sqlite.uli"
qzdb="$build/cli/qz-db"
compare "qz-db sql, 10k rows, SQLite vs sqlite3" 1 2.0 true \
  "$qzdb --profile $work/sqlite.uli sql 'SELECT ID,NAME,AMOUNT FROM s'" \
  "sqlite3 -separator ';' -header $db 'SELECT ID,NAME,AMOUNT FROM s'"
compare "qz-db sql, 500k rows, peak memory vs sqlite3" 2 2.0 true \
  "$qzdb --profile $work/sqlite.uli sql 'SELECT ID,NAME,AMOUNT FROM t'" \
  "sqlite3 -separator ';' -header $db 'SELECT ID,NAME,AMOUNT FROM t'"
# The floor under the line above: the same rows through Qt SQL alone (Qt Core,
# ICU and Qt's plugin loader are mapped before the first row is read).
compare "qz-db sql, 500k rows, peak memory vs bare Qt SQL" 2 1.2 true \
  "$qzdb --profile $work/sqlite.uli sql 'SELECT ID,NAME,AMOUNT FROM t'" \
  "$build/bench/cli/bench_cli_bare_qt_read $db 'SELECT ID,NAME,AMOUNT FROM t'"

# 10 000 INSERTs from one file into an empty table, one transaction for both.
seq 1 10000 | awk -v q="'" '{printf "INSERT INTO u (ID,NAME,AMOUNT) VALUES (%d,%sName %d %s%sx%s%s%s,%s);\n", $1, q, $1, q, q, q, q, q, $1 * 1.25}' >"$work/inserts.sql"
{ echo "BEGIN;"; cat "$work/inserts.sql"; echo "COMMIT;"; } >"$work/inserts-tx.sql"
empty="$work/empty.sqlite"
sqlite3 "$empty" "CREATE TABLE u (ID INTEGER NOT NULL, NAME VARCHAR(60), AMOUNT DOUBLE, PRIMARY KEY (ID));"
printf '[USERLOGIN]\nDBTYPE=SQLITE\nDBDATABASE=%s\nDBDATABASEFILE=%s\n' "$work/run.sqlite" "$work/run.sqlite" >"$work/run.uli"
compare "qz-db run, 10k INSERTs, SQLite vs sqlite3" 1 2.0 "cp $empty $work/run.sqlite" \
  "$qzdb --profile $work/run.uli run $work/inserts.sql" \
  "sqlite3 $work/run.sqlite < $work/inserts-tx.sql"
[ "$(sqlite3 "$work/run.sqlite" 'SELECT COUNT(*) FROM u')" = 10000 ] || echo "  (the last run did not insert 10000 rows)"

# 400 000 INSERTs (about 28 MiB), the same file for both; the client runs it in
# one transaction as qz-db does.  qz-db's peak memory: at most twice the
# script above its own floor (the same run on an empty script).
seq 1 400000 | awk -v q="'" '{printf "INSERT INTO u (ID,NAME,AMOUNT) VALUES (%d,%sName %d %s%sx%s%s%s,%s);\n", $1, q, $1, q, q, q, q, q, $1 * 1.25}' >"$work/inserts-400k.sql"
{ echo "BEGIN;"; cat "$work/inserts-400k.sql"; echo "COMMIT;"; } >"$work/inserts-400k-tx.sql"
: >"$work/no-statements.sql"
compare "qz-db run, 400k INSERTs, SQLite vs sqlite3" 1 1.5 "cp $empty $work/run.sqlite" \
  "$qzdb --profile $work/run.uli run $work/inserts-400k.sql" \
  "sqlite3 $work/run.sqlite < $work/inserts-400k-tx.sql"
[ "$(sqlite3 "$work/run.sqlite" 'SELECT COUNT(*) FROM u')" = 400000 ] || echo "  (the last run did not insert 400000 rows)"
peak_vs_size "qz-db run, 400k INSERTs, peak vs 2x script + floor" "cp $empty $work/run.sqlite" \
  "$qzdb --profile $work/run.uli run $work/inserts-400k.sql" \
  "$qzdb --profile $work/run.uli run $work/no-statements.sql" "$work/inserts-400k.sql"

# One fee lookup is a few milliseconds, less than starting GNU time and a shell
# around it: each timed run is 20 lookups in a row, so the start of the
# wrapper does not hide the program's own start.  The yardstick reads the CSV
# file the table was built from and interpolates the same column (zone 3's
# "von" is column 5 of a HOAI 2021 table).
fee="$build/cli/hoai-fee" plain="$build/bench/cli/bench_cli_fee_lookup" tables="$root/data/fee-tables"
twenty() { echo "sh -c 'for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do $1; done'"; }
compare "hoai-fee 034 1 27782.5 vs plain C++ lookup" 1 2.0 true \
  "$(twenty "$fee 034 1 27782.5")" "$(twenty "$plain $tables/HOT034.csv 1 27782.5")"
compare "hoai-fee --hoai 2021 35 3 vs plain C++ lookup" 1 2.0 true \
  "$(twenty "$fee --hoai 2021 35 3 123456,78")" "$(twenty "$plain $tables/hoai2021/HOAI2021_35.csv 5 123456,78")"
# The floor under the two lines above: a program on Qt Core that prints one line
# (the dynamic loader binds Qt Core, ICU, GLib and the rest before main).
compare "hoai-fee 034 1 27782.5 vs bare Qt Core program" 1 1.15 true \
  "$(twenty "$fee 034 1 27782.5")" "$(twenty "$build/bench/cli/bench_cli_bare_qt_core 2370")"

my="mariadb -h $QZ_TEST_MYSQL_HOST -P $QZ_TEST_MYSQL_PORT -u $QZ_TEST_MYSQL_USER -p$QZ_TEST_MYSQL_PASSWORD $QZ_TEST_MYSQL_DATABASE"
$my -e "SET SESSION max_recursive_iterations = 1000000; DROP TABLE IF EXISTS s; CREATE TABLE s (ID INTEGER NOT NULL, NAME VARCHAR(60), AMOUNT DOUBLE, PRIMARY KEY (ID)) ENGINE=InnoDB;
  INSERT INTO s WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 10000)
  SELECT i, CONCAT('Name ', i, ' ''x'''), i * 1.25 FROM c;
  DROP TABLE IF EXISTS m; CREATE TABLE m (ID INTEGER NOT NULL, NAME VARCHAR(60), AMOUNT DOUBLE, PRIMARY KEY (ID)) ENGINE=InnoDB;
  INSERT INTO m WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000)
  SELECT i, CONCAT('Name ', i, ' ''x'''), i * 1.25 FROM c;"
printf '[USERLOGIN]\nDBTYPE=MYSQL\nDBSERVER=%s\nDBPORT=%s\nDBDATABASE=%s\nUSER=%s\nPASSWORD=%s\n' "$QZ_TEST_MYSQL_HOST" \
  "$QZ_TEST_MYSQL_PORT" "$QZ_TEST_MYSQL_DATABASE" "$QZ_TEST_MYSQL_USER" "$QZ_TEST_MYSQL_PASSWORD" >"$work/mysql.uli"
# The yardstick streams too (--quick: each row written as it comes, none held).
for table in s m; do
  rows=10k; [ "$table" = m ] && rows=1M
  compare "qz-db sql, $rows rows, MariaDB vs mariadb --batch --quick" 1 1.3 true \
    "$qzdb --profile $work/mysql.uli sql 'SELECT ID,NAME,AMOUNT FROM $table'" \
    "$my --batch --quick -e 'SELECT ID,NAME,AMOUNT FROM $table'"
  compare "qz-db sql, $rows rows, MariaDB, peak memory vs mariadb --batch --quick" 2 1.5 true \
    "$qzdb --profile $work/mysql.uli sql 'SELECT ID,NAME,AMOUNT FROM $table'" \
    "$my --batch --quick -e 'SELECT ID,NAME,AMOUNT FROM $table'"
done
# Flat: a hundred times the rows in (almost) the same peak memory.
compare "qz-db sql, MariaDB, peak memory of 1M rows vs of 10k rows" 2 1.1 true \
  "$qzdb --profile $work/mysql.uli sql 'SELECT ID,NAME,AMOUNT FROM m'" \
  "$qzdb --profile $work/mysql.uli sql 'SELECT ID,NAME,AMOUNT FROM s'"

# qz-demo on a profile and database of its own, ended after its first paint.
home="$work/home"
mkdir -p "$home"
demo_env="HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share"
compare "qz-demo peak memory vs bare window" 2 1.3 true \
  "env $demo_env timeout -s TERM 1.5 $build/demo/qz-demo" \
  "env $demo_env timeout -s TERM 1.5 $build/bench/demo/bench_demo_bare_window" || true
cat "$work/cmd" >>"$verdicts"

echo
echo "== all targets"
cat "$verdicts"
echo "targets: $(grep -c ' ok$' "$verdicts") met, $(grep -c ' MISSED$' "$verdicts") MISSED"
