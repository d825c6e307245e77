#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cluster test of the suite (CTest test galera_cluster): a private 3-node
# Galera cluster (scripts/galera-cluster.sh), the suite's cluster cases
# (GaleraCluster.*) on it, then a small load run on it with node 2 killed
# (kill -9) mid-run, counted with the mariadb client (scripts/load-run.sh).
#
#   bash scripts/galera-test.sh BUILD_DIR [WORKERS [PERSONS]]
#
# Skips (exit 77) with a plain message when galera-4 is not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:?BUILD_DIR}"
workers="${2:-6}"
persons="${3:-40}"
source "$root/scripts/galera-cluster.sh"
if ! qz_galera_available; then
  echo "galera-test: galera-4 is not installed (apt-get install galera-4); the cluster test is skipped."
  exit 77
fi
trap 'qz_galera_stop' EXIT
trap 'exit 130' INT TERM HUP
qz_galera_start 3 || exit 1
QZ_TEST_GALERA_SERVERS="$QZ_GALERA_SERVERS" "$build/tests/database/test_database" \
  --gtest_filter='GaleraCluster.*' || exit 1
BUILD_DIR="$build" bash "$root/scripts/load-run.sh" --galera --kill "$workers" "$persons"
