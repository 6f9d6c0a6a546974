#!/usr/bin/env python3
"""Checks that every member template defined in a source file is instantiated there.

A member template (a class's `serialize<Archive>`, a `save`/`load` pair, any
`template <...> R Qualified::name(...)`) defined in a .cpp file is compiled only
for the arguments that file itself uses. Other files that call it find no body:
a debug build often links by luck (the file's own uses leave a copy behind),
an optimised one inlines those copies away and fails to link. So each such
definition that other files use must be followed in the same file by an
explicit instantiation. Archive bodies (`serialize`, `save`, `load`) are used
by the archives wherever an object is saved, so they always need one; another
member template needs one when a call of its name appears in another source
file that names its class. The instantiation is:

  * `PLOX_INSTANTIATE_SERIALIZE(Class)` (framework/archive/ArchiveInstantiation.h)
    for a `serialize` body, which instantiates it for both save archives;
  * otherwise a written-out `template R Qualified::name<...>(...);`.

Usage: check_instantiations.py <source root>. Exits 1 and lists every
definition without its instantiation.
"""
import os
import re
import sys

FOLDERS = ["platform", "framework", "game", "tools"]

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
# `template <params>` with one level of nested angle brackets in the parameters.
TEMPLATE_HEAD = r"template\s*<((?:[^<>]|<[^<>]*>)+)>"
# A definition: the head, then a return type and a qualified name, then its parameters and a body.
DEFINITION = re.compile(
    TEMPLATE_HEAD + r"\s*(?:(?:inline|static|constexpr)\s+)*"
    r"(?P<type>[\w:<>,\s\*&]+?[\s\*&])(?P<name>(?:\w+::)+~?\w+)\s*\((?P<rest>[^;{]*?)\)\s*(?:const\s*)?(?:noexcept\s*)?\{")
# An explicit instantiation: `template` not followed by a parameter list.
INSTANTIATION = re.compile(r"(?<![\w<])template\s+(?!<)[^;{}]*?(?P<name>(?:\w+::)+~?\w+)\s*(?:<[^;{}]*?>)?\s*\(")
MACRO = re.compile(r"PLOX_INSTANTIATE_SERIALIZE\(\s*(?P<cls>[\w:]+)\s*\)")


def strip(text):
    text = COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    return STRING.sub('""', text)


def same_entity(defined, instantiated):
    """The names agree on their last components (a file may write either one with its namespace)."""
    a = defined.split("::")
    b = instantiated.split("::")
    n = min(len(a), len(b))
    return n >= 2 and a[-n:] == b[-n:]


ARCHIVE_BODIES = {"serialize", "save", "load"}


def called_elsewhere(owner, member, sources, own):
    """A call of the member's name in another source file that names its class (declarations excluded)."""
    call = re.compile(r"\b" + re.escape(member) + r"\s*(?:<[^;(){}]*>)?\s*\(")
    mention = re.compile(r"\b" + re.escape(owner) + r"\b")
    for path, text in sources.items():
        if path == own or not mention.search(text):
            continue
        for line in text.splitlines():
            if "template" not in line and call.search(line):
                return True
    return False


def check_file(rel, text, sources):
    instantiated = [m.group("name") for m in INSTANTIATION.finditer(text)]
    instantiated += [m.group("cls") + "::serialize" for m in MACRO.finditer(text)]
    problems = []
    for match in DEFINITION.finditer(text):
        name = match.group("name")
        if any(same_entity(name, other) for other in instantiated):
            continue
        owner, member = name.split("::")[-2:]
        if member not in ARCHIVE_BODIES and not called_elsewhere(owner, member, sources, rel):
            continue
        line = text.count("\n", 0, match.start()) + 1
        problems.append(f"{rel}:{line}: member template {name} is defined here but not instantiated here")
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    sources = {}
    for folder in FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith(".cpp"):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8", errors="replace") as handle:
                        sources[os.path.relpath(path, root)] = strip(handle.read())
    problems = []
    for rel, text in sorted(sources.items()):
        problems += check_file(rel, text, sources)
    for problem in sorted(problems):
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
