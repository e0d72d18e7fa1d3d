#!/usr/bin/env bash
# Runs a libFuzzer harness over its seed corpus, keeping the corpus as it is: the inputs
# it finds go to a folder of their own, kept only when something was found.
# Usage: run_fuzzer.sh FUZZER CORPUS [libFuzzer options...]
#   short run (CI):  run_fuzzer.sh build-fuzz/NAME tests/fuzz/corpus/NAME -runs=20000 -seed=1
#   long run:        run_fuzzer.sh build-fuzz/NAME tests/fuzz/corpus/NAME -max_total_time=3600
set -u
fuzzer=$1 corpus=$2
shift 2
work=$(mktemp -d)
"$fuzzer" -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work" "$corpus"
status=$?
if [ $status -ne 0 ]; then
  echo "the input that failed is kept in $work"
else
  rm -rf "$work"
fi
exit $status
