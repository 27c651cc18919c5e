#!/usr/bin/env bash
# Builds every fuzz target (each folder's fuzz/*_fuzz.cpp) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each for SECONDS (default 30).
#   bash scripts/fuzz.sh [build|run] [SECONDS]
# "build" only builds, "run" only runs what was built; without either it does both.
# The targets run side by side, as many at a time as there are cores, so each
# still has a core of its own for its SECONDS.
# Seeds: the files in fuzz/NAME_seeds/ beside the target, and the test data that
# fuzz/NAME.seeds names (one glob a line, relative to the test data folder).
# fuzz/NAME.max_len, when present, holds the largest input the target is fed
# (default 1 MiB), so that slow targets spend their time on inputs of real size.
# Exits non-zero when a target finds a crash, a leak or a hang.
set -euo pipefail
mode=all
case "${1:-}" in build|run) mode="$1"; shift ;; esac
seconds="${1:-30}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
testdata="${PENNARO_TESTDATA_DIR:-$root/../shared/testdata}"
jobs="$(nproc)"
shopt -s nullglob
sources=("$root"/*/fuzz/*_fuzz.cpp "$root"/*/*/fuzz/*_fuzz.cpp)
names=()
for src in "${sources[@]}"; do names+=("$(basename "$src" .cpp)"); done

if [ "$mode" != run ]; then
  # A finding's report names file and line from the line tables alone.
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DPENNARO_FUZZ=ON -DPENNARO_GUI=OFF \
    -DPENNARO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DPENNARO_TESTDATA_DIR="$testdata" >/dev/null
  # Only the fuzz targets and the libraries they link, not every library.
  cmake --build "$build" -j "$jobs" --target "${names[@]}"
fi
[ "$mode" = build ] && exit 0

fuzz_one() {  # fuzz_one SOURCE: fills the corpus and fuzzes; output goes to the target's log
  local src="$1" name dir corpus max_len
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
  ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
    -max_len="$max_len" -print_final_stats=1 "$corpus" 2>"$build/$name.log"
}

# Start the targets, at most $jobs at a time; report them in their order once all have ended.
for src in "${sources[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  name="$(basename "$src" .cpp)"
  echo "fuzzing $name for ${seconds}s"
  rm -f "$build/$name.rc"
  { rc=0; fuzz_one "$src" || rc=$?; echo "$rc" >"$build/$name.rc"; } &
done
wait
failed=0
for name in "${names[@]}"; do
  if [ "$(cat "$build/$name.rc" 2>/dev/null)" = 0 ]; then
    echo "$name: $(grep -E '^stat::number_of_executed_units' "$build/$name.log" || echo 'no stats')"
  else
    echo "$name FAILED:"; tail -50 "$build/$name.log"; failed=1
  fi
done
exit "$failed"
