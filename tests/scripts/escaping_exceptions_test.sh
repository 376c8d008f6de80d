#!/usr/bin/env bash
# scripts/check_escaping_exceptions.py against the fault it guards: a guard whose destructor closes
# through a routine of another file that allocates (the image copy's clipboard guard ended the program
# when the desktop's copy ran out of memory), and the calls it follows to find such a throw: direct, a
# virtual call (only the overrides of the classes that derive from the static type), a std::function
# (only the handlers of its type) and a noexcept routine. Each case is a small tree of its own; the
# check must refuse exactly the programs that can end there.
source "$(dirname "$0")/case_tally.sh"
check=$root/scripts/check_escaping_exceptions.py

# tree <case>: a build tree of one product target whose files are the case's, one file a line below
# "== name".
tree() {
  local dir=$work/$1 file="" entries=""
  mkdir -p "$dir"
  while IFS= read -r line; do
    if [[ $line == "== "* ]]; then
      file=${line#== }
      : > "$dir/$file"
      entries+="${entries:+,}{\"directory\": \"$dir\", \"file\": \"$dir/$file\","
      entries+=" \"command\": \"g++ -std=c++20 -O2 -Werror -c $dir/$file -o CMakeFiles/prod.dir/$file.o\"}"
    else
      echo "$line" >> "$dir/$file"
    fi
  done
  echo "[$entries]" > "$dir/compile_commands.json"
  printf 'prod\tSTATIC_LIBRARY\t%s\t\t\n' "$dir" > "$dir/product-targets.txt"
}

# expect <case> <status> <text the output must hold, or empty>
expect() {
  local name=$1 want=$2 text=$3 status=0 why=""
  python3 "$check" "$work/$name" --jobs 2 > "$work/$name.out" 2>&1 || status=$?
  ((status == want)) || why="the check ended with $status, not $want"
  [[ -z $why && -n $text ]] && ! grep -qF -- "$text" "$work/$name.out" && why="it did not say \"$text\""
  verdict check_escaping_exceptions "$name" "$why" "$work/$name.out"
}

close_file='== close.cpp
#include <string>
std::string* Copied;
// The desktop gets its copy as the clipboard closes: memory can run out there.
int CloseClipboard() { Copied = new std::string(1000, 0); return 1; }'

tree old-guard <<EOF
$close_file
== copy.cpp
int CloseClipboard();
struct TClipboardOpen {
  ~TClipboardOpen() { CloseClipboard(); }
};
void CopyImage() { TClipboardOpen open; }
EOF
expect old-guard 1 "TClipboardOpen::~TClipboardOpen() lets an exception reach the end of the program"
grep -qE "calls (operator new\(unsigned long\)|std::__throw_bad_alloc\(\))$" "$work/old-guard.out" ||
  verdict check_escaping_exceptions old-guard-chain "the chain does not end at an allocation" "$work/old-guard.out"

tree mended-guard <<EOF
$close_file
== copy.cpp
int CloseClipboard();
struct TClipboardOpen {
  bool Open = true;
  void Close() { Open = false; CloseClipboard(); }
  ~TClipboardOpen() {
    if (!Open) return;
    try { CloseClipboard(); } catch (...) {}
  }
};
void CopyImage() { TClipboardOpen open; open.Close(); }
EOF
expect mended-guard 0 "no exception reaches a place that ends the program"

# A typed catch lets the others out.
tree typed-catch <<EOF
$close_file
== copy.cpp
#include <new>
int CloseClipboard();
struct TGuard {
  ~TGuard() { try { CloseClipboard(); } catch (const std::bad_alloc&) {} }
};
void Use() { TGuard g; }
EOF
expect typed-catch 1 "TGuard::~TGuard()"

virtual_files='== host.h
struct THost {
  virtual ~THost() = default;
  virtual void Export() = 0;
};
struct TOther {
  virtual ~TOther() = default;
  virtual void Export() = 0;
};
THost* Host();
== guard.cpp
#include "host.h"
struct TGuard {
  ~TGuard() { Host()->Export(); }
};
void Use() { TGuard g; }'
tree virtual-throws <<EOF
$virtual_files
== x11.cpp
#include <stdexcept>
#include "host.h"
struct TX11Host : THost {
  void Export() override { throw std::runtime_error("no"); }
};
THost* Host() { static TX11Host h; return &h; }
EOF
expect virtual-throws 1 "calls TX11Host::Export()"

# An override of another class's slot of the same place does not count.
tree virtual-other-class <<EOF
$virtual_files
== x11.cpp
#include <stdexcept>
#include "host.h"
struct TX11Host : THost {
  void Export() override {}
};
struct TElse : TOther {
  void Export() override { throw std::runtime_error("no"); }
};
THost* Host() { static TX11Host h; return &h; }
TOther* Other() { static TElse e; return &e; }
EOF
expect virtual-other-class 0 ""

event_files='== event.h
#include <functional>
extern std::function<void(int)> OnClosed;
== guard.cpp
#include "event.h"
std::function<void(int)> OnClosed;
struct TGuard {
  ~TGuard() { if (OnClosed) OnClosed(1); }
};
void Use() { TGuard g; }'
tree event-throws <<EOF
$event_files
== form.cpp
#include <stdexcept>
#include "event.h"
void Bind() { OnClosed = [](int n) { if (n) throw std::runtime_error("closed"); }; }
EOF
expect event-throws 1 "TGuard::~TGuard()"

tree event-quiet <<EOF
$event_files
== form.cpp
#include <stdexcept>
#include "event.h"
int Count;
void Bind() { OnClosed = [](int n) { Count += n; }; }
std::function<void(double)> OnOther = [](double) { throw std::runtime_error("another type"); };
EOF
expect event-quiet 0 ""

tree noexcept-routine <<EOF
$close_file
== swap.cpp
int CloseClipboard();
void Swap() noexcept { CloseClipboard(); }
EOF
expect noexcept-routine 1 "Swap() lets an exception reach the end of the program"

tree broken <<EOF
== broken.cpp
void F() { undeclared(); }
EOF
expect broken 2 "does not compile"

tally check_escaping_exceptions
