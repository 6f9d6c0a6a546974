#!/usr/bin/env python3
"""Checks the include structure of the source tree.

Rules, each reported with the file and line that breaks it:
  * a folder includes only its own headers and those of folders below it in
    the layer order (LAYERS, lowest first);
  * only platform/ includes the third-party platform headers (SDL, FreeType,
    fontconfig) and POSIX system headers;
  * no production file includes anything under tests/;
  * no two units include each other in a loop, directly or through others
    (a unit is a header with its source file: Foo.h and Foo.cpp are one),
    except inside one of the FAMILIES below.

Usage: check_layering.py <source root>. Exits 1 and lists every break.
"""
import os
import re
import sys

LAYERS = [
    "platform",
    "framework/base",
    "framework/archive",
    "framework/raster",
    "framework/graphics",
    "framework/resources",
    "framework/scene",
    "framework/widgets",
    "framework/app/services",
    "framework/app",
    "game/resources",
    "game/core",
    "game/screens",
    "game/minigames",
    "game/locations",
    "game/app",
]

# Classes that are mutually recursive by design, so their units may include
# each other; a loop that leaves the family is still reported.
FAMILIES = [
    # A widget is a container of widgets; the manager is the root container
    # and every widget talks to its manager.
    {"framework/widgets/Widget", "framework/widgets/WidgetContainer", "framework/widgets/WidgetManager"},
]

# Headers that belong to the platform layer alone.
PLATFORM_ONLY = re.compile(
    r"^(SDL2?/|SDL[._]|ft2build\.h|freetype/|fontconfig/|unistd\.h|fcntl\.h|sys/|dirent\.h|"
    r"dlfcn\.h|pthread\.h|signal\.h|execinfo\.h|netinet/|arpa/|netdb\.h|poll\.h|link\.h|"
    r"termios\.h|pwd\.h|elf\.h|ucontext\.h)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")


def layer_of(path):
    """The layer a project path belongs to, or None outside the layers."""
    best = None
    for index, folder in enumerate(LAYERS):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best]):
                best = index
    return best


def source_files(root):
    for folder in LAYERS:
        top = os.path.join(root, folder)
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(dirpath, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def read_includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def unit(path):
    """A header and its source file are one unit of the include graph."""
    return os.path.splitext(path)[0]


def find_cycles(graph):
    """Every include loop, each reported once as the list of files on it."""
    cycles = []
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for target in sorted(graph.get(node, ())):
            if target == node:
                continue
            if state.get(target) == 1:
                cycles.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[node] = 2

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            visit(node)
    return cycles


def check(root):
    problems = []
    graph = {}
    for path in source_files(root):
        own = layer_of(path)
        for number, kind, target in read_includes(root, path):
            where = f"{path}:{number}"
            if kind == "<" or not os.path.exists(os.path.join(root, target)):
                if own != 0 and PLATFORM_ONLY.match(target):
                    problems.append(f"{where}: only platform/ may include <{target}>")
                continue
            if target.startswith("tests/"):
                problems.append(f"{where}: production code includes the test file {target}")
                continue
            graph.setdefault(unit(path), set()).add(unit(target))
            theirs = layer_of(target)
            if theirs is not None and theirs > own:
                problems.append(f"{where}: {LAYERS[own]} includes {target} from the higher folder {LAYERS[theirs]}")
    for cycle in find_cycles(graph):
        if any(set(cycle) <= family for family in FAMILIES):
            continue
        problems.append("include loop: " + " -> ".join(cycle))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layering problem(s)")
        return 1
    print("layering: every include points down the layer order, no loops")
    return 0


if __name__ == "__main__":
    sys.exit(main())
