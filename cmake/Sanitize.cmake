# VLET_SANITIZE: the product code (libraries and program) is compiled with AddressSanitizer and
# UndefinedBehaviorSanitizer, and every program of the build links their runtime, so the tests of
# every folder run the instrumented code and every heap block is guarded. Undefined behaviour aborts
# at the first finding, as a memory error does, so a test run cannot pass over one.
# float-cast-overflow is named apart: neither compiler counts it in "undefined", and the numeric
# code casts doubles to integers a lot. The tests' own code is left uninstrumented: it is what checks,
# not what is checked, and instrumenting it took a third of the tree's build.
# scripts/sanitize.sh builds this configuration into build-san/ and runs the tests of every folder.
if(VLET_SANITIZE)
  set(VLET_SANITIZE_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(${VLET_SANITIZE_FLAGS})
endif()

# VLET_SANITIZE_THREAD: ThreadSanitizer instead, for the code that runs on worker threads.
# scripts/tsan.sh builds it into build-tsan/ and runs the tests that start workers.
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
