#!/usr/bin/env bash
# Walks the front door of the windowed game from a fresh data folder, as a player does, with
# xdotool under Xvfb: the main menu, into the options and back with the keyboard only (the
# language switched to Japanese and back on the way), into the credits and out with Escape,
# then Play, which for a first-time player asks for the tutorial (build index 2). It finds the
# controls from what the game prints under --log-controls. Exits 0 when the walk went through;
# otherwise prints the step that failed and the end of the game's output.
#
#     scripts/menu_walk.sh [BUSFARE] [--shots DIR]    # DIR: a 1280x720 PNG of each step
set -euo pipefail

name=menu_walk
# shellcheck source=scripts/window_run.sh
source "$(dirname "$0")/window_run.sh"

# Whether a control (as the game names it: parent/name) is shown now.
shown() {
  awk -v n="$1" '$1 == "control" && $2 == n { s = ($3 == "gone") ? 0 : 1 } END { exit s ? 0 : 1 }' "$log"
}
key() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.25; }
keys() { local n=$1; shift; for _ in $(seq 1 "$n"); do key "$1"; done; }

"$bin" --log-controls --seconds 120 --data-dir "$work/data" >"$log" 2>&1 &
game=$!
wait_for 30 shown MainMenuPanel/PlayButton || fail "the main menu did not show"
sleep 1
shot 1-main-menu
say "the main menu shows"

# Options by keys: the first press selects Play, the next moves to Options.
keys 2 Down
key Return
wait_for 5 shown Card/GeneralTab || fail "the options did not open from the keyboard"
sleep 0.5
shot 2-options
# The language: the first tab, then its button three times (Chinese, traditional Chinese, Japanese).
keys 2 Down
keys 3 Return
sleep 1
shot 3-options-japanese
say "the options show, in Japanese"
# Korean, then English again, then down to Back past the general section's seven rows.
keys 2 Return
keys 7 Down
key Return
wait_for 5 shown MainMenuPanel/PlayButton || fail "the options' back button did not lead to the main menu"
shown Card/GeneralTab && fail "the options stayed open"
sleep 0.5
shot 4-back-to-menu
say "back in the main menu by keys alone"

# The credits (the first press selects Play again), then Escape.
keys 3 Down
key Return
wait_for 5 shown Card/BackButton || fail "the credits did not open"
sleep 2
shot 5-credits
key Escape
wait_for 5 shown MainMenuPanel/PlayButton || fail "Escape did not close the credits"
say "the credits open and close"

# Play (the Escape may have selected it already; Up stays on it): a first-time player is sent
# to the tutorial.
key Up
key Return
sleep 2
shot 6-play
stop_game
if grep -q "scene 2$\|scene 2," "$log" || grep -q "build index 2 couldn't be loaded" "$log"; then
  say "play asked for the tutorial (build index 2)"
else
  fail "play did not ask for the tutorial"
fi
say "walk done"
