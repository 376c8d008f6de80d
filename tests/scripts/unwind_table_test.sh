#!/usr/bin/env bash
# scripts/check_unwind_table.py against the fault it guards: an empty unwind entry (g++ writes one for a
# function whose cold part came out empty) at the address where the next function's code begins. lld
# keeps it in the search table and drops the real entry there, so an exception thrown in that function
# ends the program; the linker the g++ trees use leaves it out and the exception is caught. The check
# must refuse exactly the program that ends, and tell a file it cannot read.
# usage: unwind_table_test.sh <the linker the g++ trees use, as -fuse-ld names it, or "default">
source "$(dirname "$0")/case_tally.sh"
linker=${1:-default}

# The empty entry, aligned as the function after it, in the section that function goes to.
cat > "$work/empty.s" <<'ASM'
	.section .text.unlikely,"ax",@progbits
	.p2align 4
	.globl empty_cold_part
	.type empty_cold_part, @function
empty_cold_part:
	.cfi_startproc
	.cfi_endproc
	.size empty_cold_part, 0
	.section .note.GNU-stack,"",@progbits
ASM
cat > "$work/thrower.cpp" <<'CPP'
#include <cstdio>
#include <stdexcept>
__attribute__((noinline, aligned(16), section(".text.unlikely"))) void Thrower(int x) {
  if (x) throw std::runtime_error("caught");
}
int main(int argc, char**) {
  try {
    Thrower(argc);
  } catch (const std::exception& e) {
    std::puts(e.what());
    return 0;
  }
  return 1;
}
CPP
g++ -O2 -c "$work/thrower.cpp" -o "$work/thrower.o"
g++ -c "$work/empty.s" -o "$work/empty.o"

# check <case> <linker option> <expected status of the program> <expected status of the check>
check() {
  local name=$1 option=$2 program_want=$3 check_want=$4 status=0 why=""
  local program="$work/program-$RANDOM"
  # The empty entry first, so that it takes the address the thrower's code starts at.
  g++ $option "$work/empty.o" "$work/thrower.o" -o "$program" > "$work/out" 2>&1
  # Through a shell of its own, whose word on the abort goes to the output too.
  sh -c '"$1"' sh "$program" >> "$work/out" 2>&1 || status=$?
  ((status == program_want)) || why="the program ended with $status, not $program_want"
  status=0
  python3 "$root/scripts/check_unwind_table.py" "$program" >> "$work/out" 2>&1 || status=$?
  ((status == check_want)) || why+="${why:+; }the check ended with $status, not $check_want"
  verdict unwind_table_test "$name" "$why" "$work/out"
}

# 134: abort(), which std::terminate calls.
check "linked by lld, the exception ends the program and the check refuses it" -fuse-ld=lld 134 1
option=""
[[ $linker == default ]] || option="-fuse-ld=$linker"
check "linked as the g++ trees link, the exception is caught and the check passes it" "$option" 0 0

# A file that is no ELF program is told apart from a program that passes.
printf 'not a program' > "$work/text"
status=0
python3 "$root/scripts/check_unwind_table.py" "$work/text" > "$work/out" 2>&1 || status=$?
why=""
((status == 2)) || why="the check ended with $status, not 2"
grep -q "cannot read its unwind table" "$work/out" || why+="${why:+; }no reason given"
verdict unwind_table_test "a file that is no program cannot be read" "$why" "$work/out"
tally unwind_table_test
