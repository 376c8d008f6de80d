#!/usr/bin/env bash
# Configures and builds the project into build/ (Release, Ninja, ccache). The Release configuration
# is what a packager builds: g++ at -O3 warns differently from the everyday -O2 build, and the
# product code admits no warning, so CI's main build checks the Release warnings too.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"
