#!/usr/bin/env bash
# Builds the game and starts it; arguments go to the game (see README for the flags).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target busfare
exec ./build/release/busfare "$@"
