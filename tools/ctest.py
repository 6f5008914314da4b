#!/usr/bin/env python3
"""Runs ctest in the current build folder with the arguments given, then lists
the tests it skipped, each with the reason it gave: ctest's own list names
them only. Ends with ctest's exit code.

    cd build && python3 ../tools/ctest.py --output-on-failure
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def reason(output):
    """The message after Google Test's "Skipped" line, else the test's last
    line (a script that skips says why last)."""
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for i, line in enumerate(lines[:-1]):
        if line.endswith(": Skipped"):
            return lines[i + 1]
    return lines[-1] if lines else "no reason given"


def main():
    report = os.path.abspath(os.path.join("Testing", "report.xml"))
    code = subprocess.call(["ctest", "--output-junit", report] + sys.argv[1:])
    if os.path.exists(report):
        skipped = [(case.get("name"), reason(case.findtext("system-out") or ""))
                   for case in ET.parse(report).getroot().iter("testcase") if case.find("skipped") is not None]
        if skipped:
            print("\nSkipped, with the reason each gave:")
            for name, why in skipped:
                print("  %s: %s" % (name, why))
    sys.exit(code)


if __name__ == "__main__":
    main()
