#!/usr/bin/env python3
"""Makes res/fints_institute.csv, the program's institute list, from the CC0 list of
German institutes (fints-institutes.json in the test data's institutes/ folder).

Only institutes with a PIN/TAN address are listed; the first row of a bank code
wins, as in the lookup. The file is Windows-1252 text with CR LF line ends and
";" between cells (a ";" inside a name becomes ","), as the program reads it.

Usage: make_fints_institute.py [path/to/fints-institutes.json] [output.csv]
"""
import json
import os
import sys

HEADER = ["BLZ", "BIC", "Institut", "Ort", "PIN/TAN-Zugang URL", "VERSION"]


def cell(value):
    text = "" if value is None else str(value)
    return text.replace(";", ",").replace("\r", " ").replace("\n", " ").strip()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "..", "shared", "testdata", "institutes", "fints-institutes.json")
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "res", "fints_institute.csv")
    with open(source, encoding="utf-8") as f:
        institutes = json.load(f)
    seen = set()
    rows = [";".join(HEADER)]
    for inst in institutes:
        code = cell(inst.get("blz"))
        url = cell(inst.get("pinTanURL"))
        if len(code) != 8 or not code.isdigit() or not url or code in seen:
            continue
        seen.add(code)
        rows.append(";".join([code, cell(inst.get("bic")), cell(inst.get("name")), cell(inst.get("location")),
                              url, cell(inst.get("protocol"))]))
    data = ("\r\n".join(rows) + "\r\n").encode("cp1252", errors="replace")
    with open(target, "wb") as f:
        f.write(data)
    print(f"{target}: {len(rows) - 1} institutes")


if __name__ == "__main__":
    main()
