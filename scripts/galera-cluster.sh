#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A private MariaDB Galera cluster for the load runs and the cluster test:
# N nodes (default 3) on loopback ports, each with a data folder of its own
# under one temporary folder, run as the invoking user (Debian's galera-4,
# /usr/lib/galera/libgalera_smm.so).
# Source this file and call
#   qz_galera_start [N]     starts the nodes; exports QZ_GALERA_DIR, QZ_GALERA_NODES,
#                           QZ_GALERA_PORTS ("p1 p2 p3"), QZ_GALERA_SERVERS
#                           ("127.0.0.1:p1,127.0.0.1:p2,..." as a profile's DBSERVER) and
#                           QZ_TEST_MYSQL_* (user qz, database qztest) like the private server
#   qz_galera_admin I [mariadb option...]   the mariadb client on node I's socket as administrator
#   qz_galera_kill I        kill -9 of node I
#   qz_galera_stop          stops every node and removes the folder (use it in an EXIT trap)
# or run it: bash scripts/galera-cluster.sh start [N] (prints the export lines), stop DIR.
# qz_galera_available tells (exit 0) whether galera-4 is installed.

qz_galera_library=/usr/lib/galera/libgalera_smm.so

qz_galera_available() {
  [ -r "$qz_galera_library" ] && command -v mariadb-install-db >/dev/null 2>&1
}

# A free loopback port of 24100-24999 that is not among the ones already taken ($*): below
# the range of the ports the system hands out for outgoing connections (the nodes' own
# connections among them), so that no such connection takes a port a node is to listen on.
qz_galera_free_port() {
  local p taken=" $* "
  for p in $(seq 24100 24999); do
    case "$taken" in *" $p "*) continue ;; esac
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

# Starts node I ($1) of the cluster in $QZ_GALERA_DIR; the first one with --wsrep-new-cluster ($2 = new).
qz_galera_start_node() {
  local i="$1" new="${2:-}" dir="$QZ_GALERA_DIR" server
  local node="$dir/node$i"
  read -r sql gcomm ist sst <"$node/ports"
  server=$(command -v mariadbd || echo /usr/sbin/mariadbd)
  local args=(--no-defaults --datadir="$node/data" --socket="$node/sock" --port="$sql"
    --bind-address=127.0.0.1 --pid-file="$node/pid" --user="$(id -un)" --log-error="$node/error.log"
    --innodb-buffer-pool-size=32M --innodb-log-file-size=16M --skip-name-resolve
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2
    --wsrep-on=ON --wsrep-provider="$qz_galera_library" --wsrep-cluster-name=qz-test
    --wsrep-cluster-address="gcomm://$(cat "$dir/gcomm")" --wsrep-node-name="node$i"
    # The data folders start as copies of one another: a joiner takes only the
    # events it missed (IST), whose end rsync marks.
    --wsrep-node-address="127.0.0.1:$gcomm" --wsrep-sst-method=rsync
    --wsrep-sst-receive-address="127.0.0.1:$sst"
    # A node that stops answering is out of the cluster after a few seconds (the
    # others' writes wait for that long), not after the default quarter minute.
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$gcomm;ist.recv_addr=127.0.0.1:$ist;evs.suspect_timeout=PT3S;evs.inactive_timeout=PT6S;evs.install_timeout=PT4S;gcache.size=64M")
  [ "$new" = new ] && args+=(--wsrep-new-cluster)
  "$server" "${args[@]}" >"$node/stdout.log" 2>&1 &
  echo $! >"$node/server.pid"
  # Stopped through its pid file; the shell does not report a node killed on purpose.
  disown $! 2>/dev/null || true
}

# Waits until node I answers on its socket and is a synced member of the cluster.
qz_galera_wait_node() {
  local i="$1" node="$QZ_GALERA_DIR/node$1" t state
  for t in $(seq 1 300); do
    state=$(mariadb --no-defaults -S "$node/sock" -u "$(id -un)" -N -B \
              -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | cut -f2)
    [ "$state" = Synced ] && return 0
    kill -0 "$(cat "$node/server.pid")" 2>/dev/null || break
    sleep 0.2
  done
  echo "galera: node $i did not join the cluster:" >&2
  tail -15 "$node/error.log" >&2 2>/dev/null
  return 1
}

qz_galera_start() {
  local nodes="${1:-3}" dir i taken="" p sql gcomm ist sst admin gaddr="" servers="" ports=""
  qz_galera_available || { echo "galera: galera-4 ($qz_galera_library) is not installed" >&2; return 1; }
  admin=$(id -un)
  dir=$(mktemp -d /tmp/qz-galera.XXXXXX)
  # Known at once, so that qz_galera_stop (an EXIT trap) stops nodes of a start that failed half-way.
  export QZ_GALERA_DIR="$dir" QZ_GALERA_NODES="$nodes"
  for i in $(seq 1 "$nodes"); do
    mkdir -p "$dir/node$i"
    sql=$(qz_galera_free_port $taken) && taken="$taken $sql" &&
    gcomm=$(qz_galera_free_port $taken) && taken="$taken $gcomm" &&
    ist=$(qz_galera_free_port $taken) && taken="$taken $ist" &&
    sst=$(qz_galera_free_port $taken) && taken="$taken $sst" \
      || { echo "galera: no free ports" >&2; qz_galera_stop; return 1; }
    echo "$sql $gcomm $ist $sst" >"$dir/node$i/ports"
    gaddr="${gaddr:+$gaddr,}127.0.0.1:$gcomm"
    servers="${servers:+$servers,}127.0.0.1:$sql"
    ports="${ports:+$ports }$sql"
  done
  echo "$gaddr" >"$dir/gcomm"
  # The first node gets the system tables and the test accounts; the others
  # take a copy of its data when they join.
  mariadb-install-db --no-defaults --datadir="$dir/node1/data" --user="$admin" \
      --auth-root-authentication-method=socket --auth-root-socket-user="$admin" --skip-test-db \
      >"$dir/install.log" 2>&1 \
    || { echo "galera: install-db failed:" >&2; tail -5 "$dir/install.log" >&2; qz_galera_stop; return 1; }
  qz_galera_start_node 1 new
  qz_galera_wait_node 1 || { qz_galera_stop; return 1; }
  qz_galera_admin 1 -e "
    CREATE DATABASE qztest CHARACTER SET utf8mb4;
    CREATE USER 'qz'@'127.0.0.1' IDENTIFIED BY 'qz-test-pw';
    CREATE USER 'qz'@'localhost' IDENTIFIED BY 'qz-test-pw';
    GRANT ALL ON *.* TO 'qz'@'127.0.0.1';
    GRANT ALL ON *.* TO 'qz'@'localhost';" 2>"$dir/client.err" \
    || { echo "galera: accounts not created:" >&2; cat "$dir/client.err" >&2; qz_galera_stop; return 1; }
  # The first node, stopped cleanly, leaves its state (grastate.dat) beside its
  # data; the others start from copies of it, so that they join at once,
  # without a state transfer.
  qz_galera_stop_node 1 || { echo "galera: node 1 did not stop" >&2; qz_galera_stop; return 1; }
  for i in $(seq 2 "$nodes"); do
    cp -a "$dir/node1/data" "$dir/node$i/data" || { qz_galera_stop; return 1; }
  done
  # Run as root, the rsync daemon of a joiner's state transfer works as
  # "nobody": it must reach the joiner's data folder and write into it.
  if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$dir" "$dir"/node*
    for i in $(seq 2 "$nodes"); do chmod 777 "$dir/node$i/data"; done
  fi
  qz_galera_start_node 1 new
  qz_galera_wait_node 1 || { qz_galera_stop; return 1; }
  for i in $(seq 2 "$nodes"); do qz_galera_start_node "$i"; done
  for i in $(seq 2 "$nodes"); do qz_galera_wait_node "$i" || { qz_galera_stop; return 1; }; done
  export QZ_GALERA_PORTS="$ports" QZ_GALERA_SERVERS="$servers" QZ_MARIADB_ADMIN="$admin"
  export QZ_TEST_MYSQL_HOST=127.0.0.1
  export QZ_TEST_MYSQL_PORT="${ports%% *}"
  export QZ_TEST_MYSQL_USER=qz
  export QZ_TEST_MYSQL_PASSWORD=qz-test-pw
  export QZ_TEST_MYSQL_DATABASE=qztest
  echo "galera: $nodes nodes on $servers (data in $dir)"
}

qz_galera_admin() {
  local i="$1"
  shift
  mariadb --no-defaults -S "$QZ_GALERA_DIR/node$i/sock" -u "${QZ_MARIADB_ADMIN:-$(id -un)}" "$@"
}

# Stops node I cleanly and waits for it (at most 30 s).
qz_galera_stop_node() {
  local node="$QZ_GALERA_DIR/node$1" pid t
  pid=$(cat "$node/server.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || return 0
  for t in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# kill -9 of node I: no shutdown, the others notice it only by its silence.
qz_galera_kill() {
  local node="$QZ_GALERA_DIR/node$1" pid
  pid=$(cat "$node/server.pid" 2>/dev/null) && kill -9 "$pid" 2>/dev/null
  pid=$(cat "$node/pid" 2>/dev/null) && kill -9 "$pid" 2>/dev/null
  return 0
}

qz_galera_stop() {
  local dir="${1:-${QZ_GALERA_DIR:-}}" pid i node
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  # Every node at once, then waited for; a node that does not end is killed.
  for node in "$dir"/node*; do
    for pid in $(cat "$node/server.pid" "$node/pid" 2>/dev/null | sort -u); do kill "$pid" 2>/dev/null; done
  done
  for node in "$dir"/node*; do
    for pid in $(cat "$node/server.pid" "$node/pid" 2>/dev/null | sort -u); do
      for i in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    done
  done
  rm -rf "$dir"
  if [ "${QZ_GALERA_DIR:-}" = "$dir" ]; then
    unset QZ_GALERA_DIR QZ_GALERA_NODES QZ_GALERA_PORTS QZ_GALERA_SERVERS
  fi
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    start) qz_galera_start "${2:-3}" >&2 && env | grep -E '^QZ_(TEST_MYSQL|GALERA|MARIADB)_' | sed 's/^/export /' ;;
    stop) qz_galera_stop "${2:-}" ;;
    *) echo "usage: $0 start [N]|stop DIR" >&2; exit 2 ;;
  esac
fi
