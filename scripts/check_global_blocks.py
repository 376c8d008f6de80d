#!/usr/bin/env python3
"""Refuses a GlobalAlloc or GlobalLock whose result is used without a test for null.

GlobalAlloc gives null when memory runs out, and GlobalLock null for a handle that names no block: a copy
that wrote into the block unchecked ended the program where the operator should have been told. Each call
must either declare the variable an if tests (if (HGLOBAL m = GlobalAlloc(...))), or be assigned to a
variable that one of the next lines tests for null (!m, m == nullptr, m != nullptr, if (m), m ? ...).

usage: check_global_blocks.py <folder>...
Exit 1 naming each call used unchecked.
"""
import os
import re
import sys

CALL = re.compile(r'\bGlobal(Alloc|Lock)\s*\(')
# A declaration or definition of the routines themselves.
OWN = re.compile(r'^\s*(HGLOBAL|void\s*\*|LPVOID)\s+Global(Alloc|Lock)\s*\(\s*(UINT|HGLOBAL)\b')
ASSIGNED = re.compile(r'(\w+)\s*=(?!=)(?:[^=;]|[!=<>]=)*$')
IF_DECLARED = re.compile(r'\bif\s*\(\s*(const\s+)?[\w:<>]+\s*\*?\s*(\w+)\s*=\s*[^;]*$')
LOOKAHEAD = 8


def tested(name, text):
    n = re.escape(name)
    return re.search(r'!\s*%s\b|\b%s\s*[!=]=\s*(nullptr|NULL)\b|\bif\s*\(\s*%s\s*\)|\b%s\s*\?' % (n, n, n, n), text)


def check_file(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = f.read().split('\n')
    found = []
    for i, line in enumerate(lines):
        code = line.split('//')[0]
        for m in CALL.finditer(code):
            if OWN.match(code):
                continue
            before = code[:m.start()]
            # The statement so far, from the line's start (a statement split before the call: its lines
            # above too).
            j = i
            while j > 0 and not re.search(r'[;{}]\s*$', lines[j - 1].split('//')[0]) and i - j < 3:
                j -= 1
                before = lines[j].split('//')[0] + ' ' + before
            if IF_DECLARED.search(before):
                continue
            a = ASSIGNED.search(before)
            after = code[m.end():] + '\n' + '\n'.join(l.split('//')[0] for l in lines[i + 1:i + LOOKAHEAD])
            if a and tested(a.group(1), after):
                continue
            found.append('%s:%d: the result of Global%s is used without a test for null' % (path, i + 1, m.group(1)))
    return found


def main(folders):
    found = []
    files = 0
    for folder in folders:
        for dirpath, _, names in os.walk(folder):
            for name in sorted(names):
                if name.endswith(('.cpp', '.h')):
                    files += 1
                    found += check_file(os.path.join(dirpath, name))
    for f in found:
        print(f)
    print('check_global_blocks: %d files, %d calls used unchecked' % (files, len(found)))
    return 1 if found else 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
