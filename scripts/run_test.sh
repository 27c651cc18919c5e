#!/usr/bin/env bash
# Checks scripts/run.sh, scripts/deps.sh and how scripts/test.sh configures
# its trees, in a scratch copy of the scripts with stand-ins for cmake, ctest,
# the program, dpkg-query, apt-get and locale on the PATH: a start configures
# only a build folder that is not configured for this checkout, builds and
# starts the program in its folder; the package check installs exactly the
# packages that are missing. Exits non-zero on the first difference.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$scratch/checkout"
bin="$scratch/bin"
mkdir -p "$root/scripts" "$bin"
cp "$here/run.sh" "$root/scripts/run.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$root/scripts/deps.sh"
log="$scratch/cmake.log"
# cmake: notes each call; a configure makes what a real one leaves behind,
# a build makes the program.
cat >"$bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$CMAKE_LOG"
if [ "$1" = "--build" ]; then
  mkdir -p "$2/app"
  printf '#!/usr/bin/env bash\necho "started in $PWD with $*"\n' >"$2/app/pennaro"
  chmod +x "$2/app/pennaro"
  exit 0
fi
while [ $# -gt 0 ]; do
  case $1 in -S) src=$2; shift ;; -B) dir=$2; shift ;; esac
  shift
done
mkdir -p "$dir"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$src" >"$dir/CMakeCache.txt"
touch "$dir/build.ninja"
STUB
chmod +x "$bin/cmake"
export CMAKE_LOG="$log" PATH="$bin:$PATH"

start() {  # start CASE: runs run.sh, expects the program's line, prints the cmake calls
  : >"$log"
  local out
  out="$(bash "$root/scripts/run.sh" /version)" || fail "$1: run.sh failed"
  [ "$out" = "started in $root/build/app with /version" ] || fail "$1: program said '$out'"
  cut -d' ' -f1 "$log" | tr '\n' ' '
}
configure_and_build="-S --build "
build_only="--build "
[ "$(start "a fresh checkout")" = "$configure_and_build" ] || fail "a fresh checkout is not configured once"
grep -q -- "-DCMAKE_CXX_COMPILER=clang++ -DPENNARO_PCH=ON" "$log" ||
  fail "a fresh checkout is not configured as the test command builds it: $(head -1 "$log")"
[ "$(start "a built tree")" = "$build_only" ] || fail "a built tree is configured again: $(cat "$log")"
grep -q -- "--target pennaro" "$log" || fail "the build is not of the program"
rm "$root/build/build.ninja"
[ "$(start "a configure that broke off")" = "$configure_and_build" ] || fail "a broken-off configure is not redone"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=/elsewhere/checkout" >"$root/build/CMakeCache.txt"
[ "$(start "a build folder of another checkout")" = "$configure_and_build" ] ||
  fail "a build folder of another checkout is taken as it is"
touch "$root/build/Makefile"
rm "$root/build/build.ninja"
[ "$(start "a tree of another generator")" = "$build_only" ] || fail "a configured Makefile tree is configured again"

# test.sh: a new build folder is built as run.sh builds it, one configured
# before keeps its compiler; a new sanitizer tree orders its tests by the
# normal tree's times, one that has run by its own.
cp "$here/test.sh" "$root/scripts/test.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$root/scripts/fuzz.sh"
rm -rf "$root/build"
# ctest: a run leaves the times of its tests where ctest keeps them.
cat >"$bin/ctest" <<'STUB'
#!/usr/bin/env bash
costs="$2/Testing/Temporary/CTestCostData.txt"
[ -f "$costs" ] || { mkdir -p "$(dirname "$costs")"; echo "$2 1 1" >"$costs"; }
echo "100% tests passed, 0 tests failed out of 1"
STUB
chmod +x "$bin/ctest"
check() {  # check CASE: runs test.sh, prints how it configured the normal tree
  : >"$log"
  TMPDIR="$scratch" bash "$root/scripts/test.sh" >"$scratch/test.out" 2>&1 ||
    fail "$1: test.sh failed: $(tail -3 "$scratch/test.out")"
  grep -- "-B $root/build " "$log" || fail "$1: test.sh did not configure build/"
}
asan_costs="$root/build-asan/Testing/Temporary/CTestCostData.txt"
configured="$(check "a fresh checkout")"
grep -q -- "-DCMAKE_CXX_COMPILER=clang++ -DPENNARO_PCH=ON" <<<"$configured" ||
  fail "test.sh builds a fresh checkout otherwise than run.sh: $configured"
[ "$(cat "$asan_costs")" = "$root/build 1 1" ] || fail "a new sanitizer tree has times '$(cat "$asan_costs")'"
echo "own 1 1" >"$asan_costs"
configured="$(check "a tree configured before")"
! grep -q -- "-DCMAKE_CXX_COMPILER" <<<"$configured" || fail "test.sh changes the compiler of a configured build/"
[ "$(cat "$asan_costs")" = "own 1 1" ] || fail "a sanitizer tree lost its own times to '$(cat "$asan_costs")'"

# deps.sh: two of its packages are missing, one of them only half removed.
cp "$here/deps.sh" "$root/scripts/deps.sh"
cat >"$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
shift 2
for p in "$@"; do
  case $p in
    cmake) echo "cmake deinstall ok config-files" ;;
    poppler-utils) echo "dpkg-query: no packages found matching $p" >&2 ;;
    *) echo "$p install ok installed" ;;
  esac
done
exit 1
STUB
printf '#!/usr/bin/env bash\necho "$*" >>"$APT_LOG"\n' >"$bin/apt-get"
printf '#!/usr/bin/env bash\n"$@"\n' >"$bin/sudo"
printf '#!/usr/bin/env bash\necho C.UTF-8; echo de_DE.utf8\n' >"$bin/locale"
chmod +x "$bin/dpkg-query" "$bin/apt-get" "$bin/sudo" "$bin/locale"
export APT_LOG="$scratch/apt.log"
bash "$root/scripts/deps.sh" >/dev/null || fail "deps.sh failed"
[ "$(cat "$APT_LOG")" = "install -y -q cmake poppler-utils" ] || fail "deps.sh installed '$(cat "$APT_LOG")'"
printf '#!/usr/bin/env bash\nshift 2\nfor p in "$@"; do echo "$p install ok installed"; done\n' >"$bin/dpkg-query"
: >"$APT_LOG"
bash "$root/scripts/deps.sh" >/dev/null || fail "deps.sh failed with all packages there"
[ ! -s "$APT_LOG" ] || fail "deps.sh installed '$(cat "$APT_LOG")' with all packages there"
echo "run.sh, test.sh and deps.sh: all cases passed"
