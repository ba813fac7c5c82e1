#!/usr/bin/env bash
# demo_pg_bench: times `hrdb demo` on PostgreSQL against a COPY restore of the same rows.
#   bench/demo_pg_bench.sh CONNINFO [--employees N] [--rounds R] [--hrdb PATH]
# CONNINFO is a libpq string of a server the benchmark may create databases on (its own
# databases demo_bench_PID_*, dropped at the end). An untimed first round writes the
# demonstration company of N employees (10,000) and dumps it with pg_dump (schema, COPY data,
# then keys and indexes, as a restore builds them); then each of R rounds (3) times, one after
# the other, the whole `hrdb demo` process into a new database and `psql -1` restoring the dump
# into another. The last line gives the medians and the median of the rounds' ratios (goal: at
# most 2):
#   demo_pg_bench: employees=N punches=P demo_ms=A restore_ms=B ratio=R
set -euo pipefail
cd "$(dirname "$0")/.."
CONNINFO=${1:?usage: demo_pg_bench.sh CONNINFO [--employees N] [--rounds R] [--hrdb PATH]}
shift
EMPLOYEES=10000 ROUNDS=3 HRDB=${HR_BUILD_DIR:-build}/database/hrdb
while [ $# -gt 0 ]; do
  case "$1" in
    --employees) EMPLOYEES=$2; shift 2 ;;
    --rounds) ROUNDS=$2; shift 2 ;;
    --hrdb) HRDB=$2; shift 2 ;;
    *) echo "usage: demo_pg_bench.sh CONNINFO [--employees N] [--rounds R] [--hrdb PATH]" >&2; exit 2 ;;
  esac
done
PREFIX=demo_bench_$$
WORK=$(mktemp -d)
DATA_DIR=$WORK/data # the demonstration's report folders go here, not into the user's data folder
cleanup() {
  # Only this run's databases: a regular expression, since LIKE's "_" matches any letter.
  for db in $(psql "$CONNINFO dbname=postgres" -Atc "SELECT datname FROM pg_database WHERE datname ~ '^${PREFIX}_'"); do
    psql "$CONNINFO dbname=postgres" -qc "DROP DATABASE $db" >/dev/null
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
fresh() { psql "$CONNINFO dbname=postgres" -qc "CREATE DATABASE $1" >/dev/null; }
ms() { date +%s%N | cut -c1-13; }
# Writes the demonstration into the database $1, made beforehand (outside the timing, as the
# restore's is).
demo() {
  HR_DATA_DIR=$DATA_DIR HR_ADMIN_PASSWORD=bench-$$-admin HR_DEMO_PASSWORD=bench-$$-operators \
    "$HRDB" demo "$CONNINFO dbname=$1" --employees "$EMPLOYEES" --date 2024-07-20 >"$WORK/hrdb.log" 2>&1 \
    || { cat "$WORK/hrdb.log" >&2; exit 1; }
}

fresh "${PREFIX}_source"
demo "${PREFIX}_source"
pg_dump "$CONNINFO dbname=${PREFIX}_source" >"$WORK/dump.sql"
PUNCHES=$(psql "$CONNINFO dbname=${PREFIX}_source" -Atc "SELECT COUNT(*) FROM Attendance")
DEMO_MS=() RESTORE_MS=() RATIOS=()
for r in $(seq 1 "$ROUNDS"); do
  fresh "${PREFIX}_d$r"
  t=$(ms); demo "${PREFIX}_d$r"; d=$(( $(ms) - t ))
  fresh "${PREFIX}_r$r"
  t=$(ms); psql -q -v ON_ERROR_STOP=1 -1 "$CONNINFO dbname=${PREFIX}_r$r" -f "$WORK/dump.sql" >/dev/null; c=$(( $(ms) - t ))
  echo "round $r: demo ${d} ms, restore ${c} ms"
  DEMO_MS+=("$d") RESTORE_MS+=("$c") RATIOS+=("$(awk -v a="$d" -v b="$c" 'BEGIN { printf "%.3f", a / b }')")
  psql "$CONNINFO dbname=postgres" -qc "DROP DATABASE ${PREFIX}_d$r" -c "DROP DATABASE ${PREFIX}_r$r" >/dev/null
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf 'demo_pg_bench: employees=%s punches=%s demo_ms=%.0f restore_ms=%.0f ratio=%.2f\n' "$EMPLOYEES" "$PUNCHES" \
  "$(median "${DEMO_MS[@]}")" "$(median "${RESTORE_MS[@]}")" "$(median "${RATIOS[@]}")"
