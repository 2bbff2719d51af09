#!/usr/bin/env bash
# tools/run-fuzz.sh BUILD SECONDS
# Runs every fuzz target of a fuzz build (PT_FUZZ=ON) for SECONDS each,
# starting from its seed corpus tests/fuzz/corpus/<name>. New inputs go to
# BUILD/corpus/<name>, a crashing input to BUILD/crashes/, each log to
# BUILD/fuzz_<name>.log. Ends with 1 when any target failed.
set -uo pipefail
build=$1
seconds=$2
seeds="$(cd "$(dirname "$0")/.." && pwd)/tests/fuzz/corpus"
status=0
mkdir -p "$build/crashes"
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  mkdir -p "$build/corpus/$name"
  log="$build/fuzz_$name.log"
  if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$name-" "$build/corpus/$name" "$seeds/$name" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    tail -n 40 "$log"
  fi
  done_line=$(grep -a 'DONE' "$log" | tail -n 1)
  runs=$(grep -a 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  printf '%-14s %-6s %10s runs  cov %s\n' "$name" "$result" "${runs:-?}" "${cov:-?}"
done
exit $status
