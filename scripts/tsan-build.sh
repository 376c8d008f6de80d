#!/usr/bin/env bash
# Builds the code that runs on threads of its own with ThreadSanitizer (VLET_SANITIZE_THREAD, g++,
# light optimisation) into build-tsan/, with the test programs that drive it and only what they need
# (scripts/tsan.sh runs them; CI builds this beside the sanitizer step). Linked as the plain g++ tree
# is, so no empty unwind entry may hide a real one here either.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DVLET_SANITIZE_THREAD=ON -DVLET_WARNINGS_AS_ERRORS=OFF -DVLET_BUILD_BENCH=OFF -UCMAKE_DISABLE_PRECOMPILE_HEADERS -DCMAKE_UNITY_BUILD=ON \
  -DVLET_TEST_LABELS='^(image-io|image-dialogs|app)$' > /dev/null
programs=(tests/image/io/test-image-io-threads tests/image/dialogs/test-image-dialogs-threads tests/app/test-app-threads)
# Loads of every format on several threads at once, with a registry change and a cancel among them.
programs+=(tests/image/io/test-image-io-races)
cmake --build build-tsan --parallel "$jobs" --target "${programs[@]##*/}"
python3 scripts/check_unwind_table.py "${programs[@]/#/build-tsan/}"
printf '%s\n' "${programs[@]}" > build-tsan/tsan-programs.txt
echo "thread sanitizer: the worker, web, preview and median filter tests built"
