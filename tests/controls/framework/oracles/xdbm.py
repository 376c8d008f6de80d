#!/usr/bin/env python3
"""Run-length coder of "XDBM" bitmap data, written from its description: reads hex bytes from the
first argument and prints the coded bytes as hex."""
import sys

data = bytes.fromhex(sys.argv[1])
out = bytearray()
i = 0
while i < len(data):
    if i + 1 < len(data) and data[i + 1] == data[i]:
        n = 1
        while i + n < len(data) and n < 125 and data[i + n] == data[i]:
            n += 1
        out += bytes([n, data[i]])
    else:
        n = 1
        stopped_by_pair = False
        while i + n < len(data) and n < 125:
            if data[i + n] == data[i + n - 1]:
                stopped_by_pair = True
                break
            n += 1
        if stopped_by_pair:
            n -= 1
        out += bytes([0x80 + n]) + data[i:i + n]
    i += n
print(out.hex())
