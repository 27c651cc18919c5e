#!/usr/bin/env bash
# Cancels the PIN of an update many times in a row on the real program under a
# window manager (Xvfb + openbox through ../shared/tools/screen.sh) and counts
# the tries after which the main window did not get the focus back or the PIN
# window did not stand centred over the "Onlinebanking" window. Run by hand
# (CI has no X server); the program must be built (build/app/pennaro).
#   scripts/pin_focus_road.sh [TRIES] [WIDTHxHEIGHT ...]   default: 30 800x600 1280x800
# At each size the road is taken TRIES times from the account overview ("Alle
# aktualisieren") and TRIES times from the transaction view ("Aktualisieren"):
# the update asks for the PIN of the one account, Escape cancels it, and then
#   - the active window must be the main window ("Pennaro - [...]"),
#   - Alt+P must open the "Pennaro" menu,
#   - the PIN window must have stood centred over the job window (within 2 px).
# The account points at the loopback address and no PIN is ever typed, so
# nothing leaves the machine. Screenshots of failures and of each size's first
# try go to $OUT (default /tmp/pennaro-pin-focus). SCREEN_STATE keeps this run
# apart from other screen sessions (default /tmp/pennaro-screen-pin-focus).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
screen_sh=${SCREEN_SH:-"$root/../shared/tools/screen.sh"}
tries=${1:-30}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(800x600 1280x800)
export SCREEN_STATE=${SCREEN_STATE:-/tmp/pennaro-screen-pin-focus}
out=${OUT:-/tmp/pennaro-pin-focus}
mkdir -p "$out"
[ -x "$screen_sh" ] || [ -f "$screen_sh" ] || { echo "no $screen_sh"; exit 2; }

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# Waits up to $2 seconds (default 10) until the command succeeds.
wait_for() {
  local cmd=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do eval "$cmd" >/dev/null 2>&1 && return 0; sleep 0.05; done
  return 1
}
active_name() { xdotool getwindowname "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null; }
main_window() { visible '^Pennaro - \['; }
# A visible override-redirect window of the program: an open menu.
menu_open() {
  local w
  for w in $(xdotool search --onlyvisible --classname pennaro 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
centre() {  # prints "cx cy" of window $1
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}
shot() { bash "$screen_sh" shot "$out/$1.png" >/dev/null 2>&1; }
# Brings the main window back as Alt+Tab would, for the next try.
recover() { xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1 || xdotool key alt+Tab; sleep 0.3; }

# One account on the loopback address, made through "Neues Konto"; its
# synchronisation is declined.
make_account() {
  xdotool key alt+k n
  wait_for '[ -n "$(visible "^Neues Konto$")" ]' || return 1
  sleep 0.3
  xdotool type --delay 20 "10010010"
  xdotool key Tab
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 10 "https://127.0.0.1:9/"
  xdotool key Tab
  xdotool type --delay 20 "1234567890"
  xdotool key Tab Return
  wait_for '[ -n "$(visible "^Hinweis$")" ]' || return 1
  sleep 0.3
  xdotool key Escape
  wait_for '[ -z "$(visible "^Hinweis$")" ]'
}

total_fail=0
report=()
for size in "${sizes[@]}"; do
  bash "$screen_sh" stop >/dev/null 2>&1 || true
  line=$(cd "$root" && bash "$screen_sh" start "$size") || { echo "screen start failed: $line"; exit 2; }
  export DISPLAY
  DISPLAY=$(cat "$SCREEN_STATE/display")
  wait_for '[ -n "$(main_window)" ]' 30 || { echo "no main window at $size"; exit 2; }
  sleep 1
  recover
  make_account || { shot "$size-setup"; echo "account set-up failed at $size"; exit 2; }
  for view in overview transactions; do
    recover
    if [ "$view" = transactions ]; then xdotool key alt+p u; else xdotool key alt+p k; fi
    sleep 1
    focus_fails=0 place_fails=0
    for ((t = 1; t <= tries; t++)); do
      recover
      if [ "$view" = transactions ]; then xdotool key alt+u a; else xdotool key alt+k a; fi
      why="" off=""
      if ! wait_for '[ -n "$(visible "^PIN eingeben$")" ]' 10; then
        why="no PIN window"
      else
        pin=$(visible '^PIN eingeben$')
        job=$(visible '^Onlinebanking$')
        wait_for '[ "$(xdotool getactivewindow 2>/dev/null)" = "$pin" ]' 5 || why="PIN window not active; "
        sleep 0.2  # the window manager places the window once it is mapped
        if [ -n "$job" ]; then
          read -r pcx pcy <<<"$(centre "$pin")"
          read -r jcx jcy <<<"$(centre "$job")"
          dx=$((pcx - jcx)); dy=$((pcy - jcy))
          if ((dx * dx > 4 || dy * dy > 4)); then off="PIN off centre by $dx,$dy"; fi
        else
          off="no job window under the PIN"
        fi
        [ "$t" = 1 ] && shot "$size-$view-pin"
        xdotool key Escape
        wait_for '[ -z "$(visible "^PIN eingeben$")" ] && [ -z "$(visible "^Onlinebanking$")" ]' 10 ||
          why+="job window stayed; "
        sleep 0.7
        name=$(active_name)
        case "$name" in
          "Pennaro - ["*) ;;
          *) why+="active window \"$name\" ($(xdotool getactivewindow 2>/dev/null)); " ;;
        esac
        xdotool key alt+p
        if wait_for menu_open 2; then xdotool key Escape; else why+="Alt+P opened no menu; "; fi
        [ "$t" = 1 ] && shot "$size-$view-after"
      fi
      [ -n "$off" ] && place_fails=$((place_fails + 1))
      [ -n "$why" ] && focus_fails=$((focus_fails + 1))
      if [ -n "$why$off" ]; then
        shot "$size-$view-fail-$t"
        echo "$size $view try $t: $why$off"
        xdotool key Escape
      fi
      sleep 0.2
    done
    report+=("$size $view: focus lost after $focus_fails of $tries tries, PIN window off centre in $place_fails")
    total_fail=$((total_fail + focus_fails + place_fails))
  done
  bash "$screen_sh" stop >/dev/null 2>&1 || true
  sleep 1
done
printf '%s\n' "${report[@]}"
echo "screenshots: $out"
[ "$total_fail" = 0 ]
