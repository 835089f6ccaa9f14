#!/usr/bin/env python3
"""Writes VEQ's unpaid bills by period (VEQ/UnpaidBills_byPeriod_VEQ.rpt) from the common file
(common/UnpaidBills_byPeriod.rpt), which is its one source: the two read the same accounts by
the same statement and print the same layout. VEQ's company report sends seven values, so its
file declares the first seven parameters only; the rest is the common file's, line for line.

Run from the top of the tree after changing the common file: python3 tools/aging-files/unpaid_bills.py
(--check compares VEQ's file with what the common one gives and names it if it differs, writing
nothing). Edit the common file, never VEQ's.
"""
import os
import sys

SOURCE = "common/UnpaidBills_byPeriod.rpt"
TARGET = "VEQ/UnpaidBills_byPeriod_VEQ.rpt"

# The lines that differ, each as the common file holds it and as VEQ's holds it (None: dropped).
CHANGES = [
    ("# UnpaidBills_byPeriod.rpt: the unpaid bills of the accounts discharged in the period, for the company or",
     "# UnpaidBills_byPeriod_VEQ.rpt: the unpaid bills of the accounts discharged in the period, for the company or"),
    ("# The business-class report sends the first seven values only.",
     "# VEQ's company report: seven values, no repeated beginning date."),
    ("# 3 hospital address, 4 account name, 5 user's name, 6 collection head, 7 the beginning date again.",
     "# 3 hospital address, 4 account name, 5 user's name, 6 collection head."),
    ("FirstDate      = text", None),
]


def veq(common):
    """VEQ's file from the common file's text; raises when a line to change is not there once."""
    lines = common.split("\n")
    for old, new in CHANGES:
        if lines.count(old) != 1:
            raise ValueError("%s: the line %r is not there once" % (SOURCE, old))
        i = lines.index(old)
        if new is None:
            del lines[i]
        else:
            lines[i] = new
    return "\n".join(lines)


def main():
    check = "--check" in sys.argv[1:]
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(top, "reports", "files")
    with open(os.path.join(folder, SOURCE), newline="") as f:
        text = veq(f.read())
    full = os.path.join(folder, TARGET)
    if check:
        try:
            with open(full, newline="") as f:
                if f.read() == text:
                    return 0
        except OSError:
            pass
        print("%s differs from what tools/aging-files/unpaid_bills.py writes from %s" % (TARGET, SOURCE), file=sys.stderr)
        return 1
    with open(full, "w", newline="\n") as f:
        f.write(text)
    print("%s written from %s" % (TARGET, SOURCE), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
