#!/usr/bin/env bash
# Builds the viewer, the loopback channel service, the reference program and
# the bench into build-bench, then measures. Options go to the bench:
#   bash bench/run.sh [--runs N] [--switches N] [--switch-runs N] [--warmups N] [--cpu-seconds S]
#                     [--compare VIEWER]
# It installs what is missing first and starts its own virtual displays, so
# no desktop is needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup-debian.sh"
build="$root/build-bench"
mkdir -p "$build"
log="$build/bench-build.log"
if ! { cmake -S "$root" -B "$build" -DZENTAVI_BUILD_TESTS=ON -DZENTAVI_BUILD_BENCH=ON \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" --target viewer_bench -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "bench: the build failed (all of it in $log)" >&2
  exit 1
fi
exec "$build/bench/viewer_bench" --child-log "$build/bench-children.log" "$@"
