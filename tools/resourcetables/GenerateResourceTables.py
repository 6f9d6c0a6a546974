#!/usr/bin/env python3
"""Generates the resource id tables from game/resources/ResourceIds.txt.

Usage: GenerateResourceTables.py <ResourceIds.txt> <output folder>

Writes into the output folder:
  ResourceGlobals.h        the extern declaration of every resource global
  ResourceGroups.h         the declarations of the extract functions
  ResourceTablesData.cpp   the globals, the name table, the global table, the
                           extract order of every range and the extract functions

The input is checked before anything is written: ids run from 0 without a gap,
every name is unique and a valid identifier, each heading's range and counts by
kind match its entries. Any mismatch stops the build with the line at fault.
"""

import os
import re
import sys

HEADING = re.compile(
    r'^\*\*Ids? (\d+)(?:-(\d+))?, (?:group "([A-Za-z0-9_]+)"|no extract function)\*\* \(([^)]*)\):$')
SINGLE = re.compile(r'^(\d+) ([A-Za-z_][A-Za-z0-9_]*)$')
RANGE = re.compile(r'^(\d+)-(\d+) ([A-Za-z_][A-Za-z0-9_]*) to ([A-Za-z_][A-Za-z0-9_]*)$')
TRAILING_NUMBER = re.compile(r'^(.*?)(\d+)$')
COUNT = re.compile(r'^(\d+) (font|image|sound)s?$')

KINDS = ('font', 'image', 'sound')
SOUND_WORDS = ('SOUND', 'SOUNDG', 'SND')


class TableError(Exception):
    pass


def kind_of(name):
    """The kind that the first word of a name (text before the first underscore) gives."""
    first = name.split('_', 1)[0]
    if first == 'FONT':
        return 'font'
    if first in SOUND_WORDS:
        return 'sound'
    return 'image'


def expand_range(first_id, last_id, first_name, last_name):
    """Names of first_id..last_id: the trailing number of first_name counts up by one,
    zero-padded to its width when it is written with a leading zero."""
    match = TRAILING_NUMBER.match(first_name)
    if not match:
        raise TableError(f'range {first_id}-{last_id}: "{first_name}" has no trailing number')
    prefix, digits = match.groups()
    width = len(digits) if digits.startswith('0') and len(digits) > 1 else 0
    start = int(digits)
    names = [prefix + str(start + i).zfill(width) for i in range(last_id - first_id + 1)]
    if last_id < first_id or names[-1] != last_name:
        raise TableError(f'range {first_id}-{last_id}: "{first_name}" does not count up to "{last_name}"')
    return names


def parse_counts(text, where):
    counts = dict.fromkeys(KINDS, 0)
    for part in text.split(', '):
        match = COUNT.match(part)
        if not match:
            raise TableError(f'{where}: unreadable count "{part}"')
        counts[match.group(2)] = int(match.group(1))
    return counts


def parse(path):
    """Returns (names in id order, headings); each heading is a dict with group
    (None for no extract function), first, last and counts."""
    names = []
    headings = []
    with open(path, encoding='ascii') as source:
        lines = source.read().split('\n')
    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        where = f'{path}:{number}'
        if not line or line.startswith('#'):
            continue
        heading = HEADING.match(line)
        if heading:
            first = int(heading.group(1))
            last = int(heading.group(2) or heading.group(1))
            headings.append({'group': heading.group(3), 'first': first, 'last': last,
                             'counts': parse_counts(heading.group(4), where), 'where': where})
            continue
        if not headings:
            raise TableError(f'{where}: entries before the first heading')
        for entry in line.rstrip(',.').split(', '):
            single = SINGLE.match(entry)
            ranged = RANGE.match(entry)
            if single:
                ids = [int(single.group(1))]
                entry_names = [single.group(2)]
            elif ranged:
                first, last = int(ranged.group(1)), int(ranged.group(2))
                ids = list(range(first, last + 1))
                entry_names = expand_range(first, last, ranged.group(3), ranged.group(4))
            else:
                raise TableError(f'{where}: unreadable entry "{entry}"')
            for resource_id, name in zip(ids, entry_names):
                if resource_id != len(names):
                    raise TableError(f'{where}: id {resource_id} where {len(names)} was expected')
                if not headings[-1]['first'] <= resource_id <= headings[-1]['last']:
                    raise TableError(f'{where}: id {resource_id} outside its heading\'s range')
                names.append(name)
    check(names, headings)
    return names, headings


def check(names, headings):
    if len(set(names)) != len(names):
        duplicates = sorted({name for name in names if names.count(name) > 1})
        raise TableError(f'duplicate names: {", ".join(duplicates)}')
    expected_first = 0
    for heading in headings:
        if heading['first'] != expected_first:
            raise TableError(f'{heading["where"]}: range starts at {heading["first"]}, expected {expected_first}')
        expected_first = heading['last'] + 1
        counts = dict.fromkeys(KINDS, 0)
        for name in names[heading['first']:heading['last'] + 1]:
            counts[kind_of(name)] += 1
        if counts != heading['counts']:
            raise TableError(f'{heading["where"]}: counts {heading["counts"]} but the entries give {counts}')
    if expected_first != len(names):
        raise TableError(f'the headings cover {expected_first} ids, the entries {len(names)}')
    groups = [heading['group'] for heading in headings if heading['group']]
    if len(set(groups)) != len(groups):
        raise TableError('a group name appears under two headings')


def extract_order(names, heading):
    """Ids of the range in extract order: fonts, images, sounds, each by name bytes."""
    ids = range(heading['first'], heading['last'] + 1)
    return sorted(ids, key=lambda i: (KINDS.index(kind_of(names[i])), names[i].encode('ascii')))


CPP_TYPE = {'font': 'Plox::Font*', 'image': 'Plox::DDImage*', 'sound': 'int'}
CPP_KIND = {'font': 'Font', 'image': 'Image', 'sound': 'Sound'}
PREAMBLE = '// Generated by tools/resourcetables/GenerateResourceTables.py from game/resources/ResourceIds.txt.\n' \
           '// Do not edit: change the id list and rebuild.\n'


def function_name(group):
    return f'extract{group}Resources'


def write_globals_header(names):
    lines = [PREAMBLE, '#pragma once', '',
             'namespace Plox', '{', 'class DDImage;', 'class Font;', '} // namespace Plox', '',
             '// One global per resource id, named like the id. Image and font globals point at',
             '// resources the resource manager owns; sound globals hold the sound id. All are zero',
             '// until the extract function of their group has run.',
             'namespace Res', '{']
    lines += [f'extern {CPP_TYPE[kind_of(name)]} {name}; // {i}' for i, name in enumerate(names)]
    lines += ['} // namespace Res', '']
    return '\n'.join(lines)


def write_groups_header(headings):
    lines = [PREAMBLE, '#pragma once', '',
             '#include "game/resources/ResourceSource.h"', '',
             '// One extract function per resource group: fills the globals of the group from the',
             '// source; false as soon as a resource is missing.',
             'namespace Res', '{']
    for heading in headings:
        if heading['group']:
            lines.append(f'bool {function_name(heading["group"])}(ResourceSource& source); '
                         f'// ids {heading["first"]}-{heading["last"]}')
    lines += ['} // namespace Res', '']
    return '\n'.join(lines)


def write_source(names, headings):
    lines = [PREAMBLE,
             '#include "game/resources/ResourceGlobals.h"',
             '#include "game/resources/ResourceGroups.h"',
             '#include "game/resources/ResourceTables.h"', '',
             'namespace Res', '{', '',
             f'static_assert(kResourceIdCount == {len(names)}, "the id list and ResourceTables.h disagree");', '']
    lines += [f'{CPP_TYPE[kind_of(name)]} {name} = {{}};' for name in names]
    lines += ['', 'const std::array<const char*, kResourceIdCount> kResourceNames = {']
    lines += [f'    "{name}", // {i}' for i, name in enumerate(names)]
    lines += ['};', '', 'const std::array<ResourceGlobalRef, kResourceIdCount> kResourceGlobals = {']
    lines += [f'    ResourceGlobalRef{{&{name}}}, // {i}' for i, name in enumerate(names)]
    lines += ['};', '', 'namespace', '{']
    for index, heading in enumerate(headings):
        order = extract_order(names, heading) if heading['group'] else []
        lines.append(f'constexpr std::array<ResourceId, {len(order)}> kOrder{index} = {{')
        for start in range(0, len(order), 16):
            lines.append('    ' + ', '.join(str(i) for i in order[start:start + 16]) + ',')
        lines.append('};')
    lines += ['} // namespace', '']
    for index, heading in enumerate(headings):
        if heading['group']:
            lines += [f'bool {function_name(heading["group"])}(ResourceSource& source)', '{',
                      f'    return extractResources(source, kOrder{index});', '}', '']
    lines += ['namespace', '{']
    lines.append(f'const std::array<ResourceRange, {len(headings)}> kRangeTable = {{{{')
    for index, heading in enumerate(headings):
        counts = heading['counts']
        group = f'"{heading["group"]}"' if heading['group'] else 'nullptr'
        extract = f'&{function_name(heading["group"])}' if heading['group'] else 'nullptr'
        lines.append(f'    {{{group}, {heading["first"]}, {heading["last"]}, {counts["font"]}, '
                     f'{counts["image"]}, {counts["sound"]}, {extract}, kOrder{index}}},')
    lines += ['}};', '} // namespace', '',
              'const std::span<const ResourceRange> kResourceRanges = kRangeTable;', '',
              '} // namespace Res', '']
    return '\n'.join(lines)


def write_file(path, text):
    """Writes through a temporary file so that an interrupted run leaves no half file."""
    temporary = path + '.tmp'
    with open(temporary, 'w', encoding='ascii') as out:
        out.write(text)
    os.replace(temporary, path)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: GenerateResourceTables.py <ResourceIds.txt> <output folder>\n')
        return 2
    try:
        names, headings = parse(argv[1])
    except (TableError, OSError, UnicodeDecodeError) as error:
        sys.stderr.write(f'resource id table: {error}\n')
        return 1
    os.makedirs(argv[2], exist_ok=True)
    write_file(os.path.join(argv[2], 'ResourceGlobals.h'), write_globals_header(names))
    write_file(os.path.join(argv[2], 'ResourceGroups.h'), write_groups_header(headings))
    write_file(os.path.join(argv[2], 'ResourceTablesData.cpp'), write_source(names, headings))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
