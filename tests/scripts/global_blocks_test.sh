#!/usr/bin/env bash
# scripts/check_global_blocks.py against the fault it guards: the edit control's copy wrote into the
# block GlobalAlloc gave without a test, and ended the program when memory had run out. Each case is a
# file of its own; the check must refuse exactly the calls whose result goes on untested.
source "$(dirname "$0")/case_tally.sh"
check=$root/scripts/check_global_blocks.py

# expect <case> <status> <the file's text>
expect() {
  local name=$1 want=$2 status=0 why=""
  mkdir -p "$work/$name"
  printf '%s\n' "$3" > "$work/$name/Copy.cpp"
  python3 "$check" "$work/$name" > "$work/$name.out" 2>&1 || status=$?
  ((status == want)) || why="the check ended with $status, not $want"
  verdict check_global_blocks "$name" "$why" "$work/$name.out"
}

expect the-edit-copy 1 '
void Copy() {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n + 1);
  auto* p = static_cast<char*>(GlobalLock(mem));
  std::memcpy(p, text, n);
}'
expect a-lock-as-an-argument 1 '
void Copy(HGLOBAL mem) {
  if (mem == nullptr) return;
  std::memcpy(GlobalLock(mem), data, size);
}'
expect a-test-too-far-down 1 '
void Copy() {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n);
  a();
  b();
  c();
  d();
  e();
  f();
  g();
  if (mem == nullptr) return;
}'
expect both-tested 0 '
void Copy() {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n + 1);
  auto* p = mem != nullptr ? static_cast<char*>(GlobalLock(mem)) : nullptr;
  if (p == nullptr) {
    if (mem != nullptr) GlobalFree(mem);
    throw std::bad_alloc();
  }
}'
expect declared-in-the-if 0 '
void Copy() {
  if (HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, n)) {
    if (const auto* p = static_cast<const char*>(GlobalLock(m))) use(p);
  }
}'
expect the-routines-themselves 0 '
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL mem) { return find(mem); }'

tally check_global_blocks
