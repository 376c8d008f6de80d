#!/usr/bin/env python3
"""Fails when a header opens an unnamed namespace. Each file that includes the header gets a type of
its own from it, so a class of a header that holds one (a member, a base, a template argument) is a
different class in every file while its name says it is one: g++ reports it (-Wsubobject-linkage)
only in a tree that compiles file by file, where it is an error, and not in the batched trees CI
builds, where every file of a batch is an included one and the warning is off. A header's own helpers
go into a named namespace (a detail one when they are not meant for its users) and its routines are
inline.

The reading is a light one: comments and strings are dropped before the namespaces are looked for.
Source files (.cpp, .c) are not read: an unnamed namespace is what keeps their names their own.

usage: check_header_namespaces.py <folder>...
"""
import os
import re
import sys

HEADERS = ('.h', '.hh', '.hpp', '.hxx', '.inc', '.ipp')
# "namespace {", "inline namespace {", with attributes between the keyword and the brace.
UNNAMED = re.compile(r'\bnamespace\s*(?:\[\[.*?\]\]\s*|__attribute__\s*\(\(.*?\)\)\s*)*\{', re.S)


def blank(match):
    """The text of a comment or string, emptied but for its line breaks, so lines keep their numbers."""
    text = match.group(0)
    if text.startswith(('"', "'", 'R"')):
        return '""' + '\n' * text.count('\n')
    return ' ' + '\n' * text.count('\n')


def strip(src):
    return re.sub(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, src,
                  flags=re.S)


def unnamed_namespaces(path):
    """The line of each unnamed namespace the file opens."""
    with open(path, encoding='utf-8', errors='replace') as f:
        src = strip(f.read())
    return [src.count('\n', 0, m.start()) + 1 for m in UNNAMED.finditer(src)]


def files_under(folders, suffixes):
    """The files of the folders (each must be one) whose names end with one of the suffixes, in order."""
    for folder in folders:
        if not os.path.isdir(folder):
            sys.exit(f'{folder}: no such folder')
        for dirpath, dirnames, filenames in os.walk(folder):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(suffixes):
                    yield os.path.join(dirpath, name)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    found = []
    for path in files_under(sys.argv[1:], HEADERS):
        found += [f'{os.path.relpath(path)}:{line}' for line in unnamed_namespaces(path)]
    for place in found:
        print(f'{place}: a header opens an unnamed namespace')
    if found:
        print(f'{len(found)} unnamed namespaces in headers: a class of a header that holds one of their types differs '
              'from one including file to the next; name the namespace (and make its routines inline)')
        sys.exit(1)


if __name__ == '__main__':
    main()
