#!/usr/bin/env bash
# Reading an OpenStreetMap extract: `railscen import EXTRACT --list` (two passes over the
# extract, keeping only the railway) against `osmium tags-filter EXTRACT nw/railway`, which
# reads it once and writes the railway's objects. Runs them alternately and prints the median
# time and the peak resident memory of each (from /usr/bin/time).
#
#   bench/import_bench.sh EXTRACT [BIN_DIR] [RUNS]     (default: build/bin, 11)
#
# osmium-tool is installed by scripts/install-deps. An extract is © OpenStreetMap contributors,
# ODbL 1.0.
set -euo pipefail

extract=$(realpath "${1:?give an extract: bench/import_bench.sh EXTRACT [BIN_DIR] [RUNS]}")
bin=$(cd "${2:-build/bin}" && pwd)
runs=${3:-11}
command -v osmium >/dev/null || { echo "needs osmium-tool (scripts/install-deps)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (scripts/install-deps)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One run of a command: its seconds and peak memory in KiB appended to the named files.
timed() {
  local name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/one" "$@" >/dev/null 2>&1
  read -r seconds kib <"$work/one"
  echo "$seconds" >>"$work/$name.seconds"
  echo "$kib" >>"$work/$name.kib"
}

for _ in $(seq "$runs"); do
  timed railscen "$bin/railscen" import "$extract" --list
  rm -f "$work/railway.osm.pbf"
  timed osmium osmium tags-filter --overwrite -o "$work/railway.osm.pbf" "$extract" nw/railway
done

printf '%s (%s bytes), %s runs each\n' "$(basename "$extract")" "$(stat -c %s "$extract")" "$runs"
for name in railscen osmium; do
  printf '%-9s median %6.2f s, peak memory %7d KiB\n' "$name" "$(median <"$work/$name.seconds")" \
    "$(median <"$work/$name.kib")"
done
