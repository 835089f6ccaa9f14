#!/usr/bin/env python3
"""The runs of names written once: the marked fragments of hand-written report files are filled
from tools/aging-files/name_runs.py, and its check finds a fragment edited by hand, a marker
gone wrong and a copy of the runs outside any fragment."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "aging-files"))
import name_runs  # noqa: E402

FILE = """[table Lines]
query = SELECT P.IDNum
                  # name runs: run_patients("PartRun")
                  FROM (a hand copy)
                  # name runs: end
                  CROSS JOIN {table} P
[parts]
# name runs: run_list("query = ", "PartRun")
# name runs: end
    # name runs: runs_hold_everyone("WHERE", False)
    # name runs: end
    ORDER BY Lo
"""


class Fill(unittest.TestCase):
    def test_a_fragment_is_written_from_the_source_at_its_markers_indentation(self):
        filled = name_runs.fill(FILE, "x.rpt")
        lines = filled.split("\n")
        self.assertEqual(lines[3:5], ["                  " + t for t in name_runs.run_patients("PartRun")])
        self.assertNotIn("a hand copy", filled)
        self.assertIn("query = SELECT Lo AS PartRun FROM Patient_Data..tbNameRuns\n# name runs: end", filled)
        self.assertIn("    WHERE NOT EXISTS (SELECT 1 FROM Patient_Data..tbMaster N\n"
                      "                      WHERE N.LastName IS NULL", filled)
        # The text around the fragments stays, and a filled file fills to itself.
        self.assertTrue(filled.endswith("    # name runs: end\n    ORDER BY Lo\n"))
        self.assertIn("CROSS JOIN {table} P", filled)
        self.assertEqual(name_runs.fill(filled, "x.rpt"), filled)
        self.assertEqual(name_runs.outside_fragments(filled), [])

    def test_a_marker_gone_wrong_is_refused(self):
        cases = [
            ("an unknown fragment", "# name runs: no_such_fragment()\n# name runs: end\n", "no fragment is named"),
            ("no end", "# name runs: run_patients(\"K\")\nFROM x\n", "has no end"),
            ("a fragment inside another", "# name runs: run_patients(\"K\")\n# name runs: run_patients(\"K\")\n"
             "# name runs: end\n", "has no end"),
            ("an end without a start", "SELECT 1\n# name runs: end\n", "did not start"),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(ValueError, message):
                    name_runs.fill(text, "x.rpt")

    def test_the_runs_named_outside_a_fragment_are_found(self):
        text = ("# the runs (Patient_Data..tbNameRuns) named in a comment\n"
                "query = SELECT Lo FROM Patient_Data..tbNameRuns\n"
                "# name runs: run_list(\"\", \"K\")\n"
                "SELECT Lo AS K FROM Patient_Data..tbNameRuns\n"
                "# name runs: end\n"
                "    JOIN patient_data..TBNAMERUNS R ON R.Lo <= N.LastName\n"
                "    JOIN Patient_Data.dbo.tbNameRuns R ON R.Lo <= N.LastName\n")
        self.assertEqual(name_runs.outside_fragments(text), [2, 6, 7])


class Tree(unittest.TestCase):
    """The check over a folder of report files, as the test entry runs it over the tree."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.files = self.dir.name
        os.makedirs(os.path.join(self.files, "common"))
        self.path = os.path.join(self.files, "common", "Batch.rpt")
        self.write(name_runs.fill(FILE, "Batch.rpt"))

    def tearDown(self):
        self.dir.cleanup()

    def write(self, text, path=None):
        with open(path or self.path, "w", encoding="utf-8", newline="") as f:
            f.write(text)

    def read(self):
        with open(self.path, encoding="utf-8", newline="") as f:
            return f.read()

    def test_a_hand_edit_is_named_by_the_check_and_written_over_by_a_fill(self):
        self.assertEqual(name_runs.fill_tree(self.files, True), [])
        filled = self.read()
        self.write(filled.replace("R.Lo <= N.LastName", "R.Lo < N.LastName"))
        problems = name_runs.fill_tree(self.files, True)
        self.assertEqual(problems, ["common/Batch.rpt: a fragment differs from what tools/aging-files/name_runs.py writes"])
        self.assertNotEqual(self.read(), filled, "a check writes nothing")
        self.assertEqual(name_runs.fill_tree(self.files, False), [])
        self.assertEqual(self.read(), filled)

    def test_a_copy_of_the_runs_outside_a_fragment_fails_but_in_a_generated_file(self):
        copy = "[table T]\nquery = SELECT 1 FROM Patient_Data..tbNameRuns R\n"
        self.write(copy, os.path.join(self.files, "common", "Copy.rpt"))
        os.makedirs(os.path.join(self.files, "PXF"))
        self.write(copy, os.path.join(self.files, "PXF", "agingpersonal_PXF.rpt"))
        self.write(copy, os.path.join(self.files, "common", "Aging_Ver2.rpt"))
        self.assertEqual(name_runs.fill_tree(self.files, True),
                         ["common/Copy.rpt:2: reads Patient_Data..tbNameRuns outside a marked fragment (# name runs: ...)"])


if __name__ == "__main__":
    unittest.main()
