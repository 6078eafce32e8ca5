"""Tests of tools/check-layers.py on small trees: what it lets through and what it names."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools', 'check-layers.py')

TABLE = """\
# a comment
core:
platform/drawing:
platform/host: platform/drawing
platform/host/sdl: platform/host platform/drawing <SDL>
render: core platform/drawing
tools:
"""

README = """\
## Layout

| folder | what it holds |
|---|---|
| core/ | rules |
| platform/drawing/ | drawing |
| platform/host/ | host |
| platform/host/sdl/ | sdl |
| render/ | frames |
| tools/ | tools |

## Next
| build/ | not in the layout table |
"""

# A tree that keeps to TABLE: own-folder includes, a listed folder, a header beside the file, a
# generated header, SDL where it is listed, and a standard header anywhere.
CLEAN = {
    'core/board.h': '#pragma once\n#include <vector>\n',
    'core/board.cpp': '#include "core/board.h"\n',
    'platform/drawing/graphics.h': '#pragma once\n',
    'platform/host/backend.h': '#include "platform/drawing/graphics.h"\n',
    'platform/host/sdl/sdl_backend.cpp': '#include <SDL.h>\n#include "platform/host/backend.h"\n',
    'render/frame.h': '#pragma once\n',
    'render/frame.cpp': '  #  include "frame.h"\n#include "core/board.h"\n#include "build_info.h"\n',
    'tools/layers.txt': TABLE,
    'README.md': README,
    'build/stray.cpp': '#include "render/frame.h"\n',  # build folders are not read
}


def run(files, readme=True):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        args = [sys.executable, SCRIPT, root] + (['--readme', os.path.join(root, 'README.md')] if readme else [])
        result = subprocess.run(args, capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_table_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn('PASS', out)

    def test_each_break_is_named_with_its_file_line_and_include(self):
        cases = [
            ('a folder not listed', {'core/board.cpp': '\n#include "render/frame.h"\n'},
             'core/board.cpp:2: #include "render/frame.h": core may not include render'),
            ('a subfolder that is a layer of its own', {'platform/host/backend.h': '#include "platform/host/sdl/x.h"\n',
                                                        'platform/host/sdl/x.h': ''},
             'platform/host/backend.h:1: #include "platform/host/sdl/x.h": platform/host may not include platform/host/sdl'),
            ('a header reached beside the file', {'render/frame.cpp': '#include "../platform/host/backend.h"\n'},
             'render/frame.cpp:1: #include "../platform/host/backend.h": render may not include platform/host'),
            ('a library header where it is not listed', {'render/frame.cpp': '#include <SDL_syswm.h>\n'},
             'render/frame.cpp:1: #include <SDL_syswm.h>: render may not include SDL headers'),
            ('a file in no folder of the table', {'shell/app.cpp': '#include "core/board.h"\n'},
             'shell/app.cpp: its folder has no row in the layering table'),
            ('a row naming a folder without a row', {'tools/layers.txt': TABLE + 'bench: shell\n'},
             'bench lists shell, which has no row'),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                code, out = run({**CLEAN, **change}, readme=False)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_the_readme_table_must_name_exactly_the_tables_folders(self):
        cases = [
            ('a folder missing', README.replace('| render/ | frames |\n', ''),
             'the layout table does not name render/'),
            ('a folder too many', README.replace('| tools/ | tools |\n', '| tools/ | tools |\n| bench/ | bench |\n'),
             'the layout table names bench/, which the layering table has no row for'),
        ]
        for name, readme, expected in cases:
            with self.subTest(name):
                code, out = run({**CLEAN, 'README.md': readme})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)


if __name__ == '__main__':
    unittest.main()
