#!/usr/bin/env python3
"""Fails when a class's event setter does more than store the event that a public field (or an
accessor handing out the store by reference) of the class or of a base also sets. Events are set
through their fields as often as through their setters; work that only the setter does (handing the
handler to a component, starting a timer) is skipped by the field, and the handler never fires. Such
work belongs where the event fires, or where the component is made, asking the field as it stands.

An event is a member named On<Something>. The reading is a light one: comments and strings are
dropped, classes are found by their braces, and a setter is Set<Event>(...) { ... } inside the class or
<Class>::Set<Event>(...) { ... } in any file of the folders. Bases are followed by name.

usage: check_event_setters.py <folder>...
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_header_namespaces import strip  # noqa: E402  comments and strings emptied, lines kept

HEADERS = ('.h', '.hh', '.hpp')
SOURCES = HEADERS + ('.cpp', '.cc')

CLASS = re.compile(r'\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::\s*([^{;()]*))?\{')
FIELD = re.compile(r'(?:^|(?<=[;{}:]))\s*(?!return\b|using\b|typedef\b|friend\b)[\w:<>,\s*&()]*?[\w>]\s+(On\w+)\s*'
                   r'(?:=[^;{}]*|\{[^{};]*\})?;')
ACCESSOR = re.compile(r'&\s*(On\w+)\s*\(\s*\)\s*(?:const\s*)?\{\s*return\s+(\w+)\s*;\s*\}')
INLINE_SETTER = re.compile(r'\bSet(On\w+)\s*\([^()]*\)\s*(?:const\s*)?(?:override\s*|final\s*)*\{')
OUTER_SETTER = re.compile(r'\b(\w+)::Set(On\w+)\s*\([^()]*\)\s*(?:override\s*)?\{')
ACCESS = re.compile(r'\b(public|protected|private)\s*:(?!:)')


def closing(src, start):
    """The index of the brace that closes the one at start."""
    depth = 0
    for i in range(start, len(src)):
        if src[i] == '{':
            depth += 1
        elif src[i] == '}':
            depth -= 1
            if depth == 0:
                return i
    return len(src) - 1


def top_level(body):
    """The class body without what nested braces hold (routines' bodies, nested classes), so that
    only its own members are read; each nested part leaves its braces."""
    out, depth = [], 0
    for c in body:
        if c == '{':
            if depth == 0:
                out.append('{')
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                out.append('}')
        elif depth == 0:
            out.append(c)
    return ''.join(out)


def public_parts(kind, body):
    """The parts of a class body under public access."""
    parts, public, last = [], kind == 'struct', 0
    for m in ACCESS.finditer(body):
        if public:
            parts.append(body[last:m.start()])
        public, last = m.group(1) == 'public', m.end()
    if public:
        parts.append(body[last:])
    return ' '.join(parts)


class TClass:
    def __init__(self, name, bases, place):
        self.name, self.bases, self.place = name, bases, place
        self.stores = {}  # event -> the names a pure setter may store into
        self.setters = []  # (event, body, place)


def line_of(src, index):
    return src.count('\n', 0, index) + 1


def read(folders):
    classes, outer = {}, []
    for folder in folders:
        if not os.path.isdir(folder):
            sys.exit(f'{folder}: no such folder')
        for dirpath, dirnames, filenames in os.walk(folder):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name))
                with open(path, encoding='utf-8', errors='replace') as f:
                    src = strip(f.read())
                for m in OUTER_SETTER.finditer(src):
                    end = closing(src, m.end() - 1)
                    outer.append((m.group(1), m.group(2), src[m.end():end], f'{path}:{line_of(src, m.start())}'))
                if not name.endswith(HEADERS):
                    continue
                for m in CLASS.finditer(src):
                    end = closing(src, m.end() - 1)
                    body = src[m.end():end]
                    bases = re.findall(r'(?:public|protected|private|virtual)?\s*([\w:]+)(?:<[^>]*>)?\s*(?:,|$)',
                                       m.group(3) or '')
                    c = TClass(m.group(2), [b.split('::')[-1] for b in bases if b],
                               f'{path}:{line_of(src, m.start())}')
                    own = top_level(body)
                    shown = public_parts(m.group(1), own)
                    for f in FIELD.finditer(shown):
                        c.stores.setdefault(f.group(1), set()).add(f.group(1))
                    for a in ACCESSOR.finditer(public_parts(m.group(1), body)):
                        c.stores.setdefault(a.group(1), set()).add(a.group(2))
                    for s in INLINE_SETTER.finditer(body):
                        if top_level(body[:s.start()]).count('{') != top_level(body[:s.start()]).count('}'):
                            continue  # inside a routine or a nested class
                        send = closing(body, s.end() - 1)
                        c.setters.append((s.group(1), body[s.end():send], f'{path}:{line_of(src, m.end() + s.start())}'))
                    # A class declared in several headers (a forward one has no braces) keeps the fullest.
                    if c.name not in classes or len(c.stores) + len(c.setters) > 0:
                        classes.setdefault(c.name, c)
                        if classes[c.name] is not c:
                            classes[c.name].stores.update(c.stores)
                            classes[c.name].setters += c.setters
                            classes[c.name].bases += c.bases
    for cls, event, body, place in outer:
        if cls in classes:
            classes[cls].setters.append((event, body, place))
    return classes


def stores_of(classes, name, event, seen=None):
    """The stores of a public event field or accessor of the class or a base, or None."""
    seen = seen or set()
    if name in seen or name not in classes:
        return None
    seen.add(name)
    c = classes[name]
    if event in c.stores:
        return c.stores[event]
    for base in c.bases:
        found = stores_of(classes, base, event, seen)
        if found is not None:
            return found
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    classes = read(sys.argv[1:])
    found = []
    for c in classes.values():
        for event, body, place in c.setters:
            stores = stores_of(classes, c.name, event)
            if stores is None:
                continue
            statements = [s.strip() for s in body.split(';') if s.strip()]
            pure = len(statements) == 1 and re.fullmatch(
                r'(?:this\s*->\s*)?(\w+)\s*=\s*[^=].*', statements[0], re.S) is not None and re.match(
                    r'(?:this\s*->\s*)?(\w+)', statements[0]).group(1) in stores
            if not pure:
                found.append(f'{place}: {c.name}::Set{event} does more than store {event}, which a public field sets '
                             'too: the field skips that work')
    for line in sorted(found):
        print(line)
    if found:
        print(f'{len(found)} event setters do work their fields skip: do it where the event fires or where the '
              'component is made, asking the field as it stands')
        sys.exit(1)


if __name__ == '__main__':
    main()
