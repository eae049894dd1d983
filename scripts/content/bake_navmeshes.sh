#!/bin/bash
# Bakes the navigation mesh of every map scene into assets/navmesh/ (one file a mesh, named by the digest of
# the scenery and settings it is built from), so the game reads a map's mesh instead of building it on load.
# Run it after scripts/content/gen_content.py changed a map, with a Release build in build/release (or the
# build folder as the first argument), and commit what it writes. The map content test fails while a map's
# baked mesh is missing or differs from what a build makes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
out=$root/assets/navmesh
ninja -C "$build" test_play game_client >/dev/null
rm -rf "$out"
mkdir -p "$out"
# The map test loads every map scene alone, as the game loads it; each mesh it builds is written.
GAME_NAVMESH_BAKE_DIR=$out "$build/tests/test_play" --gtest_filter='MapContentTest.EveryMapBuildsItsMesh*' >/dev/null
# A demo run must find every mesh it needs: one it writes means the game's scenery differs from the test's.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
before=$(ls "$out" | wc -l)
GAME_NAVMESH_BAKE_DIR=$out GAME_DATA_DIR=$data "$build/app/game_client" --headless --autoplay --fast --seed 7 >/dev/null 2>&1
after=$(ls "$out" | wc -l)
echo "baked $after meshes into assets/navmesh ($((after - before)) more from the demo run)"
