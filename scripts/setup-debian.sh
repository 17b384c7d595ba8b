#!/usr/bin/env bash
# Installs, on Debian 12 as root, every package the viewer and its tests need.
# Only what is missing is installed; any failure stops the caller.
set -euo pipefail

packages=(
  # building
  build-essential cmake pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  librsvg2-bin libglib2.0-dev-bin
  # the captions are Chinese: a font with Chinese glyphs
  fonts-wqy-microhei
  # the engine plays channels' media through GStreamer; the tools make the test clip
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
  # (HEVC: the decoder, avdec_h265, is libav's; its parser, h265parse, is in
  # plugins-bad below)
  # native HLS in <video>: the HLS and MPEG-TS demuxers
  gstreamer1.0-plugins-bad
  # the demo's channels: ffmpeg makes their media at build time
  ffmpeg
  # the sandbox the engine runs web pages in
  bubblewrap xdg-dbus-proxy
  # tests: GoogleTest, a virtual display, a window manager, real input events
  googletest libgtest-dev xvfb openbox libx11-dev libxtst-dev
  # tests: a screen reader's view over a private session and accessibility bus
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0
  # tests: the website button's caption at the desktop's usual fonts
  fonts-dejavu-core fonts-cantarell fonts-noto-core
  # tests on Wayland: a compositor that needs no screen, its input, screenshots
  sway wtype grim libwayland-dev libjson-glib-dev
  # checking what is installed and packaged
  desktop-file-utils appstream dpkg-dev
  # tests: a certificate nobody trusts, for a list behind bad TLS
  openssl
  # tests: a sound server of the test's own, with a sink that plays to nothing,
  # and the engine's way to it
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
)
# The demo's pages play live HLS through hls.js and HTTP-FLV through
# mpegts.js, from the npm registry.
# NodeSource's nodejs brings its own npm; Debian's comes as a package.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: missing packages, and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Pinned, so every build serves the same players; kept out of git. Both in
# one install: without a package.json, npm removes what an install did not name.
players=(hls.js@1.7.4 mpegts.js@1.8.2)
demo="$(cd "$(dirname "$0")/../demo" && pwd)"
for player in "${players[@]}"; do
  installed=$(node -p "require('$demo/node_modules/${player%@*}/package.json').version" 2>/dev/null || true)
  if [[ "$installed" != "${player##*@}" ]]; then
    echo "setup: installing ${players[*]}"
    npm install --prefix "$demo" --no-save --no-package-lock --no-audit --no-fund --loglevel=error "${players[@]}"
    break
  fi
done

# sway refuses to run as root, so the Wayland tests run it and the viewer as
# this user when they run as root.
if [[ $(id -u) -eq 0 ]] && ! id zentavi-test >/dev/null 2>&1; then
  echo "setup: adding the system user zentavi-test"
  useradd --system --create-home zentavi-test
fi
