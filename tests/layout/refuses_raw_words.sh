#!/usr/bin/env bash
# scripts/check-layout passes on the tree and fails on a copy in which a front end reads a
# slot's raw word, counts a record's fields, or includes a room above it.
#   refuses_raw_words.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source_dir/scripts/check-layout" >/dev/null

fails_with() {  # fails_with FILE LINE WORDS: the copy with LINE appended to FILE must fail
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$source_dir/scripts" "$source_dir/src" "$work/tree/"
  printf '%s\n' "$2" >>"$work/tree/$1"
  if "$work/tree/scripts/check-layout" . >/dev/null 2>"$work/err"; then
    echo "FAIL: check-layout passed with \"$2\" in $1" >&2
    exit 1
  fi
  grep -q "$3" "$work/err" || { echo "FAIL: no \"$3\" in: $(cat "$work/err")" >&2; exit 1; }
}

fails_with src/cli/timetable.cpp 'static int dwell(const railscen::ScenarioSlot& s) { return s.byte2; }' "raw slot or cell word"
fails_with src/lsp/hover.cpp 'static int kind(const railscen::TrackCell& c) { return c.param1; }' "raw slot or cell word"
fails_with src/paper/names.cpp 'static auto name(const railscen::SourceRecord& r) { return r.fields[16].text; }' "counts a record's fields"
fails_with src/timing/run_times.cpp '#include "warnings/warnings.h"' "the road runs the other way"
echo "check-layout: passes on the tree, refuses each of 4 throwaway changes"
