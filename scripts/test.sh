#!/usr/bin/env bash
# Builds and runs every test: a normal build, then every library and test
# program (the GUI ones too, on the offscreen platform) with AddressSanitizer
# and UndefinedBehaviorSanitizer, then the fuzz targets.
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"

run() {  # run BUILD_DIR CMAKE_ARGS...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

run "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${PENNARO_SKIP_SANITIZE:-0}" != 1 ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
    run "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DPENNARO_SANITIZE=ON -DPENNARO_BENCH=OFF -DPENNARO_GUI=ON
fi

# Fuzz targets of the parsers of outside input, each for FUZZ_SECONDS under ASan.
bash "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
