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

# A CA, a server certificate for 127.0.0.1 signed by it, and a second CA, in DIR.
qz_mariadb_make_tls() {
  local d="$1"
  command -v openssl >/dev/null || return 1
  mkdir -p "$d" && chmod 700 "$d" || return 1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=qz test CA" \
      -keyout "$d/ca-key.pem" -out "$d/ca.pem" &&
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=qz other CA" \
      -keyout "$d/other-ca-key.pem" -out "$d/other-ca.pem" &&
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
      -keyout "$d/server-key.pem" -out "$d/server.csr" &&
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > "$d/server.ext" &&
  openssl x509 -req -in "$d/server.csr" -CA "$d/ca.pem" -CAkey "$d/ca-key.pem" -CAcreateserial \
      -days 2 -extfile "$d/server.ext" -out "$d/server-cert.pem"
}

qz_mariadb_start() {
  local dir port i admin
  # The server runs as the user who starts it, and that user is its administrator:
  # mariadb-install-db gives root and the installing OS user a unix_socket account,
  # so a normal user's tests reach it as themselves (never as "root").
  admin=$(id -un)
  # QZ_MARIADB_PARENT puts the data elsewhere (a small file system, to fill it).
  dir=$(mktemp -d "${QZ_MARIADB_PARENT:-/tmp}/qz-mariadb.XXXXXX")
  # Known at once, so that qz_mariadb_stop (an EXIT trap) can stop a server that
  # failed half-way through starting.
  export QZ_MARIADB_DIR="$dir"
  port=$(qz_mariadb_free_port) || { echo "mariadb: no free port" >&2; qz_mariadb_stop "$dir"; return 1; }
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$admin" \
      --auth-root-authentication-method=socket --auth-root-socket-user="$admin" --skip-test-db >"$dir/install.log" 2>&1 \
    || { echo "mariadb: install-db failed:" >&2; tail -5 "$dir/install.log" >&2; qz_mariadb_stop "$dir"; return 1; }
  # TLS with a certificate of a CA made here (openssl); a second CA signs nothing, for the
  # check that a server whose certificate another CA signed is refused.
  local tls=()
  if qz_mariadb_make_tls "$dir/tls" 2>"$dir/tls.log"; then
    tls=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem")
  fi
  # mariadbd lies in /usr/sbin, which is not on a normal user's PATH.
  local server
  server=$(command -v mariadbd || echo /usr/sbin/mariadbd)
  # The command line is kept (server.args, one argument a line), so that a
  # fault run can start the server again on the same data and port.
  printf '%s\n' "$server" --no-defaults --datadir="$dir/data" --socket="$dir/sock" --port="$port" \
      --bind-address=127.0.0.1 --pid-file="$dir/pid" --user="$admin" \
      --log-error="$dir/error.log" --innodb-buffer-pool-size=64M \
      --skip-name-resolve "${tls[@]}" ${QZ_MARIADB_SERVER_ARGS:-} >"$dir/server.args"
  local args
  mapfile -t args <"$dir/server.args"
  "${args[@]}" >/dev/null 2>&1 &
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
  if [ ${#tls[@]} -gt 0 ]; then
    # A user the server lets in over TLS only, as a server with require_secure_transport does everyone.
    mariadb --no-defaults -S "$dir/sock" -u "$admin" -e "
      CREATE USER 'qz_tls'@'127.0.0.1' IDENTIFIED BY 'qz-test-pw' REQUIRE SSL;
      GRANT ALL ON qztest.* TO 'qz_tls'@'127.0.0.1';" \
      && export QZ_TEST_MYSQL_TLS_USER=qz_tls QZ_TEST_MYSQL_TLS_CA="$dir/tls/ca.pem" \
                QZ_TEST_MYSQL_TLS_OTHER_CA="$dir/tls/other-ca.pem"
  fi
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
  if [ "${QZ_MARIADB_DIR:-}" = "$dir" ]; then
    unset QZ_MARIADB_DIR QZ_MARIADB_ADMIN QZ_TEST_MYSQL_TLS_USER QZ_TEST_MYSQL_TLS_CA QZ_TEST_MYSQL_TLS_OTHER_CA
  fi
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-}" in
    start) qz_mariadb_start >&2 && env | grep -E '^QZ_(TEST_MYSQL|MARIADB)_' | sed 's/^/export /' ;;
    stop) qz_mariadb_stop "${2:-}" ;;
    *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
  esac
fi
