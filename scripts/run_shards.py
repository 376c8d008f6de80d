#!/usr/bin/env python3
"""Runs the tests of a build folder a program at a time, each program split into a few shards that run
in parallel, instead of a process per test: in the instrumented build starting a process costs more than
most tests, and in every build a shard that hangs or dies is stopped and named with the test it was in.
A program is cut into shards by its tests' count and their measured times (shard_times.txt), so that a
few slow tests get shards of their own; the times the run measured check the table (a slow test it does
not list, a row that names no test fail the run: shard_table_check.py). The tests are every test ctest
lists but those whose label matches the regex given (so that a new folder's tests run without being
named here), with the same working folder and environment. A test that is no GoogleTest case cannot be sharded and fails the run: its
label belongs in the regex.

usage: run_shards.py <build dir> <regex of the labels left out> [jobs]
"""
import fnmatch
import json
import math
import os
import selectors
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from shard_table_check import table_faults

# A shard that runs longer than this has hung (a test that hangs fails instead of holding up CI). A hung
# X tool or modal loop ends its test far sooner (20 s, a minute). Shards are cut by the tests' measured
# times (shard_times.txt) to at most SHARD_BUDGET seconds on a quiet machine, a third of this limit and
# less, so that a machine at half speed and slower still passes; the run prints its slowest shards with
# their share of the limit, for the margin to be followed.
SHARD_TIMEOUT = 430
SHARD_BUDGET = 60
# After the kill, the shard's output is read for at most this long: something it started that left its
# session still holding the pipe (a daemon) cannot hold up the run.
DRAIN_SECONDS = 5
# Tests per shard at most: small enough to spread the slow programs over every core.
TESTS_PER_SHARD = 30
# What a test the table does not list is taken to take (shard_table_check.py fails the run when one
# takes a long test's share).
DEFAULT_SECONDS = 1.0
TIMES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'shard_times.txt')


def measured_times(path):
    """The table's patterns (fnmatch, of GoogleTest names) and their seconds, in the table's order."""
    table = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            try:
                table.append((fields[0], float(fields[1])))
            except (IndexError, ValueError):
                sys.exit(f'{path}:{number}: not "<test pattern> <seconds>": {line}')
    return table


def test_seconds(table, test):
    """The measured seconds of the table's first pattern that matches the test, or None."""
    return next((seconds for pattern, seconds in table if fnmatch.fnmatchcase(test, pattern)), None)


def cut_shards(tests, table):
    """A program's tests in shards of at most TESTS_PER_SHARD tests and, where one test alone does not
    outlast it, SHARD_BUDGET measured seconds: the longest test first into the shard with the least
    time so far. Each shard's tests in the program's order, and its measured seconds."""
    seconds = {t: test_seconds(table, t) or DEFAULT_SECONDS for t in tests}
    # A test beyond the budget fills a shard alone.
    filled = sum(min(s, SHARD_BUDGET) for s in seconds.values())
    count = max(1, math.ceil(len(tests) / TESTS_PER_SHARD), math.ceil(filled / SHARD_BUDGET))
    shards = [[0.0, []] for _ in range(count)]
    for test in sorted(tests, key=lambda t: -seconds[t]):
        open_shards = [s for s in shards if len(s[1]) < TESTS_PER_SHARD] or shards
        shard = min(open_shards, key=lambda s: s[0])
        shard[0] += seconds[test]
        shard[1].append(test)
    order = {t: i for i, t in enumerate(tests)}
    return [(sorted(names, key=order.get), time) for time, names in shards if names]


def programs(build, left_out):
    listed = subprocess.run(['ctest', '--test-dir', build, '-LE', left_out, '--show-only=json-v1'],
                            check=True, capture_output=True, text=True).stdout
    found = {}
    for test in json.loads(listed)['tests']:
        command = test.get('command') or []
        name = next((a.split('=', 1)[1] for a in command if a.startswith('--gtest_filter=')), None)
        if name is None:
            sys.exit(f'{test["name"]} is no test of a test program: leave its label out ({left_out} does not match it)')
        props = {p['name']: p['value'] for p in test.get('properties', [])}
        env = dict(e.split('=', 1) for e in props.get('ENVIRONMENT', []))
        entry = found.setdefault(command[0], {'dir': props.get('WORKING_DIRECTORY', build), 'env': env,
                                              'tests': []})
        entry['tests'].append(name)
    return found


def session_left(session):
    """The processes of a session that are not yet gone (zombies are)."""
    left = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                stat = f.read()
        except OSError:
            continue
        # After the name in brackets: state, parent, group, session.
        state, _, _, sid = stat[stat.rindex(')') + 2:].split()[:4]
        if int(sid) == session and state != 'Z':
            left.append(int(entry))
    return left


def stop_session(session):
    """Kills every process of the shard's session: its group, and the groups its tests gave the commands
    they started (the tests' shell helper runs each in one of its own)."""
    for _ in range(10):
        left = session_left(session)
        if not left:
            return
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.05)


def read_until(pipe, deadline, chunks):
    """Reads the pipe into chunks until its end (True) or the deadline (False)."""
    with selectors.DefaultSelector() as selector:
        selector.register(pipe, selectors.EVENT_READ)
        while True:
            left = deadline - time.monotonic()
            if left <= 0 or not selector.select(left):
                return False
            data = os.read(pipe.fileno(), 65536)
            if not data:
                return True
            chunks.append(data)


RUN, PASSED, SKIPPED = '[ RUN      ] ', '[       OK ] ', '[  SKIPPED ] '
ENDED = (PASSED, '[  FAILED  ] ', SKIPPED)


def unfinished_test(out):
    """The test a shard's output shows begun and not ended, if any."""
    running = None
    for line in out.splitlines():
        if line.startswith(RUN):
            running = line[len(RUN):].strip()
        elif line.startswith(ENDED):
            running = None
    return running


def test_times(out):
    """The seconds each test that ran took, as GoogleTest gives them (a skipped test did not run)."""
    took = {}
    for line in out.splitlines():
        if line.startswith(ENDED) and not line.startswith(SKIPPED) and line.endswith(' ms)'):
            name, _, ms = line[len(PASSED):].rpartition(' (')
            try:
                took[name.strip()] = int(ms[:-len(' ms)')]) / 1000
            except ValueError:
                pass
    return took


def shown(out):
    """A shard's output without the lines of the tests that passed (their start, their own output and
    their end), so that a failing shard shows the failures and what came between the tests."""
    kept, test = [], None
    for line in out.splitlines(keepends=True):
        if line.startswith(RUN):
            kept += test or []
            test = [line]
        elif test is not None:
            test.append(line)
            if line.startswith(ENDED):
                kept += [] if line.startswith(PASSED) else test
                test = None
        else:
            kept.append(line)
    return ''.join(kept + (test or []))


def run_shard(exe, info, tests, index, count):
    env = dict(os.environ, **info['env'])
    # Only the shard's tests; a program holds tests of one label.
    # Not brief: a shard that dies names the test it was in by the last test it began (shown() keeps
    # only what the tests that passed leave out).
    args = [exe, '--gtest_filter=' + ':'.join(tests)]
    start = time.monotonic()
    # A session of its own: at the limit the servers and tools the tests started go with the program,
    # those in groups of their own too.
    shard = subprocess.Popen(args, cwd=info['dir'], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
    chunks = []
    deadline = start + SHARD_TIMEOUT
    done = read_until(shard.stdout, deadline, chunks)
    if done:
        try:
            shard.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            done = False
    out = b''.join(chunks).decode(errors='replace')
    if done:
        status = shard.returncode
        if status < 0:
            running = unfinished_test(out)
            status = f'died by {signal.Signals(-status).name}' + (f' while running {running}' if running else
                                                                    ' outside every test')
    else:
        stop_session(shard.pid)
        # Whatever holds the output now left the session (a daemon): the run does not wait for it.
        drained = read_until(shard.stdout, time.monotonic() + DRAIN_SECONDS, chunks)
        shard.wait()
        out = b''.join(chunks).decode(errors='replace')
        status = f'hung: stopped at the shard limit of {SHARD_TIMEOUT} s'
        running = unfinished_test(out)
        if running:
            status += f' while running {running}'
        if not drained:
            status += f'; its output was still held open {DRAIN_SECONDS} s after'
    shard.stdout.close()
    return exe, index, count, status, shown(out), time.monotonic() - start, test_times(out)


def check_table(table, found, took):
    """Prints what the run's times say of the shard table; True when it is wrong."""
    tests = {t for info in found.values() for t in info['tests']}
    faults, notes = table_faults(table, tests, took)
    name = os.path.basename(TIMES_FILE)
    if notes:
        print(f'tests worth a row in {name}: ' + ', '.join(notes[:10]))
    for fault in faults:
        print(f'{name}: {fault}')
    return bool(faults)


def main():
    build, left_out = sys.argv[1], sys.argv[2]
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count() or 2
    found = programs(build, left_out)
    if not found:
        sys.exit(f'no test in {build}')
    table = measured_times(TIMES_FILE)
    shards = []
    for exe, info in found.items():
        cut = cut_shards(info['tests'], table)
        shards += [(exe, info, tests, i, len(cut), seconds) for i, (tests, seconds) in enumerate(cut)]
    # The longest shards first, so that the last shards to finish are short ones.
    shards.sort(key=lambda s: -s[5])
    total = sum(len(info['tests']) for info in found.values())
    print(f'{total} tests of {len(found)} programs in {len(shards)} shards, {jobs} at a time', flush=True)
    failed = []
    times = []
    took_all = []
    with ThreadPoolExecutor(jobs) as pool:
        for shard, result in zip(shards, pool.map(lambda s: run_shard(*s[:5]), shards)):
            exe, index, count, status, out, seconds, took = result
            name = f'{os.path.basename(exe)} shard {index + 1}/{count}'
            times.append((seconds, name, shard[5]))
            took_all += took.items()
            if status != 0:
                failed.append(name)
                print(f'---- {name} failed ({status}) ----\n{out}', flush=True)
    print(f'slowest shards (of the {SHARD_TIMEOUT} s limit): ' +
          ', '.join(f'{n} {s:.0f} s ({100 * s / SHARD_TIMEOUT:.0f}%; measured {m:.0f} s quiet)'
                    for s, n, m in sorted(times, reverse=True)[:5]))
    faults = check_table(table, found, took_all)
    by_program = {}
    for seconds, name, _ in times:
        program = name.split(' shard ')[0]
        by_program[program] = by_program.get(program, 0) + seconds
    print('programs by their shards\' time: ' +
          ', '.join(f'{p} {s:.0f} s' for p, s in sorted(by_program.items(), key=lambda i: -i[1])))
    if failed or faults:
        print('failed: ' + ', '.join(failed + [os.path.basename(TIMES_FILE)] * bool(faults)))
        sys.exit(1)
    print(f'{total} tests passed')


if __name__ == '__main__':
    main()
