#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with.
# Idempotent: packages already present are not touched, and nothing is printed for them.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-dev clang-format-14
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libsodium-dev libpng-dev libjpeg62-turbo-dev
  libsdl2-dev libfreetype-dev fonts-dejavu-core
  libx11-dev libxss-dev libxi-dev libxrandr-dev libxfixes-dev libdbus-1-dev
  xvfb xdotool x11-utils x11-xkb-utils imagemagick openbox dbus-daemon libjpeg-turbo-progs
  desktop-file-utils dex man-db
  mate-backgrounds jq
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
