#!/usr/bin/env bash
# The worst rolling-stock files of each kind, up to the reader's 1 MiB, given to every command
# that reads one, on the stored scenario: wall time and peak resident memory of each run (from
# /usr/bin/time), the median and largest of RUNS runs, against the bound of 2 s and 100 MB.
#
#   bench/hostile_stock_bench.sh [BIN_DIR] [RUNS]     (default: build/bin, 3)
#
# Prints one row per file and command; exits 1 when a run passes the bound.
set -euo pipefail

bin=$(cd "${1:-build/bin}" && pwd)
runs=${2:-3}
examples=$(cd "$(dirname "$0")/../examples" && pwd)
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (scripts/install-deps)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin/railscen" sources . >/dev/null
line="VELARO-CUSTRA _linea.txt"
train="VELARO-CUSTRA _R 40817-.txt"
base="$examples/regional-emu.yaml"
limit=$((1024 * 1024 - 64))

# Grows a file with lines from a generator until it nearly reaches the reader's limit.
fill() {  # FILE COMMAND...
    local file=$1
    shift
    "$@" | head -c "$limit" >"$file.tail" || true  # the generator ends on a broken pipe
    cat "$base" "$file.tail" >"$file"
    truncate -s "<$((1024 * 1024))" "$file"
    rm "$file.tail"
}

# Keys the reader passes over, up to the limit.
fill ignored.yaml awk 'BEGIN { for (i = 0; ; i++) print "ignored_" i ": 0" }'
# One vehicle's list of numbers: many nodes for few bytes.
{ cat "$base"; printf '  - [1'; head -c $((limit - 2000)) /dev/zero | tr '\0' '\n' |
    awk '{ printf ",1" }'; printf ']\n'; } | head -c $((1024 * 1024)) >flat.yaml || true
# Aliases nested ten deep, each ten of the one below.
{ cat "$base"; echo '  - &a0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]'
  for level in 1 2 3 4 5 6 7 8 9; do
      below="*a$((level - 1))"
      echo "  - &a$level [$below, $below, $below, $below, $below, $below, $below, $below, $below, $below]"
  done; } >aliases.yaml
# The longest tractive-effort table the reader takes, and one pair past it.
table() {  # PAIRS
    sed '/tractive_effort:/,$d' "$base"
    echo "    tractive_effort:"
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "      - [%.3f, %d]\n", i * 160 / n, 300000 - i * 200 }'
}
table 1000 >table-1000.yaml
table 1001 >table-1001.yaml
# The slowest trains the ranges allow: heavy, braking gently, at the lowest top speed; one that
# just overcomes the resistance (it crawls), one that runs the whole line.
slow_train() {  # NEWTONS
    sed -e 's/^    mass: .*/    mass: 2000/' -e 's/^    speed_limit: .*/    speed_limit: 50/' \
        -e 's/^    a_braking: .*/    a_braking: -0.05/' -e '/tractive_effort:/,$d' "$base"
    printf '    tractive_effort:\n      - [0, %s]\n      - [25, %s]\n      - [50, %s]\n' "$1" "$1" "$1"
}
slow_train 35000 >crawling.yaml
slow_train 600000 >heavy.yaml

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
largest() { sort -n | tail -1; }

status=0
printf '%-16s %-10s %6s %9s %9s %9s %9s\n' file command bytes "s median" "s max" "MB median" "MB max"
for stock in ignored flat aliases table-1000 table-1001 crawling heavy; do
    for command in check timetable run documents render; do
        args=("$line" "$train" --rolling-stock "$stock.yaml")
        case $command in
            documents) args+=(-o docs) && mkdir -p docs ;;
            render) args+=(-o sheet.svg) ;;
        esac
        : >times
        for _ in $(seq "$runs"); do
            /usr/bin/time -f '%e %M' -o one "$bin/railscen" "$command" "${args[@]}" \
                >/dev/null 2>&1 || true
            grep -E '^[0-9.]+ [0-9]+$' one >>times
        done
        t_med=$(awk '{print $1}' times | median)
        t_max=$(awk '{print $1}' times | largest)
        m_med=$(awk '{print $2 / 1024}' times | median)
        m_max=$(awk '{print $2 / 1024}' times | largest)
        printf '%-16s %-10s %6s %9s %9s %9.1f %9.1f\n' "$stock" "$command" \
            "$(stat -c %s "$stock.yaml")" "$t_med" "$t_max" "$m_med" "$m_max"
        if awk -v t="$t_max" -v m="$m_max" 'BEGIN { exit !(t > 2 || m > 100) }'; then status=1; fi
    done
done
exit $status
