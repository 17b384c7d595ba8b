#!/usr/bin/env bash
# Builds the viewer, the loopback channel service, the reference program and
# the bench into build-bench, then measures. Options go to the bench:
#   bash bench/run.sh [--runs N] [--switches N] [--switch-runs N] [--warmups N] [--zap-runs N]
#                     [--rest-ms MS] [--cpu-seconds S] [--compare VIEWER] [--network loopback|far|both] [--timeline]
# It installs what is missing first (Debian's Chromium too, a peer that only
# the bench needs, and PipeWire for --sound-server pipewire) and starts its
# own virtual displays, so no desktop is needed. As root it also makes a
# network of its own for the far profile.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup-debian.sh"
peers=()
[ -x /usr/lib/chromium/chromium ] || peers+=(chromium)
[ -x /usr/bin/pipewire-pulse ] || peers+=(pipewire pipewire-pulse wireplumber)
if [ "${#peers[@]}" -gt 0 ] && [ "$(id -u)" = 0 ]; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${peers[@]}"
fi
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
