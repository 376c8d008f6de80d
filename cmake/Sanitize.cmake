# VLET_SANITIZE: every target of the build (libraries, program, the tests' own code and their support)
# is compiled and linked with AddressSanitizer and UndefinedBehaviorSanitizer. The tests' code is
# instrumented too: a product routine defined in a header is compiled into the test files that call it
# as well, and the linker may keep the test's copy, so an uninstrumented test would hide a fault in
# it; and the tests' own memory errors show. Undefined behaviour aborts at the first finding, as a
# memory error does, so a test run cannot pass over one. float-cast-overflow is named apart: neither
# compiler counts it in "undefined", and the numeric code casts doubles to integers a lot.
# scripts/clang-build.sh builds this configuration into build-clang/, where scripts/sanitize.sh runs the
# tests of every folder.
if(VLET_SANITIZE)
  set(VLET_SANITIZE_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${VLET_SANITIZE_FLAGS})
  add_link_options(${VLET_SANITIZE_FLAGS})
endif()

# VLET_SANITIZE_THREAD: ThreadSanitizer instead, for the code that runs on worker threads.
# scripts/tsan-build.sh builds it into build-tsan/, scripts/tsan.sh runs the tests that start workers.
if(VLET_SANITIZE_THREAD)
  set(VLET_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${VLET_TSAN_FLAGS})
  add_link_options(${VLET_TSAN_FLAGS})
endif()

# VLET_FUZZ (clang): the libFuzzer targets of fuzz/ join the tree, which instruments the code they
# reach with these; every program of the tree links the sanitizers' runtime that code calls.
if(VLET_FUZZ)
  set(VLET_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
