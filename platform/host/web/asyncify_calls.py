#!/usr/bin/env python3
"""Which functions of a WebAssembly module can be on the stack when it calls its wait import.

Asyncify has to instrument exactly those: every function from which a chain of calls leads to
the wait. Its own analysis counts every indirect call as one that may lead there; this one
follows an indirect call only to the functions of the table with the call's type (any other
would trap), which leaves out what the window procedures' callers never reach.

  asyncify_calls.py list MODULE.wasm WAIT LIST
      MODULE is the program linked with Asyncify's own analysis and its function names
      (--profiling-funcs); writes the names, one a line, for -sASYNCIFY_ONLY=@LIST.
  asyncify_calls.py check PAGE.js WAIT
      Checks the page's module beside PAGE.js: every function that can reach the wait must
      have been instrumented (it reads Asyncify's state). If one was not, the module would
      break at run time, so the page's script and module are deleted and the check fails.
      The minified module names its imports by letters only: the wait is the import after
      whose calls Asyncify looks for an unwind.
The text of a module is read with binaryen's wasm-dis (WASM_DIS in the environment, else the
one on the PATH).
"""
import os
import re
import subprocess
import sys

NAME = r'\$([^\s()]+)'


def signature(text):
    params = ' '.join(' '.join(p.split()) for p in re.findall(r'\(param (?:\$\S+ )?([^)]*)\)', text))
    results = ' '.join(re.findall(r'\(result ([^)]*)\)', text))
    return params + '->' + results


class Module:
    """The call graph of a module's text, and each function's body. A line of the table's
    contents that is not read stops the script: unread, the table's functions would seem
    never to be called indirectly, in the list and in the check alike."""

    def __init__(self, wasm):
        dis = os.environ.get('WASM_DIS', 'wasm-dis')
        text = subprocess.run([dis, wasm], check=True, capture_output=True, text=True).stdout
        types, self.signature, self.calls, self.indirect, self.body = {}, {}, {}, {}, {}
        self.imports, self.exports, table = {}, {}, []
        current = None

        def signature_of(rest):
            typed = re.match(r' \(type ' + NAME + r'\)', rest)
            return types[typed[1]] if typed else signature(rest)

        for line in text.split('\n'):
            if m := re.match(r' \(type ' + NAME + r' \(func(.*)\)\)$', line):
                types[m[1]] = signature(m[2])
            elif m := re.match(r' \(import "([^"]*)" "([^"]*)" \(func ' + NAME + r'(.*)\)\)$', line):
                self.imports[m[3]] = (m[1], m[2])
                self.signature[m[3]] = signature_of(m[4])
            elif m := re.match(r' \(func ' + NAME + r'(.*)$', line):
                current = m[1]
                self.signature[current] = signature_of(m[2])
                self.calls[current], self.indirect[current], self.body[current] = set(), set(), []
            elif line.startswith(' (elem '):
                m = re.match(r' \(elem \(i32\.const \d+\)((?: ' + NAME + r')*)\)$', line)
                if not m:
                    sys.exit(f'asyncify_calls: {wasm}: table contents not read: {line[:80]}')
                table += re.findall(NAME, m[1])
            elif m := re.match(r' \(export "([^"]*)" \(func ' + NAME + r'\)\)$', line):
                self.exports[m[1]] = m[2]
            elif current and line.startswith('  '):
                self.body[current].append(line.strip())
                self.calls[current].update(re.findall(r'\(call ' + NAME, line))
                for t in re.findall(r'\(call_indirect(?: \$\S+)? \(type ' + NAME + r'\)', line):
                    self.indirect[current].add(types[t])
            else:
                current = None
        self.table = {}
        for f in table:
            self.table.setdefault(self.signature[f], set()).add(f)
        if not self.calls:
            sys.exit(f'asyncify_calls: no functions read from {wasm}')

    def reaching(self, target):
        """The functions from which a chain of calls leads to `target`."""
        callers = {}
        for f, called in self.calls.items():
            for t in self.indirect[f]:
                called = called | self.table.get(t, set())
            for c in called:
                callers.setdefault(c, set()).add(f)
        found, todo = set(), [target]
        while todo:
            for caller in callers.get(todo.pop(), ()):
                if caller not in found:
                    found.add(caller)
                    todo.append(caller)
        return found


def pattern(name):
    """The name as an item of emcc's list, where '*' matches any run of characters. The module's
    text escapes bytes as \\hh. emcc reads a '.' of the list as ' ', and binaryen splits the list
    at ',' and fails on brackets that do not balance (counting (, <, [ and { as one kind), as in
    decltype(static_cast<bool (*&>(fp)...): those are given as '*'."""
    name = re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m[1], 16)), name)
    name = re.sub(r'[.,]', '*', name)
    if sum(c in '(<[{' for c in name) != sum(c in ')>]}' for c in name):
        name = re.sub(r'[][(){}<>]', '*', name)
    return re.sub(r'\*+', '*', name)


def write_list(wasm, wait, out):
    module = Module(wasm)
    if wait not in module.imports:
        sys.exit(f'asyncify_calls: {wasm} does not import {wait}')
    names = sorted(pattern(f) for f in module.reaching(wait))
    with open(out, 'w') as f:
        f.write(''.join(name + '\n' for name in names))


def check(page, wait):
    wasm = os.path.splitext(page)[0] + '.wasm'
    with open(page) as f:
        script = f.read()

    def fail(why):
        for path in (page, wasm):
            os.remove(path)
        sys.exit(f'asyncify_calls: {wasm}: {why}; the page is deleted')

    # The glue names Asyncify's start by its minified export name, as emcc writes it
    # (Module["asm"]["D"]) or as the script's minifier leaves it (e.asm.D).
    start = re.search(r'_asyncify_start_unwind"?\]?=\w+(?:\["asm"\]|\.asm)(?:\["([^"]+)"\]|\.(\w+))', script)
    if not start:
        fail('the page script names no Asyncify start')
    module = Module(wasm)
    start = start[1] or start[2]
    if start not in module.exports:
        fail('the module exports no Asyncify start')
    # Starting an unwind sets Asyncify's state to 1: that global is the state.
    body = module.body[module.exports[start]]
    state = next((re.match(r'\(global\.set ' + NAME, line)[1] for line, after in zip(body, body[1:])
                  if line.startswith('(global.set ') and after == '(i32.const 1)'), None)
    if state is None:
        fail('no Asyncify state found')
    reads = '(global.get $' + state + ')'

    # The wait is the one import after whose calls Asyncify tests whether an unwind began (its
    # state 1), before any other call: no other import can unwind.
    def unwinds_after(lines):
        for line, after in zip(lines, lines[1:]):
            if line.startswith('(call'):
                return False
            if line == reads and after == '(i32.const 1)':
                return True
        return False
    waits = {m[1] for lines in module.body.values() for i, line in enumerate(lines)
             if (m := re.match(r'\(call ' + NAME, line)) and m[1] in module.imports and unwinds_after(lines[i + 1:])}
    if len(waits) != 1:
        fail(f'the module has no single import that unwinds, as {wait} does')
    missed = sorted(f for f in module.reaching(waits.pop()) if reads not in module.body[f])
    if missed:
        fail(f'{len(missed)} functions that can reach {wait} are not instrumented: ' + ', '.join(missed))


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == 'list':
        write_list(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == 'check':
        check(*sys.argv[2:])
    else:
        sys.exit(__doc__)
