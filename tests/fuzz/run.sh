#!/usr/bin/env bash
# Runs every fuzz target of a QUORVEL_FUZZ build for a bounded time, all at
# once, each from its corpus in tests/fuzz/corpus/TARGET: what a run finds
# new goes to a temporary folder, never into the repository. A target that
# fails shows the end of its log and the input that made it fail, which
# `BUILD/tests/fuzz/quorvel-fuzz-TARGET FILE` runs again.
# usage: bash tests/fuzz/run.sh BUILD-DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
# The folder target writes, syncs and removes a folder of files at every
# run: on a tmpfs where there is one, so that the disk does not set the pace.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  folders=$(mktemp -d /dev/shm/quorvel-fuzz-XXXXXX)
else
  folders=$(mktemp -d)
fi
trap 'rm -rf "$work" "$folders"' EXIT
targets=(memory arguments folder)
pids=()
for target in "${targets[@]}"; do
  mkdir "$work/$target"
  TMPDIR=$folders "$build/tests/fuzz/quorvel-fuzz-$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/$target-" "$work/$target" "tests/fuzz/corpus/$target" > "$work/$target.log" 2>&1 &
  pids+=($!)
done
failed=""
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
    coverage=$(grep -o 'cov: [0-9]*' "$work/$target.log" | tail -n 1)
    echo "quorvel-fuzz-$target: $runs runs in $seconds s, $coverage, no fault"
  else
    failed="$failed $target"
    echo "quorvel-fuzz-$target failed:" >&2
    tail -n 40 "$work/$target.log" >&2
    for input in "$work/$target"-*; do
      [ -e "$input" ] || continue
      echo "the input that failed ($(basename "$input")):" >&2
      od -A x -t x1z "$input" | head -n 20 >&2
    done
  fi
done
if [ -n "$failed" ]; then
  echo "fuzz targets that failed:$failed" >&2
  exit 1
fi
