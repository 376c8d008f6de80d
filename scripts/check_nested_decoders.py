#!/usr/bin/env python3
"""Fails when a routine runs a reader with a cancel flag of its own outside TIENestedRun: a decoder
inside another format's reader (a thumbnail, a strip's JPEG, a video's frame) must read the load's
cancel, or the load's cancel does not reach it and a costly inner file runs to its end, and it must
be listed (IENestedDecoders) for the cost tests to find. A routine that declares a local TIEAbortFlag
and calls a reader (Read...Stream, Decode..., a load of the image component) without a TIENestedRun
in the same routine is such a decoder. Writers (a thumbnail written into a file) are saves and make
their own flag.

The reading is a light one: comments and strings are dropped and a routine is the outermost braces
whose head ends with a parameter list.

usage: check_nested_decoders.py <folder>...
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_header_namespaces import strip  # noqa: E402  comments and strings emptied, lines kept

SOURCES = ('.cpp', '.cc', '.h')
OWN_FLAG = re.compile(r'\bTIEAbortFlag\s+\w+\s*(?:;|\{\s*\})')
READER = re.compile(r'\b(Read\w*Stream|Decode\w+|LoadFrom\w+|IELoad\w+)\s*\(')
HEAD_ENDS = re.compile(r'\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?::[^{;]*)?$')


def routines(src):
    """(start, end) of each outermost brace block whose head is a routine's."""
    out, stack = [], []
    for i, c in enumerate(src):
        if c == '{':
            head = src[max(0, i - 400):i]
            head = head[max(head.rfind(';'), head.rfind('}'), head.rfind('{')) + 1:].strip()
            routine = bool(HEAD_ENDS.search(head)) and not re.match(r'(namespace|class|struct|enum)\b', head)
            stack.append((i, routine))
        elif c == '}' and stack:
            start, routine = stack.pop()
            if routine and not any(r for _, r in stack):
                out.append((start, i))
    return out


def findings(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        src = strip(f.read())
    found = []
    for start, end in routines(src):
        body = src[start:end]
        flag = OWN_FLAG.search(body)
        if not flag or 'TIENestedRun' in body:
            continue
        call = READER.search(body)
        if call:
            line = src.count('\n', 0, start + flag.start()) + 1
            found.append(f'{path}:{line}: a flag of its own for {call.group(1)} outside TIENestedRun')
    return found


def main(folders):
    found = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(SOURCES) and not name.startswith('IENestedDecoder.'):
                    found += findings(os.path.join(root, name))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
