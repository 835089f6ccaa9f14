#!/usr/bin/env python3
"""The personal accounts read a run of the patients' last names at a time: the one source of that
reading for every report file that has it.

A report that prints the personal accounts by patient reads them a run of names at a time
(Patient_Data..tbNameRuns: the names from one letter up to the next, those before "A", those from
"Z" on), so that its first page does not wait for every patient of the period. The statements that
find a run's patients, the patients in no run and the guards that make a file read whole are
written here, once: the generators beside this file (pxf_aging.py, period_aging.py) call these
functions, and the files written by hand hold the same text in marked fragments that this tool
fills:

    # name runs: run_patients("PartAccount")
    ...the text this tool writes...
    # name runs: end

A fragment is a call of one of the functions named in FRAGMENTS, with its arguments as Python
literals; its lines are indented as the marker is (a report file joins a statement's lines
trimmed, so the indentation is for the reader). A marker stands inside a statement as a comment,
which the report format skips.

Run from the top of the tree after changing a fragment: python3 tools/aging-files/name_runs.py
fills every marked fragment under reports/files (--check names the files whose fragments differ
from what this source writes, or that use Patient_Data..tbNameRuns outside a fragment or a
generated file, writing nothing). Run the generators too: their files are written whole.
"""
import ast
import os
import re
import sys

RUNS = "Patient_Data..tbNameRuns"


def holds(run, name):
    """A run holds a name: Lo <= name < Hi. The run's bounds stand on the left of each comparison:
    a column of the names' collation, they compare as names do, case aside, also against a name
    made up in the statement."""
    return "%s.Lo <= %s AND %s.Hi > %s" % (run, name, run, name)


def run_list(lead, key, *more):
    """The runs as a part list's keys (each run's Lo), with the list's other columns."""
    return ["%sSELECT Lo AS %s%s FROM %s" % (lead, key, "".join(", " + m for m in more), RUNS)]


def run_patients(key):
    """A run's patients as a table to read the admissions from (PartRun, its key `key`), found by
    the index of the last names, so that a part reads its own patients only."""
    return ["FROM (SELECT R.Lo AS %s, N.HospNum FROM %s R" % (key, RUNS),
            "      JOIN Patient_Data..tbMaster N ON %s) PartRun" % holds("R", "N.LastName")]


def outside_runs(hospnum):
    """The patient numbered `hospnum` is in no run (no last name, or none at all)."""
    return ["AND NOT EXISTS (SELECT 1 FROM Patient_Data..tbMaster N JOIN %s R ON %s" % (RUNS, holds("R", "N.LastName")),
            "                WHERE N.HospNum = %s)" % hospnum]


def shares_by_run(key, share):
    """A split account's share (the row `share` of Billing..vwVelkCompanyShares) in the part of
    its admission's patient's run, or, for a patient in no run, only when the file is read whole
    (PartNone, whose key is Null). The caller closes the statement around it."""
    return ["AND (EXISTS (SELECT 1 FROM Billing..tbVelkMaster HV JOIN Patient_Data..tbMaster N ON N.HospNum = HV.HospNum",
            "             JOIN (SELECT Lo AS %s, Lo, Hi FROM %s) PartRun" % (key, RUNS),
            "               ON %s" % holds("PartRun", "N.LastName"),
            "             WHERE HV.IDNum = %s.IDNum AND {part})" % share,
            "     OR NOT EXISTS (SELECT 1 FROM Billing..tbVelkMaster HV JOIN Patient_Data..tbMaster N ON N.HospNum = HV.HospNum",
            "                    JOIN %s R ON %s" % (RUNS, holds("R", "N.LastName")),
            "                    WHERE HV.IDNum = %s.IDNum)" % share,
            "        AND EXISTS (SELECT 1 FROM (SELECT NULL AS %s) PartNone WHERE {part}))" % key]


def runs_hold_everyone(first, companies):
    """The conditions of a part list under which the runs can be read a part at a time: every
    patient has a last name within the runs and every admission a patient (with `companies`, the
    list holds companies too, and no company's code is a run's key). Otherwise the list is empty
    and the file is read whole. `first` is the word the conditions start with (WHERE, OR)."""
    more = "AND".rjust(len(first)) if len(first) >= 3 else " " * (len(first) + 1) + "AND"
    words = [first, more, more] if companies else [first, more]
    out = []
    if companies:
        out.append("%s NOT EXISTS (SELECT 1 FROM {table} C JOIN %s R ON R.Lo = C.AccountNum)" % (words.pop(0), RUNS))
    word = words.pop(0)
    out += ["%s NOT EXISTS (SELECT 1 FROM Patient_Data..tbMaster N" % word,
            " " * (len(word) + 13) + "WHERE N.LastName IS NULL OR N.LastName >= (SELECT max(Hi) FROM %s))" % RUNS]
    out.append("%s NOT EXISTS (SELECT 1 FROM Billing..tbVelkMaster V WHERE NOT EXISTS "
               "(SELECT 1 FROM Patient_Data..tbMaster N WHERE N.HospNum = V.HospNum))" % words.pop(0))
    return out


# PXF's personal agings keep the patients in no run in the first run (Lo ''), where their printed
# names (", " and the first name) sort, rather than reading whole; the detailed ones read each run
# under each patient group (in-patients, then out-patients).

def grouped_runs(groups, ind):
    """The runs as a table K (PartRun its key), each run under each group of the derived table
    `groups` (G.PatientGroup) where one is given. `ind` indents the continuation."""
    if groups:
        return ("(SELECT G.PatientGroup + '|' + R.Lo AS PartRun, G.PatientGroup, R.Lo, R.Hi\n" + ind +
                " FROM " + groups + "\n" + ind + " CROSS JOIN " + RUNS + " R) K")
    return "(SELECT Lo AS PartRun, Lo, Hi FROM %s) K" % RUNS


def part_patients(groups, ind):
    """The hospital numbers of one part's patients, found by the surname's index: the run's
    surnames, and for the first run (where ", " sorts) the patients without a surname or without
    a record. The part's condition picks the run before the patients are read (the run's table
    stands first: CROSS JOIN keeps that order), so that a part reads its own patients only."""
    k = grouped_runs(groups, ind + "                      ")
    return ("(SELECT PM.HospNum FROM " + k + "\n" + ind +
            " CROSS JOIN Patient_Data..tbMaster PM\n" + ind +
            " WHERE {part} AND " + holds("K", "PM.LastName") + "\n" + ind +
            " UNION ALL\n" + ind +
            " SELECT PM.HospNum FROM " + k + "\n" + ind +
            " CROSS JOIN Patient_Data..tbMaster PM\n" + ind +
            " WHERE {part} AND K.Lo = '' AND PM.LastName IS NULL\n" + ind +
            " UNION ALL\n" + ind +
            " SELECT O.HospNum FROM " + k + "\n" + ind +
            " CROSS JOIN Billing..tbVelkMaster O\n" + ind +
            " WHERE {part} AND K.Lo = ''\n" + ind +
            "   AND NOT EXISTS (SELECT 1 FROM Patient_Data..tbMaster PM WHERE PM.HospNum = O.HospNum))")


def run_of_name(groups, group, name):
    """Keeps a row to its part: the run (and group) its printed name `name` falls in."""
    return ("\n    JOIN " + grouped_runs(groups, "         ") +
            "\n      ON " + ("K.PatientGroup = %s AND " % group if groups else "") + holds("K", name) +
            "\n    WHERE {part}")


def grouped_run_list(groups):
    """The part list's query: the runs some surname falls in, and the first run always (where the
    patients without one sort), in the order the statement prints them."""
    return ("SELECT K.PartRun FROM " + grouped_runs(groups, "                             ") + "\n"
            "    WHERE K.Lo = '' OR EXISTS (SELECT 1 FROM Patient_Data..tbMaster PM WHERE " + holds("K", "PM.LastName") + ")\n"
            "    ORDER BY " + ("K.PatientGroup, " if groups else "") + "K.Lo")


# The fragments a hand-written file may hold.
FRAGMENTS = {f.__name__: f for f in (run_list, run_patients, outside_runs, shares_by_run, runs_hold_everyone)}

START = re.compile(r"^(\s*)# name runs: (\w+)\((.*)\)\s*$")
END = re.compile(r"^\s*# name runs: end\s*$")


def fill(text, where):
    """The file's text with every marked fragment written again from this source."""
    lines = text.split("\n")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        out.append(line)
        i += 1
        m = START.match(line)
        if not m:
            if END.match(line):
                raise ValueError("%s:%d: the end of a fragment that did not start" % (where, i))
            continue
        indent, name, args = m.groups()
        marker = i
        if name not in FRAGMENTS:
            raise ValueError("%s:%d: no fragment is named %s" % (where, i, name))
        values = ast.literal_eval("(" + args + ",)") if args.strip() else ()
        out += [indent + t for t in FRAGMENTS[name](*values)]
        while i < len(lines) and not END.match(lines[i]):
            if START.match(lines[i]):
                break
            i += 1
        if i == len(lines) or not END.match(lines[i]):
            raise ValueError("%s:%d: the fragment %s has no end (# name runs: end)" % (where, marker, name))
        out.append(lines[i])
        i += 1
    return "\n".join(out)


def outside_fragments(text):
    """The numbers of the lines of a statement that name the runs' table (whatever its database
    and owner are written as) outside any fragment."""
    found = []
    inside = False
    for n, line in enumerate(text.split("\n"), 1):
        if START.match(line):
            inside = True
        elif END.match(line):
            inside = False
        elif not inside and "tbnameruns" in line.lower() and not line.lstrip().startswith(("#", ";")):
            found.append(n)
    return found


def generated():
    """The files the generators write whole (their paths under reports/files)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import period_aging
    import pxf_aging
    return {path for path, _ in period_aging.files()} | {path for path, _ in pxf_aging.files()}


def fill_tree(files, check):
    """Fills every marked fragment of the report files under `files` (with `check`, writes
    nothing); answers the problems found, one line each."""
    written_whole = generated()
    problems = []
    for folder, _, names in sorted(os.walk(files)):
        for name in sorted(names):
            if not name.lower().endswith(".rpt"):
                continue
            full = os.path.join(folder, name)
            path = os.path.relpath(full, files).replace(os.sep, "/")
            with open(full, encoding="utf-8", newline="") as f:
                text = f.read()
            try:
                new = fill(text, path)
            except ValueError as e:
                problems.append(str(e))
                continue
            if path not in written_whole:
                for n in outside_fragments(new):
                    problems.append("%s:%d: reads %s outside a marked fragment (# name runs: ...)" % (path, n, RUNS))
            if new == text:
                continue
            if check:
                problems.append("%s: a fragment differs from what tools/aging-files/name_runs.py writes" % path)
                continue
            with open(full, "w", encoding="utf-8", newline="") as f:
                f.write(new)
    return problems


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    problems = fill_tree(os.path.join(top, "reports", "files"), "--check" in sys.argv[1:])
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
