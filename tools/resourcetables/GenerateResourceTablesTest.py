#!/usr/bin/env python3
"""Checks the id list reader of GenerateResourceTables.py on small hand-made lists."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import GenerateResourceTables as gen  # noqa: E402


def parse_text(text):
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False, encoding='ascii') as out:
        out.write(text)
    try:
        return gen.parse(out.name)
    finally:
        os.unlink(out.name)


GOOD = '''# comment
**Ids 0-1, group "Fonts"** (2 fonts):
0 FONT_B, 1 FONT_A.

**Id 2, no extract function** (1 image):
2 IMAGE_ALONE.

**Ids 3-9, group "Mixed"** (5 images, 2 sounds):
3 ZEBRA_IMAGE, 4 SND_A, 5-7 IMAGE_X_08 to IMAGE_X_10,
8 SOUNDG_B, 9 IMAGE_x.
'''


class ParseTest(unittest.TestCase):
    def test_reads_headings_ranges_and_counts(self):
        names, headings = parse_text(GOOD)
        self.assertEqual(names, ['FONT_B', 'FONT_A', 'IMAGE_ALONE', 'ZEBRA_IMAGE', 'SND_A',
                                 'IMAGE_X_08', 'IMAGE_X_09', 'IMAGE_X_10', 'SOUNDG_B', 'IMAGE_x'])
        self.assertEqual([h['group'] for h in headings], ['Fonts', None, 'Mixed'])
        self.assertEqual(headings[2]['counts'], {'font': 0, 'image': 5, 'sound': 2})

    def test_extract_order_is_kind_then_name_bytes(self):
        names, headings = parse_text(GOOD)
        order = [names[i] for i in gen.extract_order(names, headings[2])]
        self.assertEqual(order, ['IMAGE_X_08', 'IMAGE_X_09', 'IMAGE_X_10', 'IMAGE_x', 'ZEBRA_IMAGE',
                                 'SND_A', 'SOUNDG_B'])

    def test_range_width_follows_the_first_name(self):
        self.assertEqual(gen.expand_range(5, 7, 'A_8', 'A_10'), ['A_8', 'A_9', 'A_10'])
        self.assertEqual(gen.expand_range(1, 3, 'A01', 'A03'), ['A01', 'A02', 'A03'])
        self.assertEqual(gen.expand_range(0, 1, 'A_0', 'A_1'), ['A_0', 'A_1'])
        with self.assertRaises(gen.TableError):
            gen.expand_range(1, 3, 'A1', 'A03')
        with self.assertRaises(gen.TableError):
            gen.expand_range(1, 3, 'A', 'A3')

    def test_kind_of_first_word(self):
        for name, kind in [('FONT_X', 'font'), ('SOUND_X', 'sound'), ('SOUNDG_X', 'sound'),
                           ('SND', 'sound'), ('FONTS_X', 'image'), ('CUTSCENE1_X', 'image')]:
            self.assertEqual(gen.kind_of(name), kind, name)

    def test_faults_in_the_list_are_rejected(self):
        broken = {
            'gap': GOOD.replace('2 IMAGE_ALONE', '2 IMAGE_ALONE, 12 IMAGE_EXTRA'),
            'count': GOOD.replace('(5 images, 2 sounds)', '(6 images, 1 sound)'),
            'duplicate': GOOD.replace('9 IMAGE_x', '9 IMAGE_X_09'),
            'range end': GOOD.replace('IMAGE_X_08 to IMAGE_X_10', 'IMAGE_X_08 to IMAGE_X_11'),
            'heading range': GOOD.replace('**Ids 3-9,', '**Ids 4-9,'),
            'entry outside heading': GOOD.replace('**Ids 0-1,', '**Ids 0-0,'),
            'short heading': GOOD.replace('**Ids 3-9,', '**Ids 3-8,'),
            'unreadable entry': GOOD.replace('4 SND_A', '4 SND-A'),
            'unreadable count': GOOD.replace('(2 fonts)', '(2 glyphs)'),
            'entries first': '0 FONT_A.\n' + GOOD,
            'same group twice': GOOD.replace('group "Mixed"', 'group "Fonts"'),
        }
        for what, text in broken.items():
            with self.subTest(what):
                with self.assertRaises(gen.TableError):
                    parse_text(text)


class OutputTest(unittest.TestCase):
    def test_writes_three_files_and_fails_cleanly_on_bad_input(self):
        with tempfile.TemporaryDirectory() as folder:
            good = os.path.join(folder, 'ids.txt')
            with open(good, 'w', encoding='ascii') as out:
                out.write(GOOD)
            self.assertEqual(gen.main(['gen', good, os.path.join(folder, 'out')]), 0)
            self.assertEqual(sorted(os.listdir(os.path.join(folder, 'out'))),
                             ['ResourceGlobals.h', 'ResourceGroups.h', 'ResourceTablesData.cpp'])
            bad = os.path.join(folder, 'bad.txt')
            with open(bad, 'w', encoding='ascii') as out:
                out.write(GOOD.replace('(2 fonts)', '(3 fonts)'))
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                self.assertEqual(gen.main(['gen', bad, os.path.join(folder, 'out2')]), 1)
            self.assertIn('bad.txt:2: counts', errors.getvalue())
            self.assertFalse(os.path.exists(os.path.join(folder, 'out2')))


if __name__ == '__main__':
    unittest.main()
