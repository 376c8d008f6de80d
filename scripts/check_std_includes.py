#!/usr/bin/env python3
"""Fails when a file of the product code uses a name of the standard library that neither the file nor
anything it includes (its own headers, the standard headers, the system's) declares. The clang tree
precompiles the standard headers that most product files include, and so takes every file as if it
included them; this check is what still refuses a file that would not compile alone for want of one.

A name counts as declared when one of the headers that declare it (the public header, or the
library's inner header that declares it, which other public headers include too) is among the files
the file includes, followed through every header to the end, every branch of a conditional taken. The
names are those the precompiled headers bring that the product code uses, qualified (std::sort); the
reading drops comments, strings and character literals.

usage: check_std_includes.py <build>/product-targets.txt
"""
import os
import re
import subprocess
import sys

# Name -> the headers that declare it: the public one first, then inner ones of libstdc++ that other
# public headers include (a file may rely on those as the compiler lets it).
ALGOBASE = ('algorithm', 'bits/stl_algobase.h')
ALGO = ('algorithm', 'bits/stl_algo.h')
DECLARED = {
    **{n: ALGOBASE for n in ('min', 'max', 'fill', 'fill_n', 'copy', 'copy_backward', 'move_backward', 'equal',
                             'lower_bound', 'swap_ranges', 'mismatch', 'lexicographical_compare', 'iter_swap')},
    **{n: ALGO for n in ('sort', 'stable_sort', 'find', 'find_if', 'count', 'count_if', 'remove', 'remove_if',
                         'unique', 'reverse', 'rotate', 'upper_bound', 'min_element', 'max_element', 'any_of',
                         'all_of', 'none_of', 'transform', 'replace', 'clamp', 'copy_n', 'copy_if', 'for_each',
                         'minmax', 'binary_search', 'equal_range', 'partition', 'nth_element', 'shuffle')},
    'array': ('array',),
    **{n: ('cmath', 'bits/std_abs.h', 'math.h') for n in ('abs', 'fabs')},
    **{n: ('cmath', 'math.h') for n in (
        'sqrt', 'floor', 'ceil', 'round', 'lround', 'llround', 'trunc', 'nearbyint', 'rint', 'lrint', 'llrint',
        'pow', 'exp', 'exp2', 'log', 'log2', 'log10', 'sin', 'cos', 'tan', 'atan', 'atan2', 'hypot', 'fmod',
        'isnan', 'isinf', 'isfinite', 'signbit', 'copysign', 'ldexp', 'frexp', 'cbrt')},
    **{n: ('cstring', 'string.h') for n in (
        'memcpy', 'memmove', 'memset', 'memcmp', 'memchr', 'strlen', 'strcmp', 'strncmp', 'strcpy', 'strncpy',
        'strchr', 'strrchr', 'strstr')},
    'function': ('functional', 'bits/std_function.h'),
    'invoke': ('functional', 'bits/invoke.h'),
    **{n: ('iterator', 'bits/stl_iterator.h') for n in ('back_inserter', 'make_move_iterator', 'reverse_iterator')},
    **{n: ('iterator', 'bits/stl_iterator_base_funcs.h') for n in ('distance', 'advance', 'next', 'prev')},
    'numeric_limits': ('limits',),
    'map': ('map', 'bits/stl_map.h'),
    'multimap': ('map', 'bits/stl_multimap.h'),
    **{n: ('memory', 'bits/unique_ptr.h') for n in ('unique_ptr', 'make_unique', 'make_unique_for_overwrite',
                                                    'default_delete')},
    **{n: ('memory', 'bits/shared_ptr.h') for n in ('shared_ptr', 'make_shared', 'weak_ptr', 'enable_shared_from_this')},
    'addressof': ('memory', 'bits/move.h'),
    **{n: ('mutex', 'bits/std_mutex.h') for n in ('mutex', 'lock_guard')},
    'unique_lock': ('mutex', 'bits/unique_lock.h'),
    **{n: ('mutex',) for n in ('recursive_mutex', 'call_once', 'once_flag', 'scoped_lock', 'timed_mutex')},
    'ostream': ('ostream', 'iosfwd'),
    **{n: ('stdexcept',) for n in ('runtime_error', 'logic_error', 'length_error', 'out_of_range',
                                   'invalid_argument', 'range_error', 'overflow_error')},
    **{n: ('string', 'bits/basic_string.h', 'bits/stringfwd.h') for n in ('string', 'u16string', 'wstring')},
    **{n: ('string', 'bits/basic_string.h') for n in ('to_string', 'stoi', 'stol', 'stod', 'getline')},
    **{n: ('system_error',) for n in ('system_error', 'error_code', 'generic_category', 'system_category')},
    'errc': ('system_error', 'bits/error_constants.h'),
    **{n: ('tuple',) for n in ('tuple', 'tie', 'make_tuple', 'apply', 'forward_as_tuple')},
    'unordered_map': ('unordered_map', 'bits/unordered_map.h'),
    'vector': ('vector', 'bits/stl_vector.h'),
    'string_view': ('string_view',),
    **{n: ('utility', 'bits/move.h') for n in ('move', 'forward', 'swap')},
    **{n: ('utility', 'bits/stl_pair.h') for n in ('pair', 'make_pair')},
    'exchange': ('utility', 'bits/utility.h'),
    'initializer_list': ('initializer_list',),
    **{n: ('cstdint', 'stdint.h') for n in ('int8_t', 'int16_t', 'int32_t', 'int64_t', 'uint8_t', 'uint16_t',
                                             'uint32_t', 'uint64_t', 'intptr_t', 'uintptr_t')},
    **{n: ('cstddef', 'stddef.h', 'bits/c++config.h') for n in ('size_t', 'ptrdiff_t', 'nullptr_t')},
    **{n: ('exception', 'bits/exception.h', 'bits/exception_ptr.h') for n in (
        'exception', 'exception_ptr', 'current_exception', 'rethrow_exception')},
    **{n: ('new', 'bits/exception.h') for n in ('bad_alloc', 'nothrow', 'align_val_t')},
    'chrono': ('chrono', 'bits/chrono.h'),
    'numbers': ('numbers',),
    'optional': ('optional',),
    'nullopt': ('optional',),
    'atomic': ('atomic',),
    'atomic_ref': ('atomic',),
    **{n: ('atomic', 'bits/atomic_base.h') for n in ('memory_order_relaxed', 'memory_order_acquire',
                                                     'memory_order_release', 'memory_order_seq_cst')},
    **{n: ('thread', 'bits/std_thread.h') for n in ('thread', 'this_thread')},
    'condition_variable': ('condition_variable',),
    'span': ('span',),
    'variant': ('variant',),
    'bitset': ('bitset',),
    'deque': ('deque',),
    'list': ('list',),
    'set': ('set',),
    'unordered_set': ('unordered_set',),
    **{n: ('bit',) for n in ('popcount', 'countr_zero', 'countl_zero', 'countr_one', 'bit_cast', 'endian')},
    **{n: ('type_traits',) for n in ('is_same_v', 'true_type', 'false_type', 'make_unsigned_t', 'remove_cvref_t',
                                     'underlying_type_t', 'is_integral_v', 'is_enum_v', 'is_pointer_v')},
    'erase': ('vector', 'string', 'deque', 'list', 'map', 'set', 'unordered_map', 'unordered_set'),
    'erase_if': ('vector', 'string', 'deque', 'list', 'map', 'set', 'unordered_map', 'unordered_set'),
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)
USE = re.compile(r'\bstd::(\w+)')
# Comments, strings and character literals (raw strings are rare enough in product code to go as
# ordinary ones do).
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def search_dirs():
    out = subprocess.run(['clang++', '-E', '-x', 'c++', '-std=c++20', '-v', os.devnull], capture_output=True,
                         text=True).stderr
    lines = out.split('#include <...> search starts here:')[1].split('End of search list.')[0].split('\n')
    return [os.path.realpath(l.strip()) for l in lines if l.strip()]


class Includes:
    def __init__(self, root, dirs):
        self.root, self.dirs, self.memo = root, dirs, {}

    def resolve(self, name, quoted, beside):
        for d in ([beside, self.root] if quoted else []) + self.dirs:
            path = os.path.join(d, name)
            if os.path.isfile(path):
                return os.path.realpath(path)
        return None

    def direct(self, path):
        if path not in self.memo:
            try:
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
            except OSError:
                text = ''
            found = (self.resolve(n, q == '"', os.path.dirname(path)) for q, n in INCLUDE.findall(text))
            self.memo[path] = [p for p in found if p]
        return self.memo[path]

    def reach(self, path):
        seen, todo = set(), list(self.direct(path))
        while todo:
            p = todo.pop()
            if p not in seen:
                seen.add(p)
                todo.extend(self.direct(p))
        return seen


def product_files(root, targets_file):
    files = set()
    with open(targets_file, encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            folder, sources = fields[2], fields[4]
            files.update(s for s in sources.split(';') if s)
            for dirpath, _, names in os.walk(folder):
                files.update(os.path.join(dirpath, n) for n in names if n.endswith('.h'))
    return sorted(os.path.realpath(f if os.path.isabs(f) else os.path.join(root, f)) for f in files)


def main():
    targets_file = sys.argv[1]
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), '..'))
    dirs = search_dirs()
    includes = Includes(root, dirs)
    # Each declaring header as a path, where the system has it.
    declared = {name: {p for p in (includes.resolve(h, False, root) for h in heads) if p}
                for name, heads in DECLARED.items()}
    missing = []
    for path in product_files(root, targets_file):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = NOISE.sub(' ', f.read())
        used = {m.group(1): text[:m.start()].count('\n') + 1 for m in USE.finditer(text)}
        names = [n for n in used if n in declared]
        if not names:
            continue
        reached = includes.reach(path)
        for name in sorted(names, key=used.get):
            if not declared[name] & reached:
                heads = DECLARED[name]
                missing.append(f'{os.path.relpath(path, root)}:{used[name]}: std::{name} without <{heads[0]}>')
    for line in missing:
        print(line)
    if missing:
        sys.exit(f'{len(missing)} uses of standard names whose header the file does not include')
    print('check_std_includes: every standard name a product file uses is declared by what it includes')


if __name__ == '__main__':
    main()
