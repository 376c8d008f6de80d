"""Reads and writes the editors' tagged variant stream with struct alone, as an independent oracle.

read IN OUT   one line per value read from IN (array elements follow their array's line)
write OUT     the fixed sample list below, tagged
"""
import math
import struct
import sys


def ext_to_float(b):
    mantissa = int.from_bytes(b[0:8], 'little')
    se = int.from_bytes(b[8:10], 'little')
    sign = -1.0 if se & 0x8000 else 1.0
    exponent = se & 0x7FFF
    if exponent == 0 and mantissa == 0:
        return sign * 0.0
    return sign * math.ldexp(mantissa, exponent - 16383 - 63)


def float_to_ext(x):
    if x == 0:
        return bytes(10)
    m, e = math.frexp(abs(x))  # x = m * 2**e, 0.5 <= m < 1
    mantissa = int(m * 2 ** 64)
    se = (e - 1 + 16383) | (0x8000 if x < 0 else 0)
    return mantissa.to_bytes(8, 'little') + se.to_bytes(2, 'little')


def read_value(data, pos, out):
    tag = data[pos]
    pos += 1
    ints = {2: ('<b', 1), 3: ('<h', 2), 4: ('<i', 4), 19: ('<q', 8)}
    if tag in ints:
        fmt, size = ints[tag]
        out.append('i%d %d' % (size, struct.unpack_from(fmt, data, pos)[0]))
        return pos + size
    if tag == 0:
        out.append('null')
    elif tag == 13:
        out.append('empty')
    elif tag == 8:
        out.append('false')
    elif tag == 9:
        out.append('true')
    elif tag == 5:
        out.append('ext %r' % ext_to_float(data[pos:pos + 10]))
        return pos + 10
    elif tag == 15:
        out.append('single %r' % struct.unpack_from('<f', data, pos)[0])
        return pos + 4
    elif tag == 16:
        out.append('cur %d' % struct.unpack_from('<q', data, pos)[0])
        return pos + 8
    elif tag == 17:
        out.append('date %r' % struct.unpack_from('<d', data, pos)[0])
        return pos + 8
    elif tag == 6:
        n = data[pos]
        out.append('str1 %d %s' % (n, data[pos + 1:pos + 1 + n].hex()))
        return pos + 1 + n
    elif tag == 12:
        n = struct.unpack_from('<i', data, pos)[0]
        out.append('str4 %d %s' % (n, data[pos + 4:pos + 4 + n].hex()))
        return pos + 4 + n
    elif tag == 18:
        n = struct.unpack_from('<i', data, pos)[0]
        text = data[pos + 4:pos + 4 + 2 * n].decode('utf-16-le')
        out.append('ole %d %s' % (n, ' '.join('%04x' % ord(c) for c in text)))
        return pos + 4 + 2 * n
    elif tag == 1:
        count_out = []
        pos = read_value(data, pos, count_out)
        count = int(count_out[0].split()[1])
        out.append('array %s' % count_out[0])
        for _ in range(count):
            pos = read_value(data, pos, out)
    else:
        raise ValueError('tag %d' % tag)
    return pos


def sample():
    b = bytearray()
    b += bytes([4]) + struct.pack('<i', -70000)
    b += bytes([3]) + struct.pack('<h', 300)
    b += bytes([2]) + struct.pack('<b', -5)
    b += bytes([19]) + struct.pack('<q', -(2 ** 40))
    b += bytes([5]) + float_to_ext(-1234.5625)
    b += bytes([15]) + struct.pack('<f', 0.25)
    b += bytes([16]) + struct.pack('<q', 123456)
    b += bytes([17]) + struct.pack('<d', 43832.75)
    b += bytes([6, 3]) + 'Мир'.encode('cp1251')
    b += bytes([12]) + struct.pack('<i', 300) + b'z' * 300
    text = 'Жук\u4e2d'
    b += bytes([18]) + struct.pack('<i', len(text)) + text.encode('utf-16-le')
    b += bytes([1, 2, 2, 8, 1, 2, 2, 0, 13])  # [False, [Null, Empty]]
    b += bytes([9, 0, 13])
    return bytes(b)


if __name__ == '__main__':
    if sys.argv[1] == 'read':
        data = open(sys.argv[2], 'rb').read()
        out, pos = [], 0
        while pos < len(data):
            pos = read_value(data, pos, out)
        open(sys.argv[3], 'w').write('\n'.join(out) + '\n')
    else:
        open(sys.argv[2], 'wb').write(sample())
