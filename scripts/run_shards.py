#!/usr/bin/env python3
"""Runs the tests of a build folder a program at a time, each program split into a few shards that run
in parallel, instead of a process per test: in the instrumented build starting a process costs more than
most tests, and in every build a shard that hangs or dies is stopped and named with the test it was in. The tests are every test ctest lists but those whose label matches the
regex given (so that a new folder's tests run without being named here), with the same working
folder and environment. A test that is no GoogleTest case cannot be sharded and fails the run: its
label belongs in the regex.

usage: run_shards.py <build dir> <regex of the labels left out> [jobs]
"""
import json
import math
import os
import selectors
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

# A shard that runs longer than this has hung (a test that hangs fails instead of holding up CI). The
# slowest shard, one of test-app's under the sanitizers, took 100 s on a cold two-core run, and 285 s
# (test-platform-host's) on a two-core machine about two and a half times slower: this leaves room for
# such a machine; a hung X tool or modal loop ends its test far sooner (20 s, a minute). The run prints
# its slowest shards, for this figure to follow.
SHARD_TIMEOUT = 430
# After the kill, the shard's output is read for at most this long: something it started that left its
# session still holding the pipe (a daemon) cannot hold up the run.
DRAIN_SECONDS = 5
# Tests per shard, about: small enough to spread the slow programs over every core.
TESTS_PER_SHARD = 30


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


RUN, PASSED, ENDED = '[ RUN      ] ', '[       OK ] ', ('[       OK ] ', '[  FAILED  ] ', '[  SKIPPED ] ')


def unfinished_test(out):
    """The test a shard's output shows begun and not ended, if any."""
    running = None
    for line in out.splitlines():
        if line.startswith(RUN):
            running = line[len(RUN):].strip()
        elif line.startswith(ENDED):
            running = None
    return running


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


def run_shard(exe, info, index, count):
    env = dict(os.environ, **info['env'], GTEST_TOTAL_SHARDS=str(count), GTEST_SHARD_INDEX=str(index))
    # Only the tests ctest lists; a program holds tests of one label.
    # Not brief: a shard that dies names the test it was in by the last test it began (shown() keeps
    # only what the tests that passed leave out).
    args = [exe, '--gtest_filter=' + ':'.join(info['tests'])]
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
    return exe, index, count, status, shown(out), time.monotonic() - start


def main():
    build, left_out = sys.argv[1], sys.argv[2]
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count() or 2
    found = programs(build, left_out)
    if not found:
        sys.exit(f'no test in {build}')
    shards = []
    for exe, info in found.items():
        count = max(1, math.ceil(len(info['tests']) / TESTS_PER_SHARD))
        shards += [(exe, info, i, count) for i in range(count)]
    # The largest programs first, so that the last shards to finish are short ones.
    shards.sort(key=lambda s: -len(s[1]['tests']) / s[3])
    total = sum(len(info['tests']) for info in found.values())
    print(f'{total} tests of {len(found)} programs in {len(shards)} shards, {jobs} at a time', flush=True)
    failed = []
    times = []
    with ThreadPoolExecutor(jobs) as pool:
        for exe, index, count, status, out, seconds in pool.map(lambda s: run_shard(*s), shards):
            name = f'{os.path.basename(exe)} shard {index + 1}/{count}'
            times.append((seconds, name))
            if status != 0:
                failed.append(name)
                print(f'---- {name} failed ({status}) ----\n{out}', flush=True)
    print('slowest shards: ' + ', '.join(f'{n} {s:.0f} s' for s, n in sorted(times, reverse=True)[:3]))
    by_program = {}
    for seconds, name in times:
        program = name.split(' shard ')[0]
        by_program[program] = by_program.get(program, 0) + seconds
    print('programs by their shards\' time: ' +
          ', '.join(f'{p} {s:.0f} s' for p, s in sorted(by_program.items(), key=lambda i: -i[1])))
    if failed:
        print('failed: ' + ', '.join(failed))
        sys.exit(1)
    print(f'{total} tests passed')


if __name__ == '__main__':
    main()
