#!/usr/bin/env python3
"""Whether every test that failed in a CTest run under Wine failed by Wine's own fault.

Usage: wine-faults.py RESULTS.xml   (the run's --output-junit file)

Now and then a Windows program under Wine loses its connection to the wineserver ("wine client
error:...: write: Bad file descriptor", "... sendmsg: Socket operation on non-socket"), in any
program and at any moment, its exit included. A test that failed with that message says nothing
about our code. Exit status 0 when at least one test failed and every failed test's output holds
that message (their names are printed); 1 otherwise.
"""
import sys
import xml.etree.ElementTree as ElementTree

WINE_FAULT = "wine client error:"


def main(results):
    failed, by_wine = [], []
    for case in ElementTree.parse(results).getroot().iter("testcase"):
        if case.get("status") in ("run", "notrun", "disabled"):
            continue
        name = case.get("name")
        failed.append(name)
        output = "".join(e.text or "" for e in case.iter() if e.tag in ("system-out", "failure"))
        if WINE_FAULT in output:
            by_wine.append(name)
    if failed and by_wine == failed:
        print(" ".join(failed))
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
