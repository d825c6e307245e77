#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hostile runs of the command-line tools, for the people who change the file
# writers or the container format (not part of the test command; minutes).
#
#   bash scripts/robustness-runs.sh BUILD_DIR [RUNS]
#
# 1. qz-crypt with damaged profiles, hostile names and values, random methods,
#    and on pipes and devices in place of the profile;
# 2. kill -9 of qz-crypt set and hoai-fee --generate at random moments;
# 3. the generator with pipes, devices, huge and empty inputs.
# It prints, per part, the runs, crashes (a signal), hangs (10 s without an
# end) and losses (a file changed by a run that failed, a key lost by one
# that succeeded, or a torn file after a kill).  Exit 1 if any was found.
set -uo pipefail
build=${1:?BUILD_DIR}; runs=${2:-2000}
crypt="$build/cli/qz-crypt"; fee="$build/cli/hoai-fee"
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/qz-robust.XXXXXX); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"   # a key file of the run, created on first use
bad=0

report() { echo "$1: $2 runs, $3 crashes, $4 hangs, $5 losses"; [ $(( $3 + $4 + $5 )) -eq 0 ] || bad=1; }
run() { timeout 10 "$@"; }   # 124: hang, 128+n: signal n

# ---- 1. qz-crypt
good="$work/good.uli"
{ echo "[USERLOGIN]"; for k in $(seq 1 20); do echo "KEY$k=value $k"; done; } | "$crypt" write "$good"
"$crypt" show "$good" > "$work/good.txt"
names=("USER" $'X\nMASTERULI' $'X\r\nY' "KEY=WITH" "[K]" "K]" "" " " "KEY1" "ä€" "A;B" "#c")
values=("v" "" "-" $'line\nbreak' "%APPDATA%" "$(head -c 3000 /dev/zero | tr '\0' x)" "\\'\"" "=[]")
crashes=0 hangs=0 losses=0
for i in $(seq 1 "$runs"); do
  f="$work/p$((i % 7)).uli"
  cp "$good" "$f"
  size=$(stat -c %s "$f")
  kind=$((RANDOM % 8))
  case $kind in
    0) ;;                                                     # intact
    1) printf "\\x$(printf %02x $((RANDOM % 256)))" | dd of="$f" bs=1 seek=$((10 + RANDOM % (size - 10))) conv=notrunc 2>/dev/null ;;
    2) truncate -s $((RANDOM % size)) "$f" ;;
    3) head -c $((RANDOM % 300)) /dev/urandom > "$f" ;;
    4) { printf 'QZCRYPT\0\x0%d\0' $((RANDOM % 5)); head -c $((RANDOM % 200)) /dev/urandom; } > "$f" ;;
    5) printf "\\x$(printf %02x $((RANDOM % 256)))" | dd of="$f" bs=1 seek=$((size - 1 - RANDOM % 4)) conv=notrunc 2>/dev/null ;;
    6) echo "plain text [USERLOGIN]" > "$f" ;;
    7) : > "$f" ;;
  esac
  # A container (magic word at the start) made from the good profile holds its
  # 20 keys; one made of random bytes holds nothing a write could keep.
  container=0; head -c 7 "$f" | grep -qE '^(QZ|JV|QV)CRYPT$' && container=1
  before=$(md5sum < "$f")
  name=${names[RANDOM % ${#names[@]}]}; value=${values[RANDOM % ${#values[@]}]}
  case $((RANDOM % 5)) in
    0) run "$crypt" show "$f" > /dev/null 2>&1 ;;
    1) run "$crypt" get "$f" USERLOGIN "$name" > /dev/null 2>&1 ;;
    2|3) run "$crypt" set "$f" USERLOGIN "$name" "$value" < /dev/null > /dev/null 2>&1 ;;
    4) run "$crypt" set "$f" "$name" K "$value" --method $((RANDOM % 2 * 2 + 1)) < /dev/null > /dev/null 2>&1 ;;
  esac
  code=$?
  [ $code -eq 124 ] && hangs=$((hangs + 1))
  [ $code -gt 128 ] && crashes=$((crashes + 1))
  after=$(md5sum < "$f")
  if [ $code -ne 0 ] && [ "$before" != "$after" ]; then losses=$((losses + 1)); echo "changed on failure: run $i"; fi
  if [ $code -eq 0 ] && [ "$before" != "$after" ] && [ $container -eq 1 ]; then
    if [ $kind -eq 4 ]; then
      losses=$((losses + 1)); echo "random container rewritten: run $i"
    else
      # A write on a container of the good profile kept every other key of it.
      "$crypt" show "$f" 2>/dev/null | tr -d '\r' > "$work/after.txt"
      while IFS= read -r line; do
        case $line in KEY*=*) k=${line%%=*}; [ "$k" = "$name" ] && continue
          grep -qxF "$line" "$work/after.txt" || { losses=$((losses + 1)); echo "lost $k: run $i"; break; } ;; esac
      done < <(tr -d '\r' < "$work/good.txt")
    fi
  fi
done
report "qz-crypt hostile runs" "$runs" $crashes $hangs $losses

# ---- 1b. qz-crypt on pipes and devices: refused at once, never replaced.
# A device is only read (show, get); writes go to a pipe and a link to it.
crashes=0 hangs=0 losses=0 n=0
mkfifo "$work/pipe.uli"; ln -s "$work/pipe.uli" "$work/pipelink.uli"; ln -s /dev/zero "$work/zero.uli"
for args in "show $work/pipe.uli" "show $work/zero.uli" "get $work/zero.uli USERLOGIN USER" \
            "get $work/pipe.uli USERLOGIN USER" "set $work/pipe.uli USERLOGIN USER x" \
            "set $work/pipelink.uli USERLOGIN USER x" "write $work/pipe.uli"; do
  # shellcheck disable=SC2086
  run "$crypt" $args < /dev/null > /dev/null 2>&1; code=$?; n=$((n + 1))
  [ $code -eq 124 ] && hangs=$((hangs + 1))
  [ $code -gt 128 ] && crashes=$((crashes + 1))
  [ -p "$work/pipe.uli" ] || { losses=$((losses + 1)); echo "pipe replaced: $args"; rm -f "$work/pipe.uli"; mkfifo "$work/pipe.uli"; }
done
rm -f "$work/pipe.uli" "$work/pipelink.uli" "$work/zero.uli"
report "qz-crypt on pipes and devices" $n $crashes $hangs $losses

# ---- 2. kill -9 during writes
big="$work/big.uli"
{ echo "[USERLOGIN]"; for k in $(seq 1 20000); do echo "KEY$k=a rather long value number $k"; done; } | "$crypt" write "$big"
"$crypt" show "$big" | tr -d '\r' > "$work/big.txt"
kills=$((runs / 10)); crashes=0 hangs=0 losses=0
for i in $(seq 1 "$kills"); do
  "$crypt" set "$big" USERLOGIN NEW "value $i" < /dev/null > /dev/null 2>&1 &
  # A run takes about a quarter of a second (read, decrypt, encrypt, write): kill anywhere in it.
  pid=$!; sleep "0.$(printf %03d $((RANDOM % 300)))"; kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
  if ! "$crypt" show "$big" | tr -d '\r' | grep -v '^NEW=' > "$work/now.txt"; then
    losses=$((losses + 1)); echo "torn profile after kill $i"
  elif ! cmp -s "$work/now.txt" "$work/big.txt"; then losses=$((losses + 1)); echo "keys lost after kill $i"; fi
done
gen="$work/gen"; mkdir -p "$gen"; cp "$src"/data/fee-tables/HOT*.csv "$gen/"
"$fee" --generate "$gen" > /dev/null; cp "$gen/HOT.pas" "$work/HOT.good"
for i in $(seq 1 "$kills"); do
  "$fee" --generate "$gen" > /dev/null 2>&1 &
  pid=$!; sleep "0.00$((RANDOM % 10))"; kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
  cmp -s "$gen/HOT.pas" "$work/HOT.good" || { losses=$((losses + 1)); echo "torn HOT.pas after kill $i"; }
done
leftovers=$(find "$work" "$gen" -maxdepth 1 -type f | grep -v -E '\.(uli|txt|pas|csv|good|err)$' | wc -l)
report "kill -9 during writes" $((2 * kills)) $crashes $hangs $losses
echo "temporary files left by killed writers: $leftovers"

# ---- 3. generator inputs
crashes=0 hangs=0 losses=0 n=0
for kind in fifo zero urandom dir empty huge utf16 binary; do
  rm -rf "$gen/HOT054.csv"
  case $kind in
    fifo) mkfifo "$gen/HOT054.csv" ;;
    zero) ln -s /dev/zero "$gen/HOT054.csv" ;;
    urandom) ln -s /dev/urandom "$gen/HOT054.csv" ;;
    dir) mkdir "$gen/HOT054.csv" ;;
    empty) : > "$gen/HOT054.csv" ;;
    huge) head -c 11000000 /dev/zero | tr '\0' '\n' > "$gen/HOT054.csv" ;;
    utf16) iconv -f latin1 -t utf-16le "$src/data/fee-tables/HOT054.csv" > "$gen/HOT054.csv" ;;
    binary) head -c 5000 /dev/urandom > "$gen/HOT054.csv" ;;
  esac
  cp "$work/HOT.good" "$gen/HOT.pas"
  run "$fee" --generate "$gen" > /dev/null 2> "$work/gen.err"; code=$?; n=$((n + 1))
  [ $code -eq 124 ] && hangs=$((hangs + 1))
  [ $code -gt 128 ] && crashes=$((crashes + 1))
  if [ $code -ne 0 ] && ! cmp -s "$gen/HOT.pas" "$work/HOT.good"; then losses=$((losses + 1)); fi
  echo "  $kind: exit $code $(head -c 160 "$work/gen.err" | tr '\n' ' ')"
done
rm -rf "$gen/HOT054.csv"; cp "$src/data/fee-tables/HOT054.csv" "$gen/"
report "generator inputs" $n $crashes $hangs $losses
exit $bad
