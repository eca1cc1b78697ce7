#!/usr/bin/env python3
"""Checks the tree against the project's layering and format rules; run by scripts/test.sh.

Fails (exit 1), naming the file and line, on:
  - a Qt or other third-party include outside src/runtime (GoogleTest in tests/, Google Benchmark in
    bench/ and the table, goods and documents benchmarks' raw SQLite are allowed);
  - an include in src/ that goes up the layers (runtime; ui and core, apart from each other; the
    sub-applications; shell; app), or from one sub-application into another whose library its
    CMakeLists.txt does not declare;
  - declared dependencies between sub-applications that form a cycle, or a declaration up the
    layers;
  - a C++ file that differs from .clang-format.

Each folder's library and what it uses come from its CMakeLists.txt: tarvin_library(<target> DEPS ...).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

SCANNED = ("src", "tests", "tools", "bench")
SKIPPED = ("tests/fixtures",)
SOURCE_SUFFIXES = (".h", ".cpp")

# Layers from the bottom; ui and core share a level but may not include each other.
LAYERS = {"runtime": 0, "ui": 1, "core": 1, "shell": 3, "app": 4}
SUB_APPLICATION_LAYER = 2

CPP_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
version cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())
# C and POSIX headers of the system itself (not a third-party library).
SYSTEM_HEADERS = set("""
assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
malloc.h unistd.h fcntl.h dirent.h pwd.h grp.h poll.h pthread.h iconv.h dlfcn.h spawn.h termios.h
""".split())
SYSTEM_PREFIXES = ("sys/", "arpa/", "netinet/", "linux/")
# Third-party headers allowed outside src/runtime, by the folder that may use them.
ALLOWED_ELSEWHERE = (
    ("tests/", ("gtest/", "gmock/")),
    ("bench/", ("benchmark/",)),
    ("bench/runtime_table/", ("sqlite3.h",)),
    # The goods benchmarks compare lookups and the rebuild with raw SQLite on the same files.
    ("bench/goods/", ("sqlite3.h",)),
    # The party benchmarks compare region changes, level saves and refills with raw SQLite.
    ("bench/parties/", ("sqlite3.h",)),
    # The documents benchmarks compare numbering and the party quick search with raw SQLite.
    ("bench/documents/", ("sqlite3.h",)),
    # The personnel benchmark compares the roster rebuild, a department rename and query with raw SQLite.
    ("bench/personnel/", ("sqlite3.h",)),
    # The data repair benchmark compares the repair pass with raw SQLite doing the same text work.
    ("bench/admin/", ("sqlite3.h",)),
    # Raw SQLite crafts damaged and hostile table files for the engine's tests.
    ("tests/runtime/table/", ("sqlite3.h",)),
    # The crash tests' file layer counts SQLite's writes, syncs and deletes to end a child at each.
    ("tests/support/kill_vfs.cpp", ("sqlite3.h",)),
    # Books' tests store an infinity as another program could, which the engine refuses to write.
    ("tests/support/crafted_numbers.cpp", ("sqlite3.h",)),
    # The report benchmark draws the same page straight with QPainter to show the layout's cost.
    ("bench/runtime_report/", ("QFont", "QPainter", "QPdfWriter")),
    # The controls benchmark makes the same widgets straight with Qt.
    ("bench/runtime_controls/", ("Q",)),
    # Qt writes no GIF, so the build-time art tool writes the login banner with giflib.
    ("tools/shell_art/", ("gif_lib.h",)),
)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY_CALL = re.compile(r"tarvin_library\s*\(([^)]*)\)", re.S)


class Library:
    def __init__(self, folder, target, deps, cmake_file, line):
        self.folder = folder  # path below src, e.g. "accounting/chart"
        self.target = target
        self.deps = deps
        self.cmake_file = cmake_file
        self.line = line


def relative(root, path):
    return os.path.relpath(path, root).replace(os.sep, "/")


def source_files(root):
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            rel_folder = relative(root, folder)
            dirs[:] = sorted(d for d in dirs if f"{rel_folder}/{d}" not in SKIPPED)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield relative(root, os.path.join(folder, name))


def read_libraries(root):
    libraries = {}
    src = os.path.join(root, "src")
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        if "CMakeLists.txt" not in files:
            continue
        path = os.path.join(folder, "CMakeLists.txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        match = LIBRARY_CALL.search(text)
        if not match:
            continue
        words = match.group(1).split()
        deps, in_deps = [], False
        for word in words[1:]:
            if word in ("DEPS", "PCH", "SOURCES"):
                in_deps = word == "DEPS"
            elif in_deps:
                deps.append(word)
        line = text.count("\n", 0, match.start()) + 1
        libraries[words[0]] = Library(relative(src, folder), words[0], deps, relative(root, path), line)
    return libraries


def library_of(libraries, src_path):
    """The library whose folder holds a file (path below src): the deepest one."""
    best = None
    for library in libraries.values():
        if src_path.startswith(library.folder + "/") and (best is None or len(library.folder) > len(best.folder)):
            best = library
    return best


def layer_of(folder):
    top = folder.split("/")[0]
    return LAYERS.get(top, SUB_APPLICATION_LAYER), top


def is_system_header(name):
    return name in CPP_HEADERS or name in SYSTEM_HEADERS or name.startswith(SYSTEM_PREFIXES)


def third_party_allowed(path, name):
    if path.startswith("src/runtime/"):
        return True
    return any(path.startswith(folder) and name.startswith(prefixes) for folder, prefixes in ALLOWED_ELSEWHERE)


def resolve_quoted(root, path, name):
    """The included file as a path below the root, or None when it is not in the project."""
    candidates = [os.path.join(os.path.dirname(path), name), os.path.join("src", name)]
    if path.startswith("tests/"):
        candidates.append(os.path.join("tests", name))
    if path.startswith("tools/"):
        candidates.append(os.path.join("tools", name))
    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            return os.path.normpath(candidate).replace(os.sep, "/")
    return None


def layer_problem(libraries, source_folder, source_library, target_folder, target_library):
    """Why a library may not use another one, or None."""
    source_layer, source_top = layer_of(source_folder)
    target_layer, target_top = layer_of(target_folder)
    if target_layer > source_layer:
        return f"{source_folder} may not use {target_folder}: it is above it"
    if target_layer == source_layer == 1 and source_top != target_top:
        return f"{source_folder} may not use {target_folder}: ui and core stay apart"
    if target_layer == source_layer == SUB_APPLICATION_LAYER and source_library is not None:
        if target_library is None or target_library.target not in source_library.deps:
            name = target_library.target if target_library else target_folder
            return f"{source_folder} uses {target_folder}, but its CMakeLists.txt does not declare {name}"
    return None


def check_includes(root, libraries, files):
    problems = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        in_src = path.startswith("src/")
        source_library = library_of(libraries, path[4:]) if in_src else None
        source_folder = source_library.folder if source_library else os.path.dirname(path[4:])
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            where = f"{path}:{number}"
            target = resolve_quoted(root, path, name) if bracket == '"' else None
            if target is None:
                if bracket == "<" and is_system_header(name):
                    continue
                if not third_party_allowed(path, name):
                    closing = ">" if bracket == "<" else '"'
                    problems.append(f"{where}: third-party include {bracket}{name}{closing} outside src/runtime")
                continue
            if not (in_src and target.startswith("src/")):
                continue
            target_library = library_of(libraries, target[4:])
            if target_library is source_library and source_library is not None:
                continue
            target_folder = target_library.folder if target_library else os.path.dirname(target[4:])
            if source_folder == target_folder:
                continue
            problem = layer_problem(libraries, source_folder, source_library, target_folder, target_library)
            if problem:
                problems.append(f"{where}: {problem}")
    return problems


def check_declarations(libraries):
    problems = []
    by_target = libraries
    for library in libraries.values():
        for dep in library.deps:
            used = by_target.get(dep)
            if used is None:
                continue
            source_layer, source_top = layer_of(library.folder)
            used_layer, used_top = layer_of(used.folder)
            if used_layer > source_layer or (used_layer == source_layer == 1 and source_top != used_top):
                problems.append(f"{library.cmake_file}:{library.line}: {library.target} declares {dep}, "
                                f"which it may not use")
    # Cycles among the sub-applications' declared dependencies.
    graph = {
        name: [d for d in lib.deps if d in libraries and layer_of(libraries[d].folder)[0] == SUB_APPLICATION_LAYER]
        for name, lib in libraries.items()
        if layer_of(lib.folder)[0] == SUB_APPLICATION_LAYER
    }
    state, reported = {}, set()

    def visit(name, trail):
        state[name] = "open"
        for dep in graph.get(name, []):
            if state.get(dep) == "open":
                cycle = trail[trail.index(dep):] + [dep]
                key = frozenset(cycle)
                if key not in reported:
                    reported.add(key)
                    first = libraries[cycle[0]]
                    problems.append(f"{first.cmake_file}:{first.line}: declared dependencies form a cycle: "
                                    + " -> ".join(cycle))
            elif dep not in state:
                visit(dep, trail + [dep])
        state[name] = "done"

    for name in sorted(graph):
        if name not in state:
            visit(name, [name])
    return problems


def check_format(root, files):
    clang_format = shutil.which("clang-format")
    if clang_format is None:
        return ["clang-format is not installed (scripts/setup.sh installs it)"]
    problems = []
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        result = subprocess.run([clang_format, "--dry-run", "--Werror", "--style=file", *batch], cwd=root,
                                capture_output=True, text=True, errors="replace")
        for line in result.stderr.splitlines():
            match = re.match(r"^(.+?):(\d+):\d+: (?:error|warning): code should be clang-formatted", line)
            if match:
                where = f"{relative(root, os.path.join(root, match.group(1)))}:{match.group(2)}"
                problems.append(f"{where}: differs from .clang-format (clang-format -i fixes it)")
        if result.returncode != 0 and not any("clang-formatted" in line for line in result.stderr.splitlines()):
            problems.append(f"clang-format failed: {result.stderr.strip()[:300]}")
    # One line per file and line is enough.
    return sorted(set(problems))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--no-format", action="store_true", help="skip the clang-format comparison")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    files = list(source_files(root))
    libraries = read_libraries(root)
    problems = check_includes(root, libraries, files) + check_declarations(libraries)
    if not args.no_format:
        problems += check_format(root, files)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"check_layers: {len(files)} files follow the layers and the format")
    return 0


if __name__ == "__main__":
    sys.exit(main())
