#!/usr/bin/env python3
"""Fails when a routine of the window layer changes what is to be painted without marking the way to
it, or moves, sizes, shows, hides or re-parents a window without telling that the layout changed.

The paint search looks only where MarkToPaint left a mark, and what is worked out once per layout
(which children lie apart) is kept until LayoutChanged: a routine that gives a window something to
paint (an update region, a frame, an erase, an internal paint) and marks nothing leaves it unpainted;
one that changes a window's place, size, visibility or children and does not call LayoutChanged
leaves clipping worked out for the old layout. So each routine (a function body, or a member's body
inside a class) that writes one of those fields calls the matching routine itself.

The reading is a light one: comments and strings are dropped, and routines are found by their braces.

usage: check_paint_marks.py <folder>...
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_header_namespaces import files_under, strip  # noqa: E402  comments and strings emptied, lines kept

# Something to paint given to a window (a field cleared is no mark).
DIRTIES = re.compile(r'(?:->|\.)(?:UpdateRgn\s*=(?!=)\s*(?!\s|nullptr\b)|(?:NeedNcPaint|NeedErase|InternalPaint)\s*=\s*true\b)')
# A window's place, size, visibility or children changed.
MOVES = re.compile(r'(?:->|\.)(?:Window|Client)\s*=(?!=)|(?:->|\.)Style\s*(?:\|=|&=|=(?!=))[^;]*\bWS_VISIBLE\b'
                   r'|(?:->|\.)Children\s*\.\s*(?:insert|erase|push_back|emplace|emplace_back|clear)\b'
                   r'|\berase(?:_if)?\s*\([^;]*(?:->|\.)Children\b')
# A window given a parent.
REPARENTS = re.compile(r'(?:->|\.)Parent\s*=(?!=)')
ALIAS = re.compile(r'\bauto\s*&\s*(\w+)\s*=\s*[^;]*\bChildren\s*;')
MARKS = re.compile(r'\bMarkToPaint\s*\(')
LAYOUT = re.compile(r'\bLayoutChanged\s*\(')
SCOPE = re.compile(r'\b(namespace|class|struct|union|enum)\b[^;{}()]*$')
NAME = re.compile(r'([~\w:]+)\s*\([^;{}]*\)[^;{}()]*$')


def routines(src):
    """(name, first line, body) of every routine: braces opened outside any routine, except those of
    a namespace, class or struct, whose own routines are looked at one by one."""
    found = []
    stack = []  # for each open brace: 'scope' or the index into found of the routine it opens
    start = 0
    for i, c in enumerate(src):
        if c == '{':
            head = src[start:i]
            if stack and stack[-1] != 'scope':
                stack.append('inner')
            elif SCOPE.search(head.split(';')[-1].split('}')[-1]) or head.rstrip().endswith('='):
                stack.append('scope')
            else:
                m = NAME.search(head.split(';')[-1].split('}')[-1])
                found.append([m.group(1) if m else '?', src.count('\n', 0, i) + 1, i, None])
                stack.append(len(found) - 1)
            start = i + 1
        elif c == '}':
            top = stack.pop() if stack else 'scope'
            if isinstance(top, int):
                found[top][3] = i
            start = i + 1
        elif c == ';' and (not stack or stack[-1] == 'scope'):
            start = i + 1
    return [(name, line, src[begin:end]) for name, line, begin, end in found if end is not None]


def depths(body):
    """The brace depth at each character of a routine's body."""
    depth, out = 0, []
    for c in body:
        if c == '}':
            depth -= 1
        out.append(depth)
        if c == '{':
            depth += 1
    return out


RETURN = re.compile(r'\breturn\b')
BRANCH = re.compile(r'\s*(?:if|else|for|while|switch|case)\b')


LAMBDA = re.compile(r'\[[^\[\]]*\]\s*(?:\([^()]*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>*& ]+)?\{')


def in_lambda(body, at):
    """Whether `at` lies in a lambda's body (its return leaves only the lambda)."""
    for m in LAMBDA.finditer(body, 0, at):
        depth, i = 1, m.end()
        while i < len(body) and depth:
            depth += {'{': 1, '}': -1}.get(body[i], 0)
            i += 1
        if m.end() <= at < i:
            return True
    return False


def statement(body, at):
    return max(body.rfind(c, 0, at) for c in ';{}') + 1


def on_every_road(body, depth, at, call_at, write):
    """Whether the call at `call_at` runs whenever the code after the write at `at` runs: no return
    between them, and not the one statement of an if or a loop, unless the write is in that
    statement, or is one such itself with only such writes between it and the call."""
    if any(not in_lambda(body, r.start()) for r in RETURN.finditer(body, at, call_at)):
        return False
    stmt = statement(body, call_at)
    if stmt <= at or not BRANCH.match(body, stmt):
        return True
    if not BRANCH.match(body, statement(body, at)):
        return False
    between = [s for s in re.split(r'[;{}]', body[body.find(';', at) + 1:stmt]) if s.strip()]
    return all(write.search(s) for s in between)


def followed(body, depth, at, call, write):
    """Whether a call comes after the write at `at` on every road on: in the write's own block, or
    after that block in the block around it, and so on out, never in a branch."""
    d, start = depth[at], at
    while d >= 0:
        end = next((i for i in range(start, len(body)) if depth[i] < d), len(body))
        if any(depth[m.start()] == d and on_every_road(body, depth, at, m.start(), write)
               for m in call.finditer(body, start, end)):
            return True
        d, start = d - 1, end
    return False


def check_file(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        src = strip(f.read())
    faults = []
    for name, line, body in routines(src):
        depth = depths(body)
        # A list of children taken by reference and changed under its own name.
        aliases = ALIAS.findall(body)
        moves = re.compile(MOVES.pattern + ''.join(
            rf'|\b{a}\s*\.\s*(?:insert|erase|push_back|emplace|emplace_back|clear)\b|\berase(?:_if)?\s*\(\s*{a}\b'
            for a in aliases))
        for write, call, what in (
                (DIRTIES, MARKS, 'gives a window something to paint without MarkToPaint'),
                (moves, LAYOUT, 'moves, sizes, shows or re-orders a window without LayoutChanged'),
                (REPARENTS, LAYOUT, 'moves a window to another parent without LayoutChanged')):
            for m in write.finditer(body):
                if not followed(body, depth, m.start(), call, write):
                    where = line + body.count('\n', 0, m.start())
                    faults.append(f'{os.path.relpath(path)}:{where}: {name} {what} after it')
        # A window taken from one parent to another: the marks leading to what it has to paint must
        # lead there from its new parent too (where it has any).
        if REPARENTS.search(body) and re.search(r'\berase(?:_if)?\s*\(', body) and not MARKS.search(body, REPARENTS.search(body).start()):
            where = line + body.count('\n', 0, REPARENTS.search(body).start())
            faults.append(f'{os.path.relpath(path)}:{where}: {name} moves a window to another parent without MarkToPaint '
                          f'after it')
    return faults


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    faults = []
    for path in files_under(sys.argv[1:], ('.cpp',)):
        faults += check_file(path)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)


if __name__ == '__main__':
    main()
