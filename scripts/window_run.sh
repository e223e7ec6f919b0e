# Shared by the scripts that play the windowed game with xdotool: the command line
# ([BUSFARE] [--shots DIR]), the restart under Xvfb, a work folder with the game's log, ending
# the game, failing with the end of its output, screenshots and waiting. The sourcing script
# sets `name` (its name in messages) and, after sourcing, starts the game with its PID in `game`.

bin=build/ci/busfare
shots=""
while [ $# -gt 0 ]; do
  case "$1" in
    --shots) shots="$2"; shift 2 ;;
    *) bin="$1"; shift ;;
  esac
done
[ -x "$bin" ] || { echo "$name: no game at $bin" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$bin" ${shots:+--shots "$shots"}
fi
[ -n "$shots" ] && mkdir -p "$shots"

work="$(mktemp -d)"
log="$work/game.log"
game=""
finish() {
  [ -z "$shots" ] || cp "$log" "$shots/game.log" 2>/dev/null || true
  if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then kill "$game" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

# Ends the game (SDL turns SIGTERM into a quit, so the run prints its summary line).
stop_game() {
  kill -TERM "$game" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.2; done
  wait "$game" 2>/dev/null || true
  game=""
}

fail() {
  echo "$name: FAILED: $*" >&2
  [ -n "$shots" ] && import -window root "$shots/failed.png" 2>/dev/null || true
  [ -n "$game" ] && stop_game
  echo "--- the game's output (last 40 lines):" >&2
  tail -n 40 "$log" >&2
  exit 1
}

shot() { [ -z "$shots" ] || import -window root "$shots/$1.png" 2>/dev/null || true; }
say() { echo "$name: $*"; }

# True once the command after the seconds holds, polled five times a second.
wait_for() {
  local until=$((SECONDS + $1)); shift
  while [ $SECONDS -lt $until ]; do
    if "$@"; then return 0; fi
    sleep 0.2
  done
  return 1
}
