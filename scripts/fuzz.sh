#!/usr/bin/env bash
# Builds every fuzz target (each folder's fuzz/*_fuzz.cpp) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each for SECONDS (default 30).
# Seeds: the files in fuzz/NAME_seeds/ beside the target, and the test data that
# fuzz/NAME.seeds names (one glob a line, relative to the test data folder).
# fuzz/NAME.max_len, when present, holds the largest input the target is fed
# (default 1 MiB), so that slow targets spend their time on inputs of real size.
# Exits non-zero when a target finds a crash, a leak or a hang.
set -euo pipefail
seconds="${1:-30}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
testdata="${PENNARO_TESTDATA_DIR:-$root/../shared/testdata}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DPENNARO_FUZZ=ON -DPENNARO_GUI=OFF \
  -DPENNARO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENNARO_TESTDATA_DIR="$testdata" >/dev/null
cmake --build "$build" -j "$(nproc)"
shopt -s nullglob
for src in "$root"/*/fuzz/*_fuzz.cpp "$root"/*/*/fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"
  dir="$(dirname "$src")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$dir/${name}_seeds" ] && cp -f "$dir/${name}_seeds"/* "$corpus"/ 2>/dev/null || true
  if [ -f "$dir/$name.seeds" ] && [ -d "$testdata" ]; then
    while IFS= read -r pattern; do
      [ -n "$pattern" ] || continue
      for f in "$testdata"/$pattern; do cp -f "$f" "$corpus/seed-$(echo "$f" | md5sum | cut -c1-12)"; done
    done < "$dir/$name.seeds"
  fi
  max_len=1048576
  [ -f "$dir/$name.max_len" ] && max_len="$(cat "$dir/$name.max_len")"
  echo "fuzzing $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
    -max_len="$max_len" -print_final_stats=1 "$corpus" 2>"$build/$name.log" || { tail -50 "$build/$name.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
done
