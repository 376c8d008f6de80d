#!/usr/bin/env python3
"""Fails when a file of the product code includes a header of a library that its target does not
link, directly or through the libraries it links: such a header compiles, but the code behind it
may be missing at link time, or the layering turns round unseen.

The targets come from the file the configuration writes (build/product-targets.txt: name, type,
folder, direct links, sources, and the sources compiled on their own, which this check does not
read). A source belongs to the target that lists it; a header to the library of its folder (the
deepest folder that has one). Includes are written from the top of the checkout
("image/model/core/IETypes.h"); those that name no file of a product folder are skipped.

usage: check_includes.py <build>/product-targets.txt
"""
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def read_targets(path):
    targets = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            name, kind, folder, links, sources, _apart = line.rstrip('\n').split('\t')
            targets[name] = {'kind': kind, 'folder': folder, 'links': [l for l in links.split(';') if l],
                             'sources': [s for s in sources.split(';') if s]}
    return targets


def reach(targets, name, seen=None):
    """The target and every product target it links, directly or not."""
    seen = set() if seen is None else seen
    if name not in seen:
        seen.add(name)
        for dep in targets[name]['links']:
            if dep in targets:
                reach(targets, dep, seen)
    return seen


def main():
    targets = read_targets(sys.argv[1])
    root = os.path.commonpath([t['folder'] for t in targets.values()])
    # The library of each folder (a folder with a program and a library: the library).
    libraries = {}
    for name, t in sorted(targets.items(), key=lambda kv: kv[1]['kind'] == 'EXECUTABLE'):
        libraries.setdefault(t['folder'], name)

    def folder_target(path):
        d = os.path.dirname(path)
        while d.startswith(root) and d != root:
            if d in libraries:
                return libraries[d]
            d = os.path.dirname(d)
        return None

    owner = {}
    for name, t in targets.items():
        for s in t['sources']:
            owner[s] = name
    files = set(owner)
    for folder in libraries:
        for dirpath, _, names in os.walk(folder):
            files.update(os.path.join(dirpath, n) for n in names if n.endswith('.h'))

    faults = []
    for path in sorted(files):
        target = owner.get(path) or folder_target(path)
        if target is None or not os.path.isfile(path):
            continue
        allowed = reach(targets, target)
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            included = os.path.join(root, match.group(1))
            if not os.path.isfile(included):
                continue
            reached = folder_target(included)
            if reached is not None and reached not in allowed:
                line = text.count('\n', 0, match.start()) + 1
                faults.append(f'{os.path.relpath(path, root)}:{line}: includes {match.group(1)} of {reached}, '
                              f'which {target} does not link')
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f'check_includes: {len(files)} files of {len(targets)} targets include only what their target links')


if __name__ == '__main__':
    main()
