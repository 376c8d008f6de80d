#!/usr/bin/env bash
# Builds the code that runs on threads of its own with ThreadSanitizer (VLET_SANITIZE_THREAD, g++,
# light optimisation) into build-tsan/, with the tests that drive it and only what they need, and
# runs them: the image I/O tests that hand loads to worker threads or fetch from the web, the
# preview dialog's page sizes and previews made on threads of their own that post to its window
# (with a program around the dialog ended by SIGTERM while a preview is made, whose stopped job must
# touch nothing of the windows as they close), and the measurement's median filter, whose colour
# channels run on three threads while the window's progress is polled. A data race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
# No precompiled headers here: g++ 12 crashes (internal compiler error) on the -O3 kernels of the image
# model when they use them under -fsanitize=thread.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DVLET_SANITIZE_THREAD=ON -DVLET_WARNINGS_AS_ERRORS=OFF -DVLET_BUILD_BENCH=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  -DCMAKE_UNITY_BUILD=ON \
  -DVLET_TEST_LABELS='^(image-io|image-dialogs|app)$' > /dev/null
programs=(tests/image/io/test-image-io-threads tests/image/dialogs/test-image-dialogs-threads tests/app/test-app-threads)
# Loads of every format on several threads at once, with a registry change and a cancel among them.
programs+=(tests/image/io/test-image-io-races)
cmake --build build-tsan --parallel "$jobs" --target "${programs[@]##*/}"
# Linked as the plain g++ tree is: no empty unwind entry may hide a real one here either.
python3 scripts/check_unwind_table.py "${programs[@]/#/build-tsan/}"
for program in "${programs[@]}"; do
  TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" setarch "$(uname -m)" -R "./build-tsan/$program"
done
echo "thread sanitizer: the worker, web, preview, program end and median filter tests ran without a data race"
