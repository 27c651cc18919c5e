#!/usr/bin/env bash
# Builds the program and starts it in its program folder (the folder of the
# built program), so that its data folder "daten/" is made there.
# A build folder that is configured for this checkout is only built: its
# build tool runs cmake again by itself when a CMakeLists.txt has changed, so
# a start on a built tree waits for nothing but the program. A new build
# folder is built as the test command builds and checks it: by clang with
# precompiled headers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
bash "$root/scripts/deps.sh"
configured() {
  grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt" 2>/dev/null &&
    { [ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ]; }
}
if ! configured; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPENNARO_PCH=ON -DPENNARO_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target pennaro
cd "$build/app"
exec ./pennaro "$@"
