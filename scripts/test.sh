#!/usr/bin/env bash
# Builds and runs every test: a normal build, then every library and test
# program (the GUI ones too, on the offscreen platform) with AddressSanitizer
# and UndefinedBehaviorSanitizer, then the fuzz targets.
# Prints how long each stage took as it ends, and all of them at the end.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
echo "test.sh: $jobs cores"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
# lld links the large test programs in about half of gold's time, and gold in
# half of the default linker's.
link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)

stages=()      # "stage <name>: <time>" of each stage that ended
results=()     # ctest's closing line of each tree
summary() {
  local line
  echo
  for line in "${stages[@]}" "${results[@]}"; do echo "$line"; done
}
trap summary EXIT

# The CPU seconds of this shell's ended children, user and system: on a shared
# machine they bend less than the wall time does.
tick="$(getconf CLK_TCK)"
cpu() {
  local f
  read -r -a f </proc/$$/stat
  echo "$((f[15] / tick)) $((f[16] / tick))"
}

stage() {  # stage NAME COMMAND...: runs the command and notes how long it took
  local name="$1" start=$SECONDS rc=0 took user0 sys0 user sys
  shift
  echo "=== stage $name"
  read -r user0 sys0 < <(cpu)
  "$@" || rc=$?
  took=$((SECONDS - start))
  read -r user sys < <(cpu)
  stages+=("stage $name: $((took / 60))m$((took % 60))s, cpu $((user - user0))s user $((sys - sys0))s sys$([ "$rc" = 0 ] || echo " (failed)")")
  echo "${stages[-1]}"
  return "$rc"
}

build() {  # build BUILD_DIR CMAKE_ARGS...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "${link[@]}" "$@" >/dev/null && cmake --build "$dir" -j "$jobs"
}

# A test spends about a third of its time waiting (on a child, a server, a
# time-out), so half as many tests again as there are cores keep them busy.
test_jobs=$((jobs + jobs / 2))
tests() {  # tests BUILD_DIR LABEL
  local log="$1/ctest.log" rc=0
  ctest --test-dir "$1" -j "$test_jobs" --output-on-failure --timeout 300 2>&1 | tee "$log" || rc=$?
  results+=("$2: $(grep -E 'tests passed|tests failed' "$log" | tail -1)")
  return "$rc"
}

stage deps bash "$root/scripts/deps.sh"
# clang with precompiled headers builds the trees in about a third of GCC's
# time, so a new build/ is built so, as scripts/run.sh builds the program; a
# build/ configured before keeps its compiler.
# On CI (a fresh clone that nobody debugs) the normal tree goes without debug
# information: the same -O2 code builds about a fifth faster. A developer's
# build/ keeps it.
normal=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ -f "$root/build/CMakeCache.txt" ] || normal+=(-DCMAKE_CXX_COMPILER=clang++ -DPENNARO_PCH=ON)
[ "${CI:-}" = true ] && normal+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
stage build build "$root/build" "${normal[@]}"
stage tests tests "$root/build" "tests"
if [ "${PENNARO_SKIP_SANITIZE:-0}" != 1 ]; then
  # The sanitizers' reports name file and line from the line tables alone,
  # which build faster than whole debug information.
  stage asan-build build "$root/build-asan" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DPENNARO_SANITIZE=ON -DPENNARO_BENCH=OFF -DPENNARO_GUI=ON \
    -DPENNARO_PCH=ON
  # ctest starts the tests that took longest in its last run first, so that no
  # long one runs alone at the end; a new sanitizer tree takes the normal
  # tree's times, in which the same tests are the long ones.
  costs=Testing/Temporary/CTestCostData.txt
  if [ ! -f "$root/build-asan/$costs" ] && [ -f "$root/build/$costs" ]; then
    mkdir -p "$(dirname "$root/build-asan/$costs")" && cp "$root/build/$costs" "$root/build-asan/$costs"
  fi
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
    stage asan-tests tests "$root/build-asan" "asan tests"
fi

# Fuzz targets of the parsers of outside input, each for FUZZ_SECONDS under ASan.
stage fuzz-build bash "$root/scripts/fuzz.sh" build
stage fuzz-runs bash "$root/scripts/fuzz.sh" run "${FUZZ_SECONDS:-30}"
