#!/usr/bin/env bash
# Installs, only when missing, every Debian package the project needs to build, run and test.
# Safe to run again: when everything is installed it returns after one quick query, without apt.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libopenjp2-7-dev libraw-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libsdl2-dev libcurl4-openssl-dev openssl liblcms2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # localedef's character maps: the tests build a locale with a decimal comma.
  locales
  # icc-profiles-free: the Adobe RGB compatible and sRGB profiles the colour-management tests convert with.
  icc-profiles-free
  # python3-psd-tools: a reader of palette PSD files with layers, which ImageMagick 6 refuses.
  python3-psd-tools
  imagemagick emf2svg libwmf-bin ffmpeg libtiff-tools netpbm giflib-tools libgif-dev libtiff-dev pngcheck libjpeg-turbo-progs libopenjp2-tools qpdf poppler-utils ghostscript librsvg2-bin python3 python3-regex
  # pstoedit: enhanced metafiles of another writer (16-bit point shapes, ANSI text).
  pstoedit
  # icoutils: icotool lists and extracts the icons the I/O component saves.
  icoutils
  xvfb xauth xclip xdotool
  # openbox: the window manager the desktop tests run some cases under (the first click into a
  # window among them); x11-utils: xprop, which tells when it manages the screen.
  openbox x11-utils
  # setxkbmap: the keyboard tests switch the private server to the Russian layout.
  x11-xkb-utils
  # xrestop: the X server's count of a client's resources, which windows that went must not leave.
  xrestop
  clang libclang-rt-14-dev
  # lld: the clang tree links with it (CMakeLists.txt), a few times faster than the default linker; the
  # g++ trees link with gold, which comes with g++.
  lld
)

# One query for every package: a query per package reads the whole status database each time and
# holds up every run by seconds.
declare -A state=()
while read -r name status; do
  state[$name]=$status
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ "${state[$p]:-}" == ii ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# One update when the package lists were never fetched or an install finds a package unknown.
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
