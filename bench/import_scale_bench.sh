#!/usr/bin/env bash
# Whether reading an OpenStreetMap extract costs in proportion to its size: on extracts made up
# by bench/generate_extract.py (NODES nodes, about 1 % of them railway) and on any real extract
# given by its path, runs alternately `railscen import EXTRACT --list`, on a made-up extract the
# full `railscen import EXTRACT --from A --to B -o DIR` of a 40 km line of its first railway
# line, and `osmium tags-filter EXTRACT nw/railway`. Prints for each the median wall time with
# its range, the median CPU time (user + system), seconds per million nodes and the median peak
# resident memory (from /usr/bin/time), then railscen's time and memory against osmium's.
#
#   bench/import_scale_bench.sh [BIN_DIR] [RUNS] [NODES|EXTRACT ...]
#       (default: build/bin, 3, 1000000 3000000 10000000)
#
# Run it alone on the machine, e.g. `nice -n 10 bench/import_scale_bench.sh build/bin 3
# 1000000 3000000 10000000 ../shared/osm/liechtenstein.osm.pbf`. The made-up extracts go to a
# temporary folder and are removed at the end; with EXTRACT_DIR set they are kept there and
# reused by a later run (10 million nodes take about 50 MB and a minute or two to write).
# Needs python3, osmium-tool and /usr/bin/time (scripts/install-deps). A real extract is
# © OpenStreetMap contributors, ODbL 1.0.
set -euo pipefail

bin=$(cd "${1:-build/bin}" && pwd)
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
items=("$@")
[ ${#items[@]} -gt 0 ] || items=(1000000 3000000 10000000)
here=$(cd "$(dirname "$0")" && pwd)
command -v osmium >/dev/null || { echo "needs osmium-tool (scripts/install-deps)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "needs python3" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (scripts/install-deps)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/import_scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
store=${EXTRACT_DIR:-$work}
mkdir -p "$store"
IFS=$'\t' read -r from to < <(python3 "$here/generate_extract.py" --route)

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
lowest() { sort -g | head -n 1; }
highest() { sort -g | tail -n 1; }

# One run of a command: its wall seconds, CPU seconds and peak memory in KiB appended to the
# named files. A failing command stops the benchmark with its messages.
timed() {
  local name=$1 start end
  shift
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f "%U %S %M" -o "$work/one" "$@" >/dev/null 2>"$work/err"; then
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  read -r user sys kib <"$work/one"
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f\n", b - a}' >>"$work/$name.seconds"
  awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f\n", u + s}' >>"$work/$name.cpu"
  echo "$kib" >>"$work/$name.kib"
}

printf '%-26s %10s %11s  %-15s %22s %7s %9s %16s\n' extract nodes bytes command \
  "wall s: median (range)" "CPU s" "s per M" "peak MiB (range)" >"$work/table"
for item in "${items[@]}"; do
  if [ -f "$item" ]; then
    extract=$(realpath "$item")
    made=no
  else
    extract="$store/made-$item.osm.pbf"
    made=yes
    if [ ! -s "$extract" ]; then
      python3 "$here/generate_extract.py" "$item" "$extract" 2>"$work/made"
      printf '%s: %s\n' "$(basename "$extract")" "$(cat "$work/made")"
    fi
  fi
  nodes=$(osmium fileinfo -e -g data.count.nodes "$extract")
  bytes=$(stat -c %s "$extract")
  rm -f "$work"/*.seconds "$work"/*.cpu "$work"/*.kib
  names=(list)
  if [ $made = yes ]; then names+=(import); fi
  names+=(osmium)
  for _ in $(seq "$runs"); do
    timed list "$bin/railscen" import "$extract" --list
    if [ $made = yes ]; then
      timed import "$bin/railscen" import "$extract" --from "$from" --to "$to" -o "$work/draft" \
        --force
    fi
    rm -f "$work/railway.osm.pbf"
    timed osmium osmium tags-filter --overwrite -o "$work/railway.osm.pbf" "$extract" nw/railway
  done
  for name in "${names[@]}"; do
    case $name in
      list) label="railscen --list" ;;
      import) label="railscen import" ;;
      *) label="osmium" ;;
    esac
    wall=$(median <"$work/$name.seconds")
    printf '%-26s %10d %11d  %-15s %8.2f (%5.2f-%5.2f) %7.2f %9.2f %6.1f (%.1f-%.1f)\n' \
      "$(basename "$extract")" "$nodes" "$bytes" "$label" "$wall" \
      "$(lowest <"$work/$name.seconds")" "$(highest <"$work/$name.seconds")" \
      "$(median <"$work/$name.cpu")" "$(awk -v w="$wall" -v n="$nodes" 'BEGIN {print w / n * 1e6}')" \
      "$(awk -v k="$(median <"$work/$name.kib")" 'BEGIN {print k / 1024}')" \
      "$(awk -v k="$(lowest <"$work/$name.kib")" 'BEGIN {print k / 1024}')" \
      "$(awk -v k="$(highest <"$work/$name.kib")" 'BEGIN {print k / 1024}')" >>"$work/table"
  done
  for name in "${names[@]}"; do
    if [ "$name" = osmium ]; then continue; fi
    awk -v n="$name" -v x="$(basename "$extract")" \
      -v t="$(median <"$work/$name.seconds")" -v to="$(median <"$work/osmium.seconds")" \
      -v m="$(median <"$work/$name.kib")" -v mo="$(median <"$work/osmium.kib")" \
      'BEGIN {printf "%s: railscen %s / osmium: time %.2f, memory %.2f\n", x, n, t / to, m / mo}' \
      >>"$work/ratios"
  done
  if [ $made = yes ] && [ -z "${EXTRACT_DIR:-}" ]; then rm -f "$extract"; fi
done

printf '%s runs each, alternating; line drafted from "%s" to "%s"\n' "$runs" "$from" "$to"
cat "$work/table"
cat "$work/ratios"
