"""The check of the shard table (shard_times.txt) against the times a run of the tests measured, for
run_shards.py. The table gives the slow tests their seconds so that they get shards of their own; a test
it does not list is taken to take a second. A row missing for a slow test puts a long test among
thirty short ones, and a row that names no test is left over from a test renamed or gone. The run's
times are set against the table's by the run's own speed, taken from the table's rows, so that the
verdict is the same on a quiet machine or a loaded one, in the instrumented tree or the plain one.
"""
import fnmatch
import math

# A test the table does not list that takes this long at the table's speed has the share of a long
# test (a sixth of a shard's budget, ten times what an unlisted test is taken to take): the run fails.
# Over a third of that it is named, for its row to be added before load or growth takes it there.
LONG_SECONDS = 10.0
NOTED_SECONDS = LONG_SECONDS / 3


def first_rows(table, tests):
    """Each test's row: the index of the table's first pattern that matches it, None for none."""
    return {t: next((i for i, (pattern, _) in enumerate(table) if fnmatch.fnmatchcase(t, pattern)), None)
            for t in tests}


def run_speed(table, times):
    """The run's seconds per second of the table: over the rows whose tests ran, the upper quartile of
    the seconds those tests took against the seconds the row gives them. None when no listed test ran.
    A row gives the slower tree's seconds: in the faster tree the tests that work take a fraction of
    them and those that wait (on X or web servers) about as long, and the quartile follows the latter,
    which a test the table does not list may be."""
    rows = first_rows(table, {t for t, _ in times})
    took, given = {}, {}
    for test, seconds in times:
        row = rows[test]
        if row is not None:
            took[row] = took.get(row, 0.0) + seconds
            given[row] = given.get(row, 0.0) + table[row][1]
    ratios = sorted(took[r] / given[r] for r in took if given[r] > 0)
    return ratios[math.ceil(0.75 * len(ratios)) - 1] if ratios else None


def table_faults(table, tests, times):
    """What is wrong with the table for this run, and what is worth a row: (faults, notes). tests: every
    test of the run's programs; times: (test, seconds) of each test that ran (a skipped one did not)."""
    faults, notes = [], []
    named = set(first_rows(table, tests).values())
    for index, (pattern, _) in enumerate(table):
        if index not in named:
            faults.append(f'the row "{pattern}" names no test (none that an earlier row does not)')
    speed = run_speed(table, times)
    if not speed:
        # Nothing to measure the run's speed by: the times are taken as they are.
        speed = 1.0
    rows = first_rows(table, {t for t, _ in times})
    for test, seconds in sorted(times, key=lambda i: -i[1]):
        if rows[test] is not None:
            continue
        at_table = seconds / speed
        said = f'{test} took {seconds:.1f} s, {at_table:.0f} s at the table\'s speed (this run {speed:.2f}x)'
        if at_table > LONG_SECONDS:
            faults.append(f'{said}: over {LONG_SECONDS:.0f} s, it needs a row')
        elif at_table > NOTED_SECONDS:
            notes.append(said)
    return faults, notes
