#!/usr/bin/env python3
"""Checks every source file's includes against the layering table (tools/layers.txt).

    check-layers.py SOURCE_DIR [--readme README.md]

A file belongs to the longest folder of the table that holds it; it may include headers of its
own folder and of the folders its row lists. A header named with <NAME> in the table (a system
library) may be included only where a row lists it. With --readme, the folders of the README's
layout table must be exactly the table's. Prints each offending file, line and include, and exits
with 1 when there is any.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.h', '.cc', '.hpp', '.c', '.h.in')
SKIPPED_FOLDERS = {'build', 'node_modules'}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Table:
    def __init__(self, path):
        self.allowed = {}    # folder -> folders it may include
        self.libraries = {}  # folder -> system libraries it may include
        self.problems = []
        with open(path, encoding='utf-8') as table:
            for number, line in enumerate(table, 1):
                line = line.split('#', 1)[0].strip()
                if not line:
                    continue
                folder, sep, names = line.partition(':')
                folder = folder.strip().rstrip('/')
                if not sep or not folder or folder in self.allowed:
                    self.problems.append(f'{path}:{number}: a row is "folder: folders", each folder once')
                    continue
                self.allowed[folder] = {n.rstrip('/') for n in names.split() if not n.startswith('<')}
                self.libraries[folder] = {n.strip('<>') for n in names.split() if n.startswith('<')}
        for folder, names in self.allowed.items():
            for name in sorted(names - set(self.allowed)):
                self.problems.append(f'{path}: {folder} lists {name}, which has no row')
        self.restricted = set().union(*self.libraries.values())

    def owner(self, path):
        """The longest folder of the table holding `path`, or None."""
        best = None
        for folder in self.allowed:
            if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
                best = folder
        return best


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith('.') and d not in SKIPPED_FOLDERS)
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')


def included_path(root, including, name):
    """The tree path a quoted include names: beside the including file first, then from the root.
    None for a header that is not in the tree (a generated one)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name)).replace(os.sep, '/')
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, name)):
        return os.path.normpath(name).replace(os.sep, '/')
    return None


def check_includes(root, table):
    problems = []
    for path in source_files(root):
        folder = table.owner(path)
        if folder is None:
            problems.append(f'{path}: its folder has no row in the layering table')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, name = match.groups()
                if kind == '<':
                    library = next((lib for lib in table.restricted if name.startswith(lib)), None)
                    if library is not None and library not in table.libraries[folder]:
                        problems.append(f'{path}:{number}: #include <{name}>: {folder} may not include {library} headers')
                    continue
                target = included_path(root, path, name)
                if target is None:
                    continue
                owner = table.owner(target)
                if owner is None:
                    problems.append(f'{path}:{number}: #include "{name}": {target} is in no folder of the table')
                elif owner != folder and owner not in table.allowed[folder]:
                    problems.append(f'{path}:{number}: #include "{name}": {folder} may not include {owner}')
    return problems


def readme_folders(readme):
    """The folders named in the first column of the README's layout table."""
    with open(readme, encoding='utf-8') as text:
        lines = text.read().split('\n')
    folders = set()
    inside = False
    for line in lines:
        if line.startswith('## '):
            inside = line.strip() == '## Layout'
            continue
        match = re.match(r'^\| ([a-z][a-z0-9/-]*)/ \|', line)
        if inside and match:
            folders.add(match.group(1))
    return folders


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != '--readme'):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    table_path = os.path.join(root, 'tools', 'layers.txt')
    table = Table(table_path)
    problems = table.problems + check_includes(root, table)
    if len(argv) == 4:
        listed = readme_folders(argv[3])
        for folder in sorted(listed - set(table.allowed)):
            problems.append(f'{argv[3]}: the layout table names {folder}/, which the layering table has no row for')
        for folder in sorted(set(table.allowed) - listed):
            problems.append(f'{argv[3]}: the layout table does not name {folder}/, which the layering table has')
    for problem in problems:
        print(problem)
    if problems:
        print(f'FAIL: {len(problems)} against the layering table')
        return 1
    print(f'PASS: every include keeps to the layering table ({len(table.allowed)} folders)')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
