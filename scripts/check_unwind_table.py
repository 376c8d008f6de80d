#!/usr/bin/env python3
"""Refuses a linked program whose unwind search table (.eh_frame_hdr) holds an empty entry at an address
that a real entry covers.

The unwinder finds a frame's entry by a binary search of that table for the last entry at or below the
address, and trusts what it finds: when an entry of no length stands at an address inside another
function's code, an exception thrown there finds the empty one, reads that no code covers the address,
and ends the program. g++ writes such empty entries for functions whose cold part came out empty; GNU ld
leaves them out of the table, some versions of lld keep them.

usage: check_unwind_table.py <program or folder>...
A folder is searched for ELF executables and shared objects. Exit 1, naming each program and address,
when one holds such an entry; 2 when a file named cannot be read as an ELF file with such a table.
"""
import bisect
import os
import struct
import sys

# Pointer encodings of the unwind tables (the low four bits: the format; the next three: what the
# value is relative to).
ABSPTR, ULEB128, UDATA2, UDATA4, UDATA8, SLEB128, SDATA2, SDATA4, SDATA8 = 0, 1, 2, 3, 4, 9, 10, 11, 12
PCREL, DATAREL = 0x10, 0x30
OMIT = 0xff


class Unreadable(Exception):
    pass


def uleb(data, pos):
    value = shift = 0
    while True:
        if pos >= len(data):
            raise Unreadable('a number runs past the end of its section')
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7f) << shift
        shift += 7
        if byte < 0x80:
            return value, pos


def sleb(data, pos):
    value, end = uleb(data, pos)
    bits = 7 * (end - pos)
    if data[end - 1] & 0x40:
        value -= 1 << bits
    return value, end


FIXED = {ABSPTR: '<Q', UDATA2: '<H', UDATA4: '<I', UDATA8: '<Q', SDATA2: '<h', SDATA4: '<i', SDATA8: '<q'}


def encoded(data, pos, encoding, section_addr, datarel_base, relative=True):
    """The value at pos in the section loaded at section_addr, and the position after it. relative=False
    reads the bare number (an entry's length is never relative to anything)."""
    form = encoding & 0x0f
    if form == ULEB128:
        value, end = uleb(data, pos)
    elif form == SLEB128:
        value, end = sleb(data, pos)
    elif form in FIXED:
        size = struct.calcsize(FIXED[form])
        if pos + size > len(data):
            raise Unreadable('a pointer runs past the end of its section')
        value, end = struct.unpack_from(FIXED[form], data, pos)[0], pos + size
    else:
        raise Unreadable(f'pointer encoding {encoding:#x}')
    if relative:
        base = encoding & 0x70
        if base == PCREL:
            value += section_addr + pos
        elif base == DATAREL:
            value += datarel_base
        elif base != 0:
            raise Unreadable(f'pointer encoding {encoding:#x}')
    return value & 0xffffffffffffffff, end


def sections(path):
    with open(path, 'rb') as f:
        image = f.read()
    if image[:4] != b'\x7fELF' or image[4] != 2 or image[5] != 1:
        raise Unreadable('not a 64-bit little-endian ELF file')
    shoff, = struct.unpack_from('<Q', image, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from('<HHH', image, 0x3a)
    if shoff == 0 or shentsize < 64 or shoff + shnum * shentsize > len(image) or shstrndx >= shnum:
        raise Unreadable('no section table')
    headers = [struct.unpack_from('<IIQQQQIIQQ', image, shoff + i * shentsize) for i in range(shnum)]
    names = headers[shstrndx]
    found = {}
    for name, _type, _flags, addr, offset, size, *_ in headers:
        start = names[4] + name
        title = image[start:image.index(b'\0', start)].decode()
        if _type != 8 and offset + size <= len(image):  # SHT_NOBITS holds no bytes in the file
            found[title] = (addr, image[offset:offset + size])
    return found


def fde_encoding(frames, frames_addr, cie_pos, cache):
    """The pointer encoding of the entries that name the common entry at cie_pos ('R' of its
    augmentation; an absolute pointer without one)."""
    if cie_pos in cache:
        return cache[cie_pos]
    if cie_pos + 9 > len(frames):
        raise Unreadable('a common entry outside its section')
    pos = cie_pos + 8  # length, id
    version = frames[pos]
    pos += 1
    end = frames.index(b'\0', pos)
    augmentation = frames[pos:end].decode(errors='replace')
    pos = end + 1
    _, pos = uleb(frames, pos)  # code alignment
    _, pos = sleb(frames, pos)  # data alignment
    if version == 1:
        pos += 1
    else:
        _, pos = uleb(frames, pos)
    encoding = ABSPTR
    if augmentation.startswith('z'):
        _, pos = uleb(frames, pos)
        for letter in augmentation[1:]:
            if letter == 'R':
                encoding = frames[pos]
                pos += 1
            elif letter == 'L':
                pos += 1
            elif letter == 'P':
                personality = frames[pos]
                _, pos = encoded(frames, pos + 1, personality, frames_addr, 0, relative=False)
            elif letter not in 'SB':
                break
    cache[cie_pos] = encoding
    return encoding


def fde_range(frames, frames_addr, fde, cache):
    """The start and length of the code the frame entry at fde describes."""
    length, cie_ptr = struct.unpack_from('<Ii', frames, fde)
    if length == 0xffffffff:
        raise Unreadable('64-bit unwind entries')
    encoding = fde_encoding(frames, frames_addr, fde + 4 - cie_ptr, cache)
    start, at = encoded(frames, fde + 8, encoding, frames_addr, 0)
    size, _ = encoded(frames, at, encoding, frames_addr, 0, relative=False)
    return start, size


def real_ranges(frames, frames_addr, cache):
    """The code ranges of every frame entry of .eh_frame that covers any code, sorted."""
    ranges = []
    pos = 0
    while pos + 8 <= len(frames):
        length, ident = struct.unpack_from('<II', frames, pos)
        if length == 0:
            break
        if length == 0xffffffff:
            raise Unreadable('64-bit unwind entries')
        if ident != 0:  # not a common entry
            start, size = fde_range(frames, frames_addr, pos, cache)
            if size:
                ranges.append((start, start + size))
        pos += 4 + length
    return sorted(ranges)


def shadowing_entries(path):
    """The addresses of the search table's empty entries that lie inside code a real entry describes:
    the search finds them instead of it (lld even drops the real one when both start at one address)."""
    found = sections(path)
    if '.eh_frame_hdr' not in found or '.eh_frame' not in found:
        return []
    hdr_addr, hdr = found['.eh_frame_hdr']
    frames_addr, frames = found['.eh_frame']
    if len(hdr) < 4 or hdr[0] != 1:
        raise Unreadable('an unknown search table version')
    _, ptr_enc, count_enc, table_enc = hdr[:4]
    if count_enc == OMIT or table_enc == OMIT:
        return []
    pos = 4
    _, pos = encoded(hdr, pos, ptr_enc, hdr_addr, hdr_addr)
    count, pos = encoded(hdr, pos, count_enc, hdr_addr, hdr_addr)
    cache = {}
    real = real_ranges(frames, frames_addr, cache)
    starts = [s for s, _ in real]
    bad = []
    for _ in range(count):
        start, pos = encoded(hdr, pos, table_enc, hdr_addr, hdr_addr)
        fde_addr, pos = encoded(hdr, pos, table_enc, hdr_addr, hdr_addr)
        fde = fde_addr - frames_addr
        if not 0 <= fde <= len(frames) - 12:
            raise Unreadable(f'an entry at {fde_addr:#x} outside .eh_frame')
        if fde_range(frames, frames_addr, fde, cache)[1]:
            continue
        # Real entries do not overlap: only the last one starting at or below the address can hold it.
        i = bisect.bisect_right(starts, start) - 1
        if i >= 0 and real[i][0] <= start < real[i][1]:
            bad.append(start)
    return bad


def elf_files(folder):
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            if os.path.islink(path) or (not os.access(path, os.X_OK) and not name.endswith('.so')):
                continue
            with open(path, 'rb') as f:
                if f.read(4) == b'\x7fELF':
                    yield path


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    paths = []
    for arg in sys.argv[1:]:
        paths += sorted(elf_files(arg)) if os.path.isdir(arg) else [arg]
    status = 0
    for path in paths:
        try:
            bad = shadowing_entries(path)
        except (Unreadable, OSError, ValueError, struct.error) as e:
            print(f'{path}: cannot read its unwind table: {e}')
            status = max(status, 2)
            continue
        if bad:
            shown = ', '.join(f'{a:#x}' for a in bad[:5]) + (' ...' if len(bad) > 5 else '')
            print(f'{path}: {len(bad)} empty unwind entries inside the code of others, at {shown}: an exception '
                  'thrown there ends the program')
            status = max(status, 1)
    if status == 0:
        print(f'unwind tables: {len(paths)} programs, no empty entry hides a real one')
    sys.exit(status)


if __name__ == '__main__':
    main()
