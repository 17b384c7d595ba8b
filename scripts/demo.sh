#!/usr/bin/env bash
# Installs what is missing, builds, and runs the viewer against the bundled
# demo channel service on 127.0.0.1 (the viewer's own hosts are placeholders
# until it is built for a real service). Needs a graphical desktop.
set -euo pipefail
here="$(dirname "$0")"
bash "$here/setup-debian.sh"
bash "$here/build.sh"
root="$(cd "$here/.." && pwd)"
cd "$root/build"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "demo: no graphical desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
  exit 1
fi

log=$(mktemp)
# The demo's own channel list and pages, and the media the build made.
./tests/channel_service --root "$root/demo/site" --media demo/media >"$log" &
service=$!
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do
  port=$(sed -n 's/^PORT //p' "$log")
  [[ -n "$port" ]] && break
  kill -0 "$service" || { echo "demo: the channel service did not start" >&2; exit 1; }
  sleep 0.05
done
[[ -n "$port" ]] || { echo "demo: the channel service did not start" >&2; exit 1; }
echo "demo: channel service on 127.0.0.1:$port"
# The desktop's own backend, as the installed desktop entry uses; on Wayland
# the compositor places the window.
http_proxy="http://127.0.0.1:$port" ./zentavi-tv
