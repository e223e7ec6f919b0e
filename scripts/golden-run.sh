#!/usr/bin/env bash
# The golden headless run: a Suburbs day shift with a fixed seed, played twice in fresh data
# folders. Both summary lines must agree with each other and with tests/golden/headless-run.txt.
# When play changes on purpose, `scripts/golden-run.sh --update` writes the new line there.
# Uses build/ci/busfare (or the binary given in BUSFARE); build it first.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BUSFARE:-./build/ci/busfare}"
golden=tests/golden/headless-run.txt
# 60 s of run time: the shift reaches its third stop and the first sudden rule's announcement,
# which holds the game until someone closes it.
args=(--headless --scene 4 --seed 7 --seconds 60)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
play() {
    mkdir -p "$work/$1"
    if ! "$bin" "${args[@]}" --data-dir "$work/$1" >"$work/$1.out" 2>"$work/$1.log"; then
        echo "golden run: busfare ${args[*]} failed:" >&2
        cat "$work/$1.log" "$work/$1.out" >&2
        exit 1
    fi
    tail -n 1 "$work/$1.out"
}
first="$(play first)"
second="$(play second)"
echo "$first"
if [[ "$first" != "$second" ]]; then
    printf 'golden run: the same seed gave two lines:\n  %s\n  %s\n' "$first" "$second" >&2
    exit 1
fi
if [[ "${1:-}" == "--update" ]]; then
    mkdir -p "$(dirname "$golden")"
    printf '%s\n' "$first" >"$golden"
    echo "golden run: wrote $golden"
    exit 0
fi
expected="$(cat "$golden")"
if [[ "$first" != "$expected" ]]; then
    printf 'golden run: the line differs from %s:\n  expected %s\n  got      %s\n' "$golden" "$expected" "$first" >&2
    echo "if play changed on purpose, run scripts/golden-run.sh --update and commit the file" >&2
    exit 1
fi
