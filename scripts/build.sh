#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja, ccache) in the configuration a bare cmake
# gives (RelWithDebInfo, -O2): CI builds what a developer's first build makes, and the product code
# admits no warning, so a warning cannot pass CI and then fail that build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# The bare configuration, not one left in build/ by an earlier run; without debug information, which
# CI has no use for: g++ makes the same code, and so the same warnings, with it or without.
cmake -S . -B build -G Ninja -UCMAKE_BUILD_TYPE -UCMAKE_UNITY_BUILD -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
cmake --build build --parallel "$jobs"
