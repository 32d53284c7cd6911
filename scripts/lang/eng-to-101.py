#!/usr/bin/env python3
"""Writes resources/lang/101.ini from scripts/lang/eng.ini without a build.

The same conversion as the generator test (LangResources.DISABLED_Generate):
comment lines dropped, blank lines kept empty, one blank line at the end,
UTF-16LE with its byte-order mark and CR LF. Handy after a merge of eng.ini.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    with open(os.path.join(HERE, "eng.ini"), encoding="utf-8") as f:
        source = f.read()
    lines = []
    for line in source.split("\n"):
        if line.startswith(";"):
            continue
        lines.append("" if line.strip() == "" else line)
    while lines and lines[-1] == "":
        lines.pop()
    lines.append("")
    data = b"\xff\xfe" + "".join(l + "\r\n" for l in lines).encode("utf-16-le")
    with open(os.path.join(HERE, "..", "..", "resources", "lang", "101.ini"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
