#!/usr/bin/env bash
# Set up, build and start the game in a window. Extra arguments go to `vemra play`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEMRA_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target vemra
exec "$root/build/release/vemra" play "$@"
