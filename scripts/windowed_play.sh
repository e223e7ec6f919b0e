#!/usr/bin/env bash
# Plays the Suburbs day shift (scene 4) in its real window, as a player does, with xdotool's
# mouse and keys under Xvfb: waits for the first "New rule!" panel and closes it with "Got it",
# turns the view until the crosshair is on a rider, talks to it and serves it (cash with its
# change, card, travel pass), and checks that the game goes on to the next stop. Controls are
# pressed where the game draws them: it prints each control shown, with where, under
# --log-controls. Exits 0 when the whole play went through; otherwise prints the step that
# failed and the end of the game's output.
#
#     scripts/windowed_play.sh [BUSFARE] [--shots DIR]    # DIR: a PNG of the screen at each step
set -euo pipefail

name=windowed_play
# shellcheck source=scripts/window_run.sh
source "$(dirname "$0")/window_run.sh"
elapsed() { echo $((SECONDS - start)); }

# --- What the game says it shows, from its output ---------------------------------------------
# "x y" of a control shown now (its name as the game prints it), nothing when it is not.
at() {
  awk -v n="$1" '$1 == "control" && $2 == n { p = ($3 == "gone") ? "" : $(NF - 1) " " $NF } END { if (p != "") print p }' "$log"
}
# Every control shown now whose name starts with $1: "name label x y" a line.
shown_under() {
  awk -v pre="$1" '$1 == "control" { if ($3 == "gone") delete m[$2]; else m[$2] = $2 " " $3 " " $(NF - 1) " " $NF }
    END { for (k in m) if (index(k, pre) == 1) print m[k] }' "$log"
}
last() { awk -v k="$1" '$1 == k { v = $2 } END { print v }' "$log"; }
count() { grep -c "$1" "$log" || true; }

# Waits up to $1 seconds for the command after it to succeed.
has_control() { [ -n "$(at "$1")" ]; }
mode_is() { [ "$(last mode)" = "$1" ]; }

# --- The player's hands -----------------------------------------------------------------------
# A press held a moment, as a finger does, at window pixels.
press_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
}
# Presses a control where it is drawn; with the view's mouse captured (walking), Ctrl lets go of it.
press() {
  local where; where="$(at "$1")"
  [ -n "$where" ] || return 1
  if mode_is Regular; then
    xdotool keydown ctrl; sleep 0.25
    # shellcheck disable=SC2086
    press_at $where
    sleep 0.1; xdotool keyup ctrl
  else
    # shellcheck disable=SC2086
    press_at $where
  fi
}
key() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; }

# The first rule panel of the shift, and any later one, closes with "Got it".
close_rule() {
  has_control Card/CloseButton || return 1
  # The button takes no press for its first moment.
  sleep 1
  press Card/CloseButton || return 1
  local tries=0
  while has_control Card/CloseButton && [ $tries -lt 10 ]; do sleep 0.3; tries=$((tries + 1)); done
  ! has_control Card/CloseButton
}

# Turns the view (the captured mouse's motion) towards the nearest rider in sight without a
# ticket, as the game says where it shows, and presses the use button once the crosshair is on
# a rider; true once the talk panel is open. With nobody in sight the view sweeps round.
talk_to_rider() {
  local until=$((SECONDS + 40)) rider dx dy
  while [ $SECONDS -lt $until ]; do
    has_control Card/CloseButton && return 1
    mode_is Regular || { sleep 0.3; continue; }
    if [ "$(last aim)" = "passenger" ]; then
      xdotool mousedown 1; sleep 0.12; xdotool mouseup 1
      if wait_for 3 mode_is Dialogue; then return 0; fi
      continue
    fi
    rider="$(awk '$1 == "rider" { v = $2 " " $3 } END { print v }' "$log")"
    if [ -z "$rider" ] || [ "${rider% *}" = "none" ]; then
      xdotool mousemove_relative -- 40 0
    else
      # A small part of the way each time: the view turns about a fifth of a count a pixel.
      read -r dx dy <<<"$(echo "$rider" | awk '{ printf "%d %d", ($1 - 640) * 0.12, ($2 - 360) * 0.12 }')"
      [ "$dx" -eq 0 ] && [ "$dy" -eq 0 ] && dx=1
      xdotool mousemove_relative -- "$dx" "$dy"
    fi
    sleep 0.35
  done
  return 1
}

# With the talk panel open: Serve, then whatever the rider pays with. True once it is served.
serve_rider() {
  local served_before; served_before=$(count '^served ')
  key space
  local until=$((SECONDS + 25)) idle=0
  while [ $SECONDS -lt $until ]; do
    [ "$(count '^served ')" -gt "$served_before" ] && return 0
    has_control Card/CloseButton && close_rule
    has_control PausePanel/ResumeButton && press PausePanel/ResumeButton
    mode_is Regular && { sleep 1; break; }
    if mode_is Fight; then key Escape; sleep 1; continue; fi
    if has_control HUD/GiveCashButton; then press HUD/GiveCashButton; idle=0; sleep 1.5; continue; fi
    local bill; bill="$(shown_under BillsUI/ | tr -d '"' | sort -k2,2nr | head -n 1)"
    # The change: the largest bill the pockets still give (a bill over what is owed takes no press).
    if [ -n "$bill" ]; then
      # shellcheck disable=SC2086
      press_at $(echo "$bill" | awk '{ print $3, $4 }')
      idle=0
      sleep 0.6
      continue
    fi
    if has_control HUD/TakeCashButton; then press HUD/TakeCashButton; idle=0; sleep 2; continue; fi
    if has_control HUD/SwipeCardButton; then press HUD/SwipeCardButton; idle=0
      # The terminal reads the card and the talk ends; a refused card leaves it to be left.
      wait_for 6 mode_is Regular || { mode_is Dialogue && key Escape; }
      sleep 1; continue; fi
    if has_control HUD/TakeCardButton; then press HUD/TakeCardButton; idle=0; sleep 1.5; continue; fi
    if has_control HUD/AcceptTravelPassButton; then sleep 1.2; press HUD/AcceptTravelPassButton; idle=0; sleep 1.5; continue; fi
    if has_control HUD/CheckTravelPassButton; then press HUD/CheckTravelPassButton; idle=0; sleep 1.5; continue; fi
    # Nothing to press for a while: the talk goes on with Serve once more.
    idle=$((idle + 1))
    if [ $idle -ge 10 ]; then key space; idle=0; fi
    sleep 0.3
    continue
  done
  [ "$(count '^served ')" -gt "$served_before" ]
}

# --- The play ---------------------------------------------------------------------------------
start=$SECONDS
# The screen shake (on unless turned off) jolts the view with the bus and throws the aim off.
mkdir -p "$work/data"
echo '{"screenshake": 0}' >"$work/data/prefs.json"
"$bin" --scene 4 --seconds 150 --log-controls --data-dir "$work/data" >"$log" 2>&1 &
game=$!
wait_for 20 has_control HUD/OptionButton || fail "the HUD's Pause never showed"
say "the shift started ($(elapsed) s)"
shot 1-start

wait_for 80 has_control Card/CloseButton || fail "no rule panel came"
say "a rule panel opened ($(elapsed) s)"
shot 2-rule-panel
close_rule || fail "\"Got it\" did not close the rule panel"
sleep 0.5
mode_is Regular || wait_for 3 mode_is Regular || fail "the game did not go back to walking after the rule panel"
say "\"Got it\" closed it ($(elapsed) s)"
shot 3-rule-closed

served=0
# Riders walk off, sit out of reach or are led away by a scammer's fight; a player tries the next.
for attempt in 1 2 3 4 5 6 7 8; do
  has_control Card/CloseButton && { close_rule || fail "\"Got it\" did not close a later rule panel"; }
  if ! talk_to_rider; then
    has_control Card/CloseButton && continue
    kill -0 "$game" 2>/dev/null || fail "the game ended before a rider was served"
    say "no rider came under the crosshair; looking again"
    continue
  fi
  say "talking to a rider ($(elapsed) s)"
  shot "4-talk-$attempt"
  if serve_rider; then served=1; break; fi
  say "that rider was not served; the next one"
  mode_is Dialogue && key Escape
  sleep 1
done
[ $served -eq 1 ] || fail "no rider was served"
say "served $(last served) ($(elapsed) s)"
sleep 0.5
shot 5-served

# The game goes on: the bus reaches its next stop (what holds the game meanwhile is closed).
stops=$(last stop)
until=$((SECONDS + 45))
ended=0
while [ "$(last stop)" -le "$stops" ]; do
  [ $SECONDS -lt $until ] || fail "the bus reached no stop after stop $stops"
  # A rider served on the way to the last stop: the shift's grading card is the game going on.
  has_control Card/ProceedButton && { ended=1; break; }
  has_control Card/CloseButton && close_rule
  has_control PausePanel/ResumeButton && press PausePanel/ResumeButton
  sleep 0.3
done
if [ $ended -eq 1 ]; then
  say "the shift ended at its last stop, stop $(last stop) ($(elapsed) s)"
else
  say "the bus reached stop $(last stop) ($(elapsed) s)"
fi
shot 6-next-stop
stop_game
summary="$(grep '^busfare: ' "$log" | tail -n 1)"
echo "$summary"
case "$summary" in
  *"shift still going"* | *"shift won"*) ;;
  *) fail "the run did not end with the shift going on" ;;
esac
say "passed in $(elapsed) s"
