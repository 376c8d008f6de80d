#!/usr/bin/env python3
"""Refuses product code in which an exception can reach a place the compiler ends the program at: a
destructor, a noexcept routine, a cleanup that runs while another exception unwinds.

clang compiles a call that may throw inside such a routine into an invoke whose landing pad calls
__clang_call_terminate. Whether the callee may throw is known only from the whole program: a guard's
destructor in one file may call a close in another that allocates. So every file of the product targets is
compiled again to LLVM bitcode (by clang, without optimisation), the modules are read together, and a
routine may throw when it throws, rethrows or calls one that may and lets it out. Calls it cannot follow:
- a routine of a library outside the program: one of C++ linkage may throw unless it is declared not to
  (operator new, the standard library's out-of-line parts); C routines do not;
- a virtual call: any override of the called slot in the classes that derive from the static type (from
  the vtables' type records, the program compiled with -fwhole-program-vtables);
- any other call through a pointer (std::function, a callback): any routine of the program of the same
  type whose address is taken; an event handler that throws makes each such call one that may.

usage: check_escaping_exceptions.py <build tree> [--targets <file>] [--keep <folder>]
The build tree's compile_commands.json gives the command lines; <file> (default: the tree's
product-targets.txt) names the targets checked. Exit 1 naming each place and the chain of calls to the
throw; 2 when a file does not compile.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

LLVM = '/usr/lib/llvm-14/bin'
CLANG = shutil.which('clang++-14') or shutil.which('clang++')
# Options g++ takes that clang does not, and those that make files other than the module.
DROPPED = {'-Wno-subobject-linkage', '-Winvalid-pch', '-MD', '-MMD', '-c', '-fno-fat-lto-objects'}
DROPPED_WITH_VALUE = {'-o', '-MF', '-MT', '-MQ'}
# Routines of the C++ runtime that throw.
THROWERS = {'__cxa_throw', '__cxa_rethrow', '__cxa_bad_cast', '__cxa_bad_typeid', '__cxa_throw_bad_array_new_length',
            '_Unwind_Resume', '_Unwind_RaiseException'}
# The standard library's checks of the program's own faults (an index past the end, a null string, a lock
# the thread holds already, an empty std::function): the run meets no such failure that the tests do not.
CONTRACT_FAULT = re.compile(r'_ZSt\d+__throw_(system_error|logic_error|out_of_range|out_of_range_fmt|invalid_argument|'
                            r'bad_function_call)')
TERMINATE = {'__clang_call_terminate', '_ZSt9terminatev'}


def product_entries(tree, targets_file):
    targets = set()
    with open(targets_file) as f:
        for line in f:
            if line.strip():
                targets.add(line.split('\t')[0])
    with open(os.path.join(tree, 'compile_commands.json')) as f:
        entries = json.load(f)
    chosen = []
    for e in entries:
        args = shlex.split(e['command']) if 'command' in e else list(e['arguments'])
        out = args[args.index('-o') + 1] if '-o' in args else ''
        m = re.search(r'CMakeFiles/([^/]+)\.dir/', out)
        if not m or m.group(1) not in targets or 'cmake_pch' in out or not e['file'].endswith(('.cpp', '.cxx', '.cc')):
            continue
        chosen.append((e['directory'], args, e['file']))
    return chosen


def compile_command(args, bc):
    out = [CLANG]
    i = 1
    while i < len(args):
        a = args[i]
        if a in DROPPED_WITH_VALUE:
            i += 2
            continue
        # The tree's precompiled header is g++'s: the file includes what it needs itself.
        if a == '-include' and 'cmake_pch' in args[i + 1]:
            i += 2
            continue
        if a in DROPPED or a.startswith('-Werror') or a.startswith('-fsanitize') or a.startswith('-g'):
            i += 1
            continue
        out.append(a)
        i += 1
    return out + ['-O0', '-w', '-c', '-emit-llvm', '-flto', '-fwhole-program-vtables', '-fvisibility=hidden',
                  '-Xclang', '-disable-llvm-passes', '-o', bc]


def compile_all(entries, work, jobs):
    def one(i):
        directory, args, source = entries[i]
        bc = os.path.join(work, '%d.bc' % i)
        r = subprocess.run(compile_command(args, bc), cwd=directory, capture_output=True, text=True)
        if r.returncode != 0:
            return None, '%s does not compile to bitcode:\n%s' % (source, r.stderr[-3000:])
        ll = bc[:-3] + '.ll'
        subprocess.run([os.path.join(LLVM, 'llvm-dis'), bc, '-o', ll], check=True)
        os.unlink(bc)
        return ll, None
    lls = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for ll, error in pool.map(one, range(len(entries))):
            if error:
                print(error, file=sys.stderr)
                sys.exit(2)
            lls.append(ll)
    return lls


DEFINE = re.compile(r'^define (.*?)@("?[^"(]+"?)\(')
DECLARE = re.compile(r'^declare (.*?)@("?[^"(]+"?)\((.*)$')
ATTRS = re.compile(r'^attributes #(\d+) = \{(.*)\}')
LABEL = re.compile(r'^([-\w.$"]+):')
CALL = re.compile(r'\b(call|invoke)\b.*?(?:bitcast \(\S+ \S+ @([-\w.$]+|"[^"]+") to .*?\)|@([-\w.$]+|"[^"]+")|(%[-\w.$]+|%"[^"]+"))\(')
UNWIND = re.compile(r'unwind label %([-\w.$"]+)')
TO_LABEL = re.compile(r' to label %([-\w.$"]+)')
GOTO = re.compile(r'label %([-\w.$"]+)')
ATTR_REF = re.compile(r'#(\d+)\s*(?:,|$|!)')
MANAGER_ASK = re.compile(r'i1 %[-\w.$"]+\(%"union\.std::_Any_data"\* .*, i32 noundef [013]\)')
TYPE_TEST = re.compile(r'(%[-\w.$"]+) = call i1 @llvm\.type\.test\(i8\* (%[-\w.$"]+), metadata !"([^"]+)"\)')
BITCAST = re.compile(r'(%[-\w.$"]+) = bitcast \S.*? (%[-\w.$"]+) to ')
GEP = re.compile(r'(%[-\w.$"]+) = getelementptr inbounds \S.*?, \S.*? (%[-\w.$"]+), i64 (\d+)$')
LOAD = re.compile(r'(%[-\w.$"]+) = load (.*), (\S.*?) (%[-\w.$"]+)(?:, align \d+)?(?:, !.*)?$')
FUNC_REF = re.compile(r'@("?[-\w.$]+"?)')
VTABLE = re.compile(r'^@(_ZTV\S+) = .*?constant (.*)$')
TYPE_MD = re.compile(r'!type !(\d+)')
MD_TYPE = re.compile(r'^!(\d+) = !\{i64 (\d+), !"([^"]+)"\}')


def demangle(names):
    r = subprocess.run([os.path.join(LLVM, 'llvm-cxxfilt')], input='\n'.join(names), capture_output=True, text=True)
    return dict(zip(names, r.stdout.split('\n')))


class Routine:
    __slots__ = ('name', 'calls', 'terminate_sites', 'file', 'addressed')

    def __init__(self, name, file):
        self.name = name
        self.file = file
        # (callee or ('virtual', type, offset) or ('pointer', type), escapes, nounwind)
        self.calls = []
        self.terminate_sites = []  # callees invoked where an exception ends the program


def split_top(s, sep=','):
    parts, depth, cur = [], 0, []
    for ch in s:
        if ch in '([{<':
            depth += 1
        elif ch in ')]}>':
            depth -= 1
        if ch == sep and depth == 0:
            parts.append(''.join(cur))
            cur = []
        else:
            cur.append(ch)
    parts.append(''.join(cur))
    return parts


def call_type(line, start):
    """The type of the callee of the call at line[start:] (return type and parameter types), for a call
    through a pointer."""
    m = re.search(r'\b(?:call|invoke)\b((?: \w+(?:\([^)]*\))?)*?) (\S.*?) (%[-\w.$"]+)\(', line[start:])
    if not m:
        return None
    ret = m.group(2)
    rest = line[start + m.end():]
    depth, end = 1, 0
    for end, ch in enumerate(rest):
        if ch in '([{<':
            depth += 1
        elif ch in ')]}>':
            depth -= 1
            if depth == 0:
                break
    params = []
    for arg in split_top(rest[:end]):
        arg = arg.strip()
        if not arg:
            continue
        toks = arg.split(' ')
        # The type, then attributes (noundef, align 8, dereferenceable(8) ...), then the value.
        params.append(toks[0] if not toks[0].startswith(('{', '[', '<', '%"')) else split_type(arg))
    return ret + '(' + ','.join(params) + ')'


def split_type(arg):
    depth = 0
    for i, ch in enumerate(arg):
        if ch in '([{<':
            depth += 1
        elif ch in ')]}>':
            depth -= 1
        elif ch == ' ' and depth == 0 and (not arg.startswith('%"') or arg[:i].count('"') % 2 == 0):
            head = arg[:i]
            rest = arg[i:]
            # A pointer's stars stay with the type.
            while rest.startswith('*'):
                head += '*'
                rest = rest[1:]
            return head
    return arg


def read_module(path, routines, declared, nounwind_attrs, vtables, type_md, addressed, ftypes):
    """Reads one module's routines into the tables."""
    with open(path) as f:
        lines = f.read().split('\n')
    attrs_nounwind = set()
    for line in lines:
        if line.startswith('attributes #'):
            m = ATTRS.match(line)
            if m and re.search(r'\bnounwind\b', m.group(2)):
                attrs_nounwind.add(m.group(1))
    local_md = {}
    for line in lines:
        if line.startswith('!'):
            m = MD_TYPE.match(line)
            if m:
                local_md[m.group(1)] = (int(m.group(2)), m.group(3))
    i = 0
    n = len(lines)
    while i < n:
        line = lines[i]
        if line.startswith('declare '):
            m = DECLARE.match(line)
            if m:
                name = m.group(2).strip('"')
                nu = any(a in attrs_nounwind for a in ATTR_REF.findall(line)) or ' nounwind' in line
                declared.setdefault(name, nu)
                declared[name] = declared[name] or nu
            i += 1
            continue
        if line.startswith('@_ZTV'):
            m = VTABLE.match(line)
            if m:
                vt = m.group(1)
                body = m.group(2)
                entries = []
                inner = body[body.find('{') + 1:] if '{' in body.split('[')[0] else body
                for arr in re.finditer(r'\[\d+ x i8\*\] \[(.*?)\](?=[,}]| \})', inner):
                    for el in split_top(arr.group(1)):
                        fm = FUNC_REF.search(el)
                        entries.append(fm.group(1).strip('"') if fm and not fm.group(1).startswith('_ZTI') else None)
                types = [local_md[t] for t in TYPE_MD.findall(body) if t in local_md]
                if vt not in vtables:
                    vtables[vt] = (entries, types)
            i += 1
            continue
        if line.startswith('@'):
            for fm in FUNC_REF.findall(line.split('=', 1)[1] if '=' in line else ''):
                addressed.add(fm.strip('"'))
            i += 1
            continue
        if not line.startswith('define '):
            i += 1
            continue
        m = DEFINE.match(line)
        name = m.group(2).strip('"')
        # The body: blocks, their calls, their successors.
        j = i + 1
        body = []
        while j < n and lines[j] != '}':
            body.append(lines[j])
            j += 1
        i = j + 1
        if name in routines:
            continue
        r = Routine(name, path)
        routines[name] = r
        ftypes[name] = m.group(1).split()[-1] + '(' + ','.join(
            split_type(p.strip()) for p in split_top(line[m.end():].rsplit(')', 1)[0]) if p.strip()) + ')'
        blocks = {}
        order = []
        cur = 'entry'
        blocks[cur] = []
        order.append(cur)
        for b in body:
            if not b or b[0] == ';':
                continue
            # An instruction's further lines (an invoke's labels, a landing pad's clauses, a switch's cases).
            if b.startswith('   ') or b.startswith('  ]'):
                blocks[cur][-1] += ' ' + b.strip()
                continue
            if b[0] != ' ':
                lm = LABEL.match(b)
                if lm:
                    cur = lm.group(1).strip('"')
                    blocks[cur] = []
                    order.append(cur)
                continue
            blocks[cur].append(b.strip())
        # Which blocks reach a terminate call, a resume or a rethrow, by the unwind edges of a landing pad.
        succ = {}
        kind = {}
        for label in order:
            ss = []
            k = set()
            for ins in blocks[label]:
                # An exception's way from its landing pad: the normal edges (an invoke's own exception
                # is its own call's).
                if ins.startswith('br ') or ins.startswith('switch ') or ins.startswith('indirectbr '):
                    ss += GOTO.findall(ins)
                elif ins.startswith('invoke ') or ' = invoke ' in ins:
                    ss += TO_LABEL.findall(ins)
                if ins.startswith('resume '):
                    k.add('resume')
                if '@__clang_call_terminate(' in ins or '@_ZSt9terminatev(' in ins:
                    k.add('terminate')
            succ[label] = ss
            kind[label] = k
        reach_cache = {}

        def reaches(start):
            if start in reach_cache:
                return reach_cache[start]
            seen = {start}
            stack = [start]
            found = set()
            while stack:
                x = stack.pop()
                found |= kind.get(x, set())
                for y in succ.get(x, ()):
                    y = y.strip('"')
                    if y not in seen:
                        seen.add(y)
                        stack.append(y)
            reach_cache[start] = found
            return found
        for label in order:
            ins_list = blocks[label]
            defs = {}
            for ins in ins_list:
                for fm in FUNC_REF.findall(ins):
                    pass
                if ' = ' in ins and ins.startswith('%'):
                    defs[ins.split(' = ', 1)[0]] = ins
            for idx, ins in enumerate(ins_list):
                cm = CALL.search(ins)
                # Addresses taken: a routine named other than as the callee.
                refs = FUNC_REF.findall(ins)
                callee_name = (cm.group(2) or cm.group(3)).strip('"') if cm and (cm.group(2) or cm.group(3)) else None
                for fm in refs:
                    fm = fm.strip('"')
                    if fm != callee_name and not fm.startswith('llvm.'):
                        addressed.add(fm)
                if not cm:
                    continue
                if callee_name and (callee_name.startswith('llvm.') and callee_name != 'llvm.trap'):
                    continue
                invoke = cm.group(1) == 'invoke'
                nounwind = any(a in attrs_nounwind for a in ATTR_REF.findall(ins.split(')')[-1] if not invoke else ''))
                if invoke:
                    um = UNWIND.search(ins)
                    found = reaches(um.group(1).strip('"'))
                    escapes = 'resume' in found
                    ends = 'terminate' in found
                    # The invoke line ends with "to label %a unwind label %b"; its attributes stand before "to".
                    tail = ins.rsplit(' to label ', 1)[0]
                    nounwind = any(a in attrs_nounwind for a in re.findall(r'#(\d+)\s*$', tail))
                else:
                    escapes = True
                    ends = False
                    nounwind = any(a in attrs_nounwind for a in re.findall(r'#(\d+)', ins.rsplit(')', 1)[-1]))
                if nounwind:
                    continue
                if callee_name:
                    target = callee_name
                elif MANAGER_ASK.search(ins):
                    # std::function's manager asked for the type or the target, or to destroy it.
                    continue
                else:
                    target = indirect_target(cm.group(4), blocks[label], ins_list, defs, ins, cm.start())
                if escapes:
                    r.calls.append(target)
                if ends:
                    r.terminate_sites.append(target)


def indirect_target(value, _block, _ins_list, defs, ins, start):
    """A virtual call's (type, offset in the vtable) when the value is loaded from a slot of a vtable whose
    type was tested; otherwise the callee's type."""
    load = defs.get(value)
    if load:
        lm = LOAD.match(load)
        if lm:
            gep = defs.get(lm.group(4))
            offset = 0
            vtable = lm.group(4)
            if gep:
                gm = GEP.match(gep)
                if gm:
                    vtable = gm.group(2)
                    offset = int(gm.group(3))
            # The slot's vtable pointer, cast and tested.
            for d in defs.values():
                bm = BITCAST.match(d)
                if bm and bm.group(2) == vtable:
                    cast = bm.group(1)
                    for t in defs.values():
                        tm = TYPE_TEST.match(t)
                        if tm and tm.group(2) == cast:
                            return ('virtual', tm.group(3), offset * 8)
    return ('pointer', call_type(ins, start))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('tree')
    ap.add_argument('--targets')
    ap.add_argument('--keep')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--modules', help='a folder of modules (.ll) read instead of compiling')
    opts = ap.parse_args()
    tree = os.path.abspath(opts.tree)
    entries = product_entries(tree, opts.targets or os.path.join(tree, 'product-targets.txt'))
    if not entries:
        print('no product file in %s/compile_commands.json' % tree, file=sys.stderr)
        return 2
    work = opts.keep or tempfile.mkdtemp(prefix='escaping-')
    os.makedirs(work, exist_ok=True)
    try:
        lls = (sorted(os.path.join(opts.modules, f) for f in os.listdir(opts.modules) if f.endswith('.ll'))
               if opts.modules else compile_all(entries, work, opts.jobs))
        routines, declared, vtables, type_md, addressed, ftypes = {}, {}, {}, {}, set(), {}
        for ll in lls:
            read_module(ll, routines, declared, set(), vtables, type_md, addressed, ftypes)
    finally:
        if not opts.keep:
            shutil.rmtree(work, ignore_errors=True)
    return judge(routines, declared, vtables, addressed, ftypes, len(entries))


def judge(routines, declared, vtables, addressed, ftypes, files):
    # Virtual slots: (type, offset from its address point) -> the routines there.
    slots = {}
    for vt, (entries, types) in vtables.items():
        for off, tname in types:
            base = off // 8
            for k in range(base, len(entries)):
                if entries[k]:
                    slots.setdefault((tname, (k - base) * 8), set()).add(entries[k])
    by_type = {}
    for name in addressed:
        if name in ftypes:
            by_type.setdefault(ftypes[name], set()).add(name)

    def targets(t):
        if isinstance(t, str):
            return [t]
        if t[0] == 'virtual':
            return sorted(slots.get((t[1], t[2]), ()))
        # Through a pointer of a type no routine of the program has whose address is taken: a C
        # library's routine.
        return sorted(by_type.get(t[1], ()))

    # Routines that may throw, each with the call that lets it out, to a fixed point.
    why = {}
    for name, nu in declared.items():
        if name in routines:
            continue
        if name in THROWERS or (name.startswith('_Z') and not nu and not CONTRACT_FAULT.match(name)):
            why[name] = None
    callers = {}
    for name, r in routines.items():
        for t in r.calls:
            for c in targets(t):
                callers.setdefault(c, set()).add(name)
    pending = list(why)
    while pending:
        x = pending.pop()
        for c in callers.get(x, ()):
            if c not in why:
                why[c] = x
                pending.append(c)
    findings = []
    for name, r in sorted(routines.items()):
        for t in r.terminate_sites:
            hit = [c for c in targets(t) if c in why]
            if hit:
                findings.append((name, t, hit[0]))
    if not findings:
        print('check_escaping_exceptions: %d files, %d routines: no exception reaches a place that ends the program'
              % (files, len(routines)))
        return 0
    names = set()
    chains = []
    for name, t, first in findings:
        chain = [name]
        if isinstance(t, tuple):
            chain.append('<virtual call of %s>' % t[1] if t[0] == 'virtual' else '<call through a pointer to %s>' % t[1])
        x = first
        while x is not None and x not in chain:
            chain.append(x)
            x = why.get(x)
        chains.append(chain)
        names.update(c for c in chain if not c.startswith('<'))
    d = demangle(sorted(names))
    for chain in chains:
        print('%s lets an exception reach the end of the program:' % d.get(chain[0], chain[0]))
        for c in chain[1:]:
            print('    calls %s' % d.get(c, c))
    print('check_escaping_exceptions: %d places in %d routines' % (len(chains), len({c[0] for c in chains})))
    return 1


if __name__ == '__main__':
    sys.exit(main())
