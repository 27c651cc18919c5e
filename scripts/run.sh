#!/usr/bin/env bash
# Builds the program and starts it in its program folder (the folder of the
# built program), so that its data folder "daten/" is made there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DPENNARO_BENCH=OFF >/dev/null
cmake --build "$root/build" --target pennaro
cd "$root/build/app"
exec ./pennaro "$@"
