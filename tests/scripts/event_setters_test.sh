#!/usr/bin/env bash
# scripts/check_event_setters.py on a small folder: an event setter that hands the handler to a
# component or starts a timer, while a public field of the class, of a base or a reference accessor
# sets the same event, fails the check and is named with its place; a setter that only stores, and one
# whose event has no public field, pass.
source "$(dirname "$0")/case_tally.sh"

# check <case> <expected status> <header text> <source text> [<expected place in the output>]
check() {
  local name=$1 want=$2 place=${5:-} status=0 why=""
  rm -rf "$work/src" && mkdir -p "$work/src"
  printf '%s\n' "$3" > "$work/src/a.h"
  printf '%s\n' "$4" > "$work/src/a.cpp"
  (cd "$work" && python3 "$root/scripts/check_event_setters.py" src) > "$work/out" 2>&1 || status=$?
  ((status == want)) || why="exit status $status, not $want"
  [[ -z $why && -n $place ]] && ! grep -qF "src/$place:" "$work/out" && why="src/$place not named"
  verdict event_setters_test "$name" "$why" "$work/out"
}

check "a setter that hands the handler to a component" 1 'class TView {
 public:
  TNotifyEvent OnWork;
  void SetOnWork(TNotifyEvent Value);
};' '#include "a.h"
void TView::SetOnWork(TNotifyEvent Value) {
  OnWork = Value;
  if (FProc) FProc->OnWork = OnWork;
}' a.cpp:2
check "a field in a base" 1 'class TBase {
 public:
  TProgressEvent OnProgress;  // fired by the worker
  TNotifyEvent OnDone = nullptr;
};
class TView : public TBase {
 public:
  virtual void SetOnDone(TNotifyEvent Value);
};' 'void TView::SetOnDone(TNotifyEvent Value) { OnDone = Value; FProc->OnDone = Value; }' a.cpp:1
check "an inline setter that starts a timer" 1 'struct TTicker {
  TNotifyEvent OnTimer;
  void SetOnTimer(TNotifyEvent Value) {
    OnTimer = std::move(Value);
    Restart();
  }
};' '' a.h:3
check "a reference accessor" 1 'class TView {
 public:
  TSaveEvent& OnSave() { return FOnSave; }
  void SetOnSave(TSaveEvent Value);
 private:
  TSaveEvent FOnSave;
};' 'void TView::SetOnSave(TSaveEvent Value) { FOnSave = Value; if (FProc) FProc->OnSave = FOnSave; }' a.cpp:1
check "setters that only store" 0 'class TView {
 public:
  TNotifyEvent OnWork;
  TSaveEvent& OnSave() { return FOnSave; }
  void SetOnWork(TNotifyEvent Value) { OnWork = std::move(Value); }
  void SetOnSave(TSaveEvent Value);
 private:
  TSaveEvent FOnSave;
};' 'void TView::SetOnSave(TSaveEvent Value) { FOnSave = std::move(Value); }'
check "an event with no public field" 0 'class TTimer {
 public:
  void SetOnTimer(TNotifyEvent Value);
 private:
  TNotifyEvent FOnTimer;
  // TNotifyEvent OnTimer; in a comment
};
class TOther { public: TNotifyEvent OnTimer; };' 'void TTimer::SetOnTimer(TNotifyEvent Value) { FOnTimer = Value; Restart(); }'
check "a private field of the same name" 0 'class TView {
  TNotifyEvent OnWork;
 public:
  void SetOnWork(TNotifyEvent Value);
};' 'void TView::SetOnWork(TNotifyEvent Value) { OnWork = Value; Update(); }'
tally event_setters_test
