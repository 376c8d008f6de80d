#!/usr/bin/env bash
# scripts/check_paint_marks.py on a small folder: a routine that gives a window something to paint
# and marks the way to it, or moves a window and tells that the layout changed, passes; one that
# leaves the call out, makes it only in a branch, only before the change or only after a return that
# may leave first fails and is named with its place; a lambda's return leaves only the lambda.
source "$(dirname "$0")/case_tally.sh"

# check <case> <expected status> <source text> [<expected place in the output>]
check() {
  local name=$1 want=$2 place=${4:-} status=0 why=""
  rm -rf "$work/src" && mkdir -p "$work/src"
  printf '%s\n' "$3" > "$work/src/a.cpp"
  (cd "$work" && python3 "$root/scripts/check_paint_marks.py" src) > "$work/out" 2>&1 || status=$?
  ((status == want)) || why="exit status $status, not $want"
  [[ -z $why && -n $place ]] && ! grep -qF "src/$place:" "$work/out" && why="src/$place not named"
  verdict paint_marks_test "$name" "$why" "$work/out"
}

check "an update region given and marked" 0 'void Invalidate(TWnd* w, HRGN add) {
  if (!w->UpdateRgn) w->UpdateRgn = add;
  w->NeedErase = true;  // erased first
  MarkToPaint(w);
}'
check "an erase asked without a mark" 1 'namespace {
void Erase(TWnd* w) {
  w->UpdateRgn = nullptr;
  w->NeedErase = true;
}
}  // namespace' a.cpp:4
check "a member of a class moving its window" 1 'class TMover {
  void Move(TWnd* w) { w->Window = RECT{0, 0, 1, 1}; }
  void Mark(TWnd* w) { LayoutChanged(); }
};' a.cpp:2
check "the layout told only in a branch" 1 'void Show(TWnd* w, bool now) {
  w->Style |= WS_VISIBLE;
  if (now) {
    LayoutChanged();
  }
}' a.cpp:2
check "the layout told before the change" 1 'void Insert(TWnd* p, TWnd* w) {
  LayoutChanged();
  auto& c = p->Children;
  c.push_back(w);
}' a.cpp:4
check "a return that may leave before the call" 1 'void Raise(TWnd* w) {
  auto& sib = w->Parent->Children;
  std::erase(sib, w);
  if (sib.empty()) return;
  sib.insert(sib.begin(), w);
  LayoutChanged();
}' a.cpp:3
check "a lambda returning between the change and the call" 0 'void Drop(TWnd* w) {
  std::erase_if(w->Children, [](const TWnd* c) { return c->Dead; });
  LayoutChanged();
}'
check "a shown and a hidden state told by one call after both" 0 'void Pos(TWnd* w, UINT flags) {
  if (flags & 1) w->Style |= WS_VISIBLE;
  if (flags & 2) w->Style &= ~WS_VISIBLE;
  if (flags & 3) LayoutChanged();
}'
check "a window taken to another parent without its marks" 1 'void Reparent(TWnd* w, TWnd* p) {
  std::erase(w->Parent->Children, w);
  w->Parent = p;
  p->Children.push_back(w);
  LayoutChanged();
}' a.cpp:3
tally paint_marks_test
