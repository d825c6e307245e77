#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A private MariaDB server for the tests: loopback only, a temporary data directory,
# a free port.  Source this file and call qz_mariadb_start / qz_mariadb_stop, or run
#   bash scripts/mariadb-server.sh start    (prints the export lines to use)
#   bash scripts/mariadb-server.sh stop DIR
# The server's settings reach the tests through QZ_TEST_MYSQL_* variables.

qz_mariadb_free_port() {
  local p
  for p in $(seq 33061 33199); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

qz_mariadb_start() {
  local dir port i admin
  # The server runs as the user who starts it, and that user is its administrator:
  # mariadb-install-db gives root and the installing OS user a unix_socket account,
  # so a normal user's tests reach it as themselves (never as "root").
  admin=$(id -un)
  dir=$(mktemp -d /tmp/qz-mariadb.XXXXXX)
  # Known at once, so that qz_mariadb_stop (an EXIT trap) can stop a server that
  # failed half-way through starting.
  export QZ_MARIADB_DIR="$dir"
  port=$(qz_mariadb_free_port) || { echo "mariadb: no free port" >&2; qz_mariadb_stop "$dir"; return 1; }
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$admin" \
      --auth-root-authentication-method=socket --auth-root-socket-user="$admin" --skip-test-db >"$dir/install.log" 2>&1 \
    || { echo "mariadb: install-db failed:" >&2; tail -5 "$dir/install.log" >&2; qz_mariadb_stop "$dir"; return 1; }
  # mariadbd lies in /usr/sbin, which is not on a normal user's PATH.
  local server
  server=$(command -v mariadbd || echo /usr/sbin/mariadbd)
  "$server" --no-defaults --datadir="$dir/data" --socket="$dir/sock" --port="$port" \
      --bind-address=127.0.0.1 --pid-file="$dir/pid" --user="$admin" \
      --log-error="$dir/error.log" --innodb-buffer-pool-size=64M \
      --skip-name-resolve >/dev/null 2>&1 &
  echo $! >"$dir/server.pid"
  for i in $(seq 1 100); do
    [ -S "$dir/sock" ] && mariadb --no-defaults -S "$dir/sock" -u "$admin" -e 'SELECT 1' >/dev/null 2>&1 && break
    kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
    sleep 0.2
  done
  mariadb --no-defaults -S "$dir/sock" -u "$admin" -e "
    CREATE DATABASE qztest CHARACTER SET utf8mb4;
    CREATE USER 'qz'@'127.0.0.1' IDENTIFIED BY 'qz-test-pw';
    CREATE USER 'qz'@'localhost' IDENTIFIED BY 'qz-test-pw';
    GRANT ALL ON *.* TO 'qz'@'127.0.0.1';
    GRANT ALL ON *.* TO 'qz'@'localhost';" 2>"$dir/client.err" \
    || { echo "mariadb: server did not start as user $admin:" >&2; cat "$dir/client.err" >&2
         tail -5 "$dir/error.log" >&2 2>/dev/null; qz_mariadb_stop "$dir"; return 1; }
  export QZ_MARIADB_ADMIN="$admin"
  export QZ_TEST_MYSQL_HOST=127.0.0.1
  export QZ_TEST_MYSQL_PORT="$port"
  export QZ_TEST_MYSQL_USER=qz
  export QZ_TEST_MYSQL_PASSWORD=qz-test-pw
  export QZ_TEST_MYSQL_DATABASE=qztest
  echo "mariadb: private server on 127.0.0.1:$port (data in $dir)"
}

# The mariadb client on the private server's socket as its administrator:
#   qz_mariadb_admin [OPTION...] [DATABASE] -e "STATEMENT"
qz_mariadb_admin() {
  mariadb --no-defaults -S "$QZ_MARIADB_DIR/sock" -u "${QZ_MARIADB_ADMIN:-$(id -un)}" "$@"
}

qz_mariadb_stop() {
  local dir="${1:-${QZ_MARIADB_DIR:-}}" i pid
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  # The process started here (server.pid), or the one a server wrote itself (pid).
  for pid in $(cat "$dir/server.pid" "$dir/pid" 2>/dev/null | sort -u); do
    kill "$pid" 2>/dev/null || continue
    for i in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$dir"
  [ "${QZ_MARIADB_DIR:-}" = "$dir" ] && unset QZ_MARIADB_DIR QZ_MARIADB_ADMIN
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    start) qz_mariadb_start >&2 && env | grep -E '^QZ_(TEST_MYSQL|MARIADB)_' | sed 's/^/export /' ;;
    stop) qz_mariadb_stop "${2:-}" ;;
    *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
  esac
fi
