#!/usr/bin/env python3
"""Fails when a test program may run a test without a deadline of its own. Every test waits for
something (a thread, a server, a window, a file), and a wait that never ends must fail its test, named,
instead of holding up the run: the shared main of the tests (tests/support/TestMain.cpp) appends the
deadline watch (tests/support/TestDeadline.h) to GoogleTest's listeners before it runs them. So every
test program must take that main: link test_support, and have no main of its own in its sources or in
those of the test libraries it links; and the shared main must append the watch before RUN_ALL_TESTS.

The programs come from the file the configuration writes (build/test-targets.txt: name, type, folder,
direct links, sources, the sources compiled on their own; tab-separated).

usage: check_test_deadlines.py <build>/test-targets.txt
"""
import re
import sys

MAIN = re.compile(r'^[ \t]*(?:extern "C" )?(?:int|auto)[ \t]+main[ \t]*\(', re.M)
WATCH = re.compile(r'listeners\(\)\.Append\(\s*NewTestDeadlineWatch\(\)\s*\)')


def own_mains(sources):
    """The sources that define a main, each with its line."""
    found = []
    for source in sources:
        with open(source, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in MAIN.finditer(text):
            found.append(f'{source}:{text.count(chr(10), 0, m.start()) + 1}')
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    targets = {}
    with open(sys.argv[1]) as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            if len(fields) < 5:
                continue
            name, kind, _, links, sources = fields[:5]
            targets[name] = (kind, [l for l in links.split(';') if l], [s for s in sources.split(';') if s])
    faults = []
    support = targets.get('test_support')
    if support is None:
        faults.append('no test_support target: the shared main of the tests is missing')
    else:
        mains = [s for s in support[2] if s.endswith('TestMain.cpp')]
        text = open(mains[0], encoding='utf-8').read() if mains else ''
        appended = WATCH.search(text)
        run = text.find('RUN_ALL_TESTS')
        if not appended or run < 0 or appended.start() > run:
            faults.append(f'{mains[0] if mains else "test_support"}: the shared main does not append '
                          'NewTestDeadlineWatch() to the listeners before RUN_ALL_TESTS')
    programs = sorted(n for n, (kind, _, _) in targets.items() if kind == 'EXECUTABLE')
    for name in programs:
        _, links, sources = targets[name]
        if 'test_support' not in links:
            faults.append(f'{name}: does not link test_support, so its tests run without the deadline of the '
                          'shared main')
        # Its own sources and those of the test libraries it links, but the shared main's.
        libraries = [l for l in links if l in targets and targets[l][0] != 'EXECUTABLE']
        seen = sources + [s for l in libraries for s in targets[l][2] if not s.endswith('TestMain.cpp')]
        for where in own_mains(seen):
            faults.append(f'{where}: {name} has a main of its own, which runs its tests without the deadline '
                          'of the shared main')
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f'check_test_deadlines: {len(programs)} test programs run their tests under the shared main\'s deadline')


if __name__ == '__main__':
    main()
