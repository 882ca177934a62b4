#!/usr/bin/env python3
"""Checks what a CTest run did, not only that nothing failed.

    check_results.py BUILD_DIR JUNIT_XML [LABEL ...]

Every test CTest knows in BUILD_DIR must appear in JUNIT_XML (written by
`ctest --output-junit`) as run and passed: a skipped or missing test fails
the check. Each LABEL must name at least one test. Prints one summary line.
"""
import json
import subprocess
import sys
import xml.etree.ElementTree as ET


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, junit, labels = argv[1], argv[2], argv[3:]
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    known = {}
    for t in json.loads(listing)["tests"]:
        test_labels = []
        for p in t.get("properties", []):
            if p["name"] == "LABELS":
                test_labels = p["value"]
        known[t["name"]] = test_labels

    results = {}
    for case in ET.parse(junit).getroot().iter("testcase"):
        bad = case.get("status") != "run" or any(
            child.tag in ("failure", "error", "skipped") for child in case)
        results[case.get("name")] = "failed or skipped" if bad else "passed"

    problems = []
    for name in sorted(known):
        state = results.get(name, "did not run")
        if state != "passed":
            problems.append(f"{name}: {state}")
    for label in labels:
        if not any(label in ls for ls in known.values()):
            problems.append(f"no test is labelled {label}")

    counts = ", ".join(
        f"{sum(label in ls for ls in known.values())} {label}" for label in labels)
    if problems:
        for p in problems:
            print(f"  {p}", file=sys.stderr)
        print(f"{build}: {len(problems)} problem(s) among {len(known)} tests", file=sys.stderr)
        return 1
    print(f"{len(known)} tests ran and passed" + (f" (among them {counts})" if counts else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
