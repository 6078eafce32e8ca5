"""Tests of platform/host/web/asyncify_calls.py on small modules assembled with binaryen's wasm-as."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'platform', 'host', 'web'))
import asyncify_calls  # noqa: E402

# Two window-procedure-like functions in the table, one that reaches the wait and one of another
# type that does not; a dispatch through each type; a function whose name has dots. A module
# linked with names names the wait by its own name.
CALLS = '''(module
  (type $proc (func (param i32) (result i32)))
  (type $timer (func (param i32 i32)))
  (import "a" "d" (func $kelvaroWebWait (param i32)))
  (table 3 funcref)
  (elem (i32.const 1) $windowProc $timerProc)
  (func $modal.llvm.7 (call $kelvaroWebWait (i32.const -1)))
  (func $windowProc (type $proc) (call $modal.llvm.7) (local.get 0))
  (func $timerProc (type $timer) (drop (local.get 1)))
  (func $dispatch (param i32) (drop (call_indirect (type $proc) (local.get 0) (i32.const 1))))
  (func $tick (param i32) (call_indirect (type $timer) (local.get 0) (i32.const 0) (i32.const 2)))
  (func $leaf (result i32) (i32.const 3))
  (func $main (export "main") (call $tick (call $leaf)) (call $dispatch (i32.const 0)))
)'''

# A built page: Asyncify's start exported under a minified name, as emcc's script names it and
# as the script's minifier leaves it; the wait, one of two imports named by letters only, is
# the one after whose call Asyncify tests for an unwind. `idle` reads Asyncify's state when
# instrumented; `after_wait` stands in for that test, and is left out for a page that never waits.
SCRIPTS = [('var _asyncify_start_unwind=Module["_asyncify_start_unwind"]=function(){return('
            '_asyncify_start_unwind=Module["_asyncify_start_unwind"]=Module["asm"]["D"]).apply(null,arguments)};'),
           ('e._asyncify_start_unwind=function(){return(e._asyncify_start_unwind=e.asm.D)'
            '.apply(null,arguments)};')]
PAGE = '''(module
  (import "a" "h" (func $wait (param i32)))
  (import "a" "b" (func $now (result f64)))
  (global $state (mut i32) (i32.const 0))
  (func $start (param i32) (global.set $state (i32.const 1)))
  (func $modal (param i32)
    (if (global.get $state) (unreachable))
    (call $wait (local.get 0))
    %(after_wait)s)
  (func $idle (param i32) %(idle)s (drop (call $now)) (call $modal (local.get 0)))
  (func $main (if (global.get $state) (unreachable)) (call $idle (i32.const 0)))
  (export "D" (func $start))
  (export "w" (func $main))
)'''
INSTRUMENTED = '(if (global.get $state) (unreachable))'
AFTER_WAIT = '(if (i32.eq (global.get $state) (i32.const 1)) (return))'


class AsyncifyCalls(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def assemble(self, text, name):
        wat, wasm = (os.path.join(self.folder.name, name + ext) for ext in ('.wat', '.wasm'))
        with open(wat, 'w') as f:
            f.write(text)
        subprocess.run([os.environ.get('WASM_AS', 'wasm-as'), '-g', wat, '-o', wasm], check=True)
        return wasm

    def test_lists_the_functions_on_the_stack_at_the_wait_through_the_table_by_type(self):
        out = os.path.join(self.folder.name, 'list.txt')
        asyncify_calls.write_list(self.assemble(CALLS, 'calls'), 'kelvaroWebWait', out)
        with open(out) as f:
            self.assertEqual(f.read().split('\n'), ['dispatch', 'main', 'modal*llvm*7', 'windowProc', ''])

    def test_names_become_items_emcc_and_binaryen_read_back(self):
        cases = [('f(int, char const*)', 'f(int* char const*)'),
                 ('g() (.llvm.merged)', 'g() (*llvm*merged)'),
                 ('h\\28int\\29', 'h(int)'),
                 ('decltype(static_cast<bool (*&>(fp)(x)) std::__invoke<bool (*&)(R), R>(R)',
                  'decltype*static_cast*bool *&*fp*x* std::__invoke*bool *&*R* R*R*')]
        for name, item in cases:
            self.assertEqual(asyncify_calls.pattern(name), item, name)

    def page(self, idle, after_wait=AFTER_WAIT, script=SCRIPTS[0]):
        wasm = self.assemble(PAGE % {'idle': idle, 'after_wait': after_wait}, 'page')
        path = os.path.join(self.folder.name, 'page.js')
        with open(path, 'w') as f:
            f.write(script)
        return path, wasm

    def test_a_page_with_every_function_that_reaches_the_wait_instrumented_passes(self):
        for script in SCRIPTS:
            path, wasm = self.page(INSTRUMENTED, script=script)
            asyncify_calls.check(path, 'kelvaroWebWait')
            self.assertTrue(os.path.exists(path) and os.path.exists(wasm), script)

    def test_a_page_that_breaks_at_the_wait_fails_and_is_deleted(self):
        cases = [('a function that reaches the wait left out', {'idle': ''},
                  '1 functions that can reach kelvaroWebWait are not instrumented'),
                 ('no import tested for an unwind', {'idle': INSTRUMENTED, 'after_wait': ''},
                  'no single import that unwinds'),
                 ('no Asyncify start named', {'idle': INSTRUMENTED, 'script': 'var x=1;'},
                  'names no Asyncify start')]
        for what, page, message in cases:
            path, wasm = self.page(**page)
            with self.assertRaises(SystemExit) as failure:
                asyncify_calls.check(path, 'kelvaroWebWait')
            self.assertIn(message, str(failure.exception), what)
            self.assertFalse(os.path.exists(path) or os.path.exists(wasm), what)

if __name__ == '__main__':
    unittest.main()
