#!/usr/bin/env python3
"""Fails when two files of one product target define the same name of their own: a name in an
unnamed namespace, or a static routine or variable at file scope. The build compiles a target's
files in batches, one compiler run each; two such names that meet in a batch either fail to build
or, when their signatures differ, become overloads of each other, and a call may quietly take the
other file's routine. Which files share a batch changes as files come and go, so every pair of the
target counts, not only today's batches; files compiled on their own (those that include the X11
headers) are left out.

The targets come from the file the configuration writes (build/product-targets.txt: name, type,
folder, direct links, sources, the sources compiled on their own; tab-separated). The reading is a
light one: comments, strings and preprocessor lines are dropped, braces followed, and the first
name of each declaration or definition taken.

usage: check_own_names.py <build>/product-targets.txt
"""
import collections
import os
import re
import sys

# Macros that expand to declarations of names the expansion makes unique, or to no name at all.
SKIPPED = {'static_assert', '__attribute__', 'DEFINE_METACLASS', 'DECLARE_METACLASS', 'BEGIN_MESSAGE_TABLE',
           'END_MESSAGE_TABLE', 'MESSAGE_HANDLER'}


def strip(src):
    src = re.sub(r'//[^\n]*', '', src)
    src = re.sub(r'/\*.*?\*/', '', src, flags=re.S)
    src = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\\n])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\\n])*'", "''", src)
    return re.sub(r'^[ \t]*#[^\n]*(\\\n[^\n]*)*', '', src, flags=re.M)


def declared_name(head):
    """The name a declaration at namespace scope introduces, or None."""
    head = re.sub(r'\[\[.*?\]\]', '', re.sub(r'\s+', ' ', head)).strip()
    head = re.sub(r'^template ?<.*?> ?(?=[a-z])', '', head)
    if not head or head.startswith(('using namespace', 'friend ', 'extern "')):
        return None
    m = re.match(r'(?:(?:inline|static|constexpr|const|volatile|typedef) )*(?:struct|class|union|enum(?: class| struct)?) (\w+)', head)
    if m and '(' not in head.split(m.group(1), 1)[0]:
        return m.group(1)
    m = re.match(r'using (\w+) ?=', head)
    if m:
        return m.group(1)
    left = head.split('=')[0]
    if '(' in left:
        m = re.search(r'(\w+(?:::~?\w+)*) ?\(', left)
        if not m or '::' in m.group(1):
            return None  # a member defined out of its class, or an operator
        name = m.group(1)
        return None if name in ('operator', 'decltype', 'alignas', 'sizeof', 'noexcept') else name
    m = re.search(r'(\w+) ?(\[[^\]]*\] ?)*$', left.strip())
    return m.group(1) if m else None


def own_names(path):
    """Names path defines in its unnamed namespaces, and static names at file scope."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    names = set()
    scopes = []  # 'unnamed', 'named' namespace, or 'other' (a class, function or initialiser body)
    head = ''
    for c in text:
        if c not in '{};':
            head += c
            continue
        statement = head.strip()
        head = ''
        namespaces_only = all(s != 'other' for s in scopes)
        own = namespaces_only and ('unnamed' in scopes or re.match(r'(?:inline |constexpr )*static ', statement))
        if c == '{' and re.fullmatch(r'(inline\s+)?namespace', statement):
            scopes.append('unnamed')
            continue
        if c == '{' and re.fullmatch(r'(inline\s+)?namespace\s+[\w:]+', statement):
            scopes.append('named')
            continue
        if c in '{;' and own:
            name = declared_name(statement)
            if name and name not in SKIPPED:
                names.add(name)
        if c == '{':
            scopes.append('other')
        elif c == '}' and scopes:
            scopes.pop()
    return names


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    clashes = []
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            name, _kind, _folder, _links, sources, apart = line.rstrip('\n').split('\t')
            alone = set(apart.split(';'))
            owners = collections.defaultdict(list)
            for source in sources.split(';'):
                if source.endswith('.cpp') and source not in alone and os.path.exists(source):
                    for own in own_names(source):
                        owners[own].append(source)
            for own, files in sorted(owners.items()):
                if len(files) > 1:
                    shown = ', '.join(os.path.relpath(p) for p in sorted(files))
                    clashes.append(f'{name}: "{own}" is a name of its own in {shown}')
    for clash in clashes:
        print(clash)
    if clashes:
        print(f'{len(clashes)} names of a file\'s own defined again in another file of the target: rename one, or '
              'share it from a header')
        sys.exit(1)


if __name__ == '__main__':
    main()
