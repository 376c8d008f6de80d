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
           'END_MESSAGE_TABLE', 'MESSAGE_HANDLER',
           # GoogleTest's
           'TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'TYPED_TEST_P', 'TYPED_TEST_SUITE', 'TYPED_TEST_SUITE_P',
           'REGISTER_TYPED_TEST_SUITE_P', 'INSTANTIATE_TEST_SUITE_P', 'INSTANTIATE_TYPED_TEST_SUITE_P',
           'GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST', 'MATCHER', 'MATCHER_P', 'MATCHER_P2', 'ACTION', 'ACTION_P',
           # GoogleTest's printers, one overload per type by design
           'PrintTo'}


def strip(src):
    src = re.sub(r'//[^\n]*', '', src)
    src = re.sub(r'/\*.*?\*/', '', src, flags=re.S)
    src = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\\n])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\\n])*'", "''", src)
    # A class's tables (published properties, messages): members of the class, in macros that open
    # braces the reading would not see.
    src = re.sub(r'\bBEGIN_(\w+)_TABLE\b.*?\bEND_\1_TABLE\b', '', src, flags=re.S)
    return re.sub(r'^[ \t]*#[^\n]*(\\\n[^\n]*)*', '', src, flags=re.M)


def declared_name(head):
    """The name a declaration at namespace scope introduces, or None."""
    head = re.sub(r'\[\[.*?\]\]', '', re.sub(r'\s+', ' ', head)).strip()
    head = re.sub(r'^template ?<.*?> ?(?=[a-z])', '', head)
    if not head or head.startswith(('using namespace', 'using enum ', 'friend ', 'extern "')):
        return None
    if re.match(r'enum(?: class| struct)? ?[:{]', head):
        return None  # an enumeration without a name: its enumerators are not taken
    m = re.match(r'(?:(?:inline|static|constexpr|const|volatile|typedef) )*(?:struct|class|union|enum(?: class| struct)?) (\w+)', head)
    if m and '(' not in head.split(m.group(1), 1)[0]:
        return m.group(1)
    m = re.match(r'using (\w+) ?=', head)
    if m:
        return m.group(1)
    left = head.split('=')[0]
    # Template arguments hold no declared name (`std::function<void(int)> Make(...)`).
    while re.search(r'<[^<>]*>', left):
        left = re.sub(r'<[^<>]*>', '', left)
    if '(' in left:
        m = re.search(r'(\w+(?:::~?\w+)*) ?\(', left)
        if not m or '::' in m.group(1):
            return None  # a member defined out of its class, or an operator
        name = m.group(1)
        return None if name in ('operator', 'decltype', 'alignas', 'sizeof', 'noexcept') else name
    m = re.search(r'(::)?(\w+) ?(\[[^\]]*\] ?)*$', left.strip())
    return m.group(2) if m and not m.group(1) else None  # not a member defined out of its class


def later_declarators(statement):
    """The names after the first of a variable declaration that declares several (`int a = 1, b = 2`):
    the pieces after its commas outside brackets of any kind."""
    if re.match(r'\s*(using|typedef|enum|struct|class|union|template)\b', statement):
        return []
    pieces, depth, piece = [], 0, ''
    for c in statement:
        if c in '([{<':
            depth += 1
        elif c in ')]}>':
            depth -= 1
        elif c == ',' and depth == 0:
            pieces.append(piece)
            piece = ''
            continue
        piece += c
    pieces.append(piece)
    names = []
    for p in pieces[1:]:
        m = re.match(r'\s*\*?\s*(\w+)\s*(=|\[|$)', p)
        if m:
            names.append(m.group(1))
    return names


def declarations(path):
    """Each name path declares at namespace scope: (name, whether it is the file's own (an unnamed
    namespace, or static), whether it is a routine)."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    found = []
    scopes = []  # 'unnamed', 'named' namespace, or 'other' (a class, function or initialiser body)
    head = ''
    for c in text:
        if c not in '{};':
            head += c
            continue
        # A macro that needs no semicolon after it (DEFINE_METACLASS(T)) leaves its call before the next
        # declaration or namespace.
        statement = re.sub(r'^(?:[A-Z][A-Z0-9_]*\s*\([^()]*\)\s*)+', '', head.strip())
        head = ''
        namespaces_only = all(s != 'other' for s in scopes)
        # A static routine may come after its template head or attributes.
        bare = re.sub(r'^(?:template\s*<[^{;]*?>\s*|\[\[.*?\]\]\s*)+', '', statement)
        own = 'unnamed' in scopes or re.match(r'(?:(?:inline|constexpr|\[\[.*?\]\])\s+)*static\s', bare) is not None
        if c == '{' and re.fullmatch(r'(inline\s+)?namespace', statement):
            scopes.append('unnamed')
            continue
        if c == '{' and re.fullmatch(r'(inline\s+)?namespace\s+[\w:]+', statement):
            scopes.append('named')
            continue
        if c in '{;' and namespaces_only:
            name = declared_name(statement)
            if name and name not in SKIPPED:
                kind = re.sub(r'\s+', ' ', statement.split('=')[0])
                routine = '(' in kind and not re.search(r'\b(struct|class|union|enum|using)\b', kind.split('(')[0])
                found.append((name, own, routine))
                if not routine:
                    found.extend((more, own, False) for more in later_declarators(statement) if more not in SKIPPED)
        if c == '{':
            scopes.append('other')
        elif c == '}' and scopes:
            scopes.pop()
    return found


def own_names(path):
    """Names path defines in its unnamed namespaces, and static names at file scope."""
    return {name for name, own, _ in declarations(path) if own}


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def included_headers(path, roots, seen):
    """The headers path includes with quotes, and those they include, found beside the including file
    or under one of roots; added to seen."""
    text = open(path, encoding='utf-8', errors='replace').read()
    for name in INCLUDE.findall(text):
        for base in [os.path.dirname(path)] + roots:
            header = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(header):
                if header not in seen:
                    seen.add(header)
                    included_headers(header, roots, seen)
                break
    return seen


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    clashes = []
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    roots = [root, os.path.join(root, 'tests')]
    header_names = {}  # header: the names it declares at namespace scope
    for list_file in sys.argv[1:]:
        with open(list_file, encoding='utf-8') as f:
            lines = f.read().splitlines()
        for line in lines:
            name, _kind, folder, _links, sources, apart = line.split('\t')
            alone = set(apart.split(';'))
            batched = [s for s in sources.split(';') if s.endswith('.cpp') and s not in alone and os.path.exists(s)]
            owners = collections.defaultdict(list)
            for source in batched:
                for own in own_names(source):
                    owners[own].append(source)
            for own, files in sorted(owners.items()):
                if len(files) > 1:
                    shown = ', '.join(os.path.relpath(p) for p in sorted(files))
                    clashes.append(f'{name}: "{own}" is a name of its own in {shown}')
            # A name of a file's own (a routine, type or variable) named as one that a header of the batch
            # declares: in a batch, a later file's call or use meant for the header's name may take the
            # file's own, which its unnamed namespace puts nearer.
            declared = collections.defaultdict(set)
            for source in batched:
                for header in included_headers(source, roots, set()):
                    if header not in header_names:
                        header_names[header] = {n for n, own, _ in declarations(header) if not own}
                    for declared_name_ in header_names[header]:
                        declared[declared_name_].add(header)
            for source in batched:
                for own, is_own, routine in declarations(source):
                    if is_own and own in declared:
                        kind = 'routine' if routine else 'name'
                        headers = ', '.join(sorted(os.path.relpath(h) for h in declared[own]))
                        clashes.append(f'{name}: "{own}" is a {kind} of its own in {os.path.relpath(source)} and '
                                       f'one that {headers} declares')
    for clash in sorted(set(clashes)):
        print(clash)
    if clashes:
        print(f'{len(set(clashes))} names of a file\'s own defined again in another file of the target or declared by '
              'a header its batch may include: rename one, or share it from a header')
        sys.exit(1)


if __name__ == '__main__':
    main()
