#!/usr/bin/env python3
"""Moving through a list of N lookup texts with a page size P, written from the description of the
moves: first, last, next, previous, page up, page down, each with and without cycling, from every
start from -1 to N - 1. Prints one target per line as "start direction cycle target".

Usage: step_model.py N P
"""
import sys


def target(cur, direction, cycle, n, p):
    if direction == 0:
        return 0
    if direction == 1:
        return n - 1
    if direction == 2:
        if cur == n - 1:
            return 0 if cycle else cur
        return cur + 1
    if direction == 3:
        if cur - 1 < 0:
            return n - 1 if cycle else cur
        return cur - 1
    if direction == 4:
        if cur == -1:
            return n - 1 if cycle else -1
        if cur == 0 and cycle:
            return n - 1
        return max(cur - p + 1, 0)
    t = (p - 1) if cur == -1 else cur + p - 1
    if t > n - 1:
        return 0 if (cycle and cur == n - 1) else n - 1
    return t


def main():
    n, p = int(sys.argv[1]), int(sys.argv[2])
    for cur in range(-1, n):
        for direction in range(6):
            for cycle in (0, 1):
                print(cur, direction, cycle, target(cur, direction, cycle, n, p))


main()
