#!/usr/bin/env python3
"""Checks that every file a build tree compiles in batches also compiles on its own: each file of each
batch is compiled syntax only (-fsyntax-only) with its batch's own command. A file that builds only
beside the others of its batch (an include it lacks, a name or an overload it takes from another file)
fails here. The files the tree compiles one by one need no such pass: their build is the check.
For the clang tree (scripts/clang-build.sh), where a syntax pass costs less than the per-file objects it
replaces.

usage: syntax_pass.py <build dir> [jobs]
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def batch_files(batch):
    """The files a generated batch source includes, in order."""
    with open(batch, encoding='utf-8') as f:
        return re.findall(r'^#include "([^"]+)"', f.read(), re.M)


def commands(build):
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        entries = json.load(f)
    for entry in entries:
        batch = entry['file']
        if not re.search(r'/Unity/unity_[^/]*\.(cxx|c)$', batch):
            continue
        args = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
        out = args.index('-o')
        args = [a for a in args[:out] + args[out + 2:] if a != '-c']
        where = args.index(batch)
        for source in batch_files(batch):
            yield entry['directory'], source, args[:where] + [source] + args[where + 1:] + ['-fsyntax-only']


def check(job):
    directory, source, args = job
    run = subprocess.run(args, cwd=directory, capture_output=True, text=True, errors='replace')
    return source, run.returncode, run.stdout + run.stderr


def main():
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 2
    work = list(commands(build))
    if not work:
        sys.exit(f'no batches in {build}: nothing to check')
    failed = []
    with ThreadPoolExecutor(jobs) as pool:
        for source, status, out in pool.map(check, work):
            if status != 0:
                failed.append(source)
                print(f'---- {source} does not compile on its own ----\n{out}', flush=True)
    if failed:
        print(f'syntax pass: {len(failed)} of {len(work)} files do not compile on their own')
        sys.exit(1)
    print(f'syntax pass: the {len(work)} files of the batches compile on their own')


if __name__ == '__main__':
    main()
