#!/usr/bin/env python3
"""Writes the language files resources/lang/1NN.ini of the translated languages.

Every language file has the keys of the English file (scripts/lang/eng.ini),
in its order. Translations are kept once per English text:

  scripts/lang/catalog.txt   "N<TAB>English text", one line per distinct
                             English text; new texts get the next number
                             when this script runs (never renumbered).
  scripts/lang/<code>.txt    "N=translation" for catalogue texts, and
                             "[Section]Key=translation" where one key needs
                             a text of its own (the same English word can
                             want two words in another language).

A key without a translation is left out of the language file (the program
then shows the German default) and listed on stderr. `--check` changes
nothing and fails when a language file is stale or a text is missing.

Output: UTF-16LE with its byte-order mark, CR LF, sections in English order.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# Language index -> code of the language table (and name of the source file).
LANGUAGES = {
    2: "fra", 4: "spa", 5: "por", 6: "pol", 7: "ung", 9: "ned",
    10: "fin", 11: "cro", 12: "ser", 13: "rum", 14: "gre", 15: "rus",
}


def read_ini(path):
    """[(section, [(key, value)])] in file order; comments dropped."""
    out = []
    with open(path, encoding="utf-8-sig") as f:
        for line in f.read().split("\n"):
            line = line.rstrip("\r")
            if not line.strip() or line.startswith(";"):
                continue
            if line.startswith("[") and line.rstrip().endswith("]"):
                out.append((line.strip()[1:-1], []))
                continue
            key, sep, value = line.partition("=")
            if sep and out:
                out[-1][1].append((key, value))
    return out


def read_catalog(path):
    by_id, by_text = {}, {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f.read().split("\n"):
                if not line or line.startswith(";"):
                    continue
                num, _, text = line.partition("\t")
                by_id[int(num)] = text
                by_text.setdefault(text, int(num))
    return by_id, by_text


def update_catalog(english, path, write):
    by_id, by_text = read_catalog(path)
    added = []
    for _, keys in english:
        for _, value in keys:
            if value not in by_text:
                num = max(by_id, default=0) + 1
                by_id[num] = value
                by_text[value] = num
                added.append(num)
    if added and write:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("; Distinct English texts of scripts/lang/eng.ini, numbered for the\n"
                    "; translations (scripts/lang/<code>.txt). Written by make-lang.py.\n")
            for num in sorted(by_id):
                f.write("%d\t%s\n" % (num, by_id[num]))
    return by_text, added


def read_translations(path):
    texts, keyed = {}, {}
    if not os.path.exists(path):
        return texts, keyed
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f.read().split("\n"), 1):
            if not line.strip() or line.startswith(";"):
                continue
            if line.startswith("["):
                section, _, rest = line[1:].partition("]")
                key, sep, value = rest.partition("=")
                if sep:
                    keyed[(section, key)] = value
                continue
            num, sep, value = line.partition("=")
            if not sep or not num.strip().isdigit():
                raise SystemExit("%s:%d: not 'N=text'" % (path, n))
            texts[int(num)] = value
    return texts, keyed


def language_lines(english, by_text, texts, keyed):
    lines, missing = [], []
    for section, keys in english:
        if lines:
            lines.append("")
        lines.append("[%s]" % section)
        for key, value in keys:
            text = keyed.get((section, key))
            if text is None and value.strip() == "":
                text = value
            if text is None:
                text = texts.get(by_text[value])
            if text is None or (text.strip() == "" and value.strip() != ""):
                missing.append((section, key, by_text[value]))
                continue
            lines.append("%s=%s" % (key, text))
    lines.append("")
    return lines, missing


PLACEHOLDER = re.compile(r"%(\d+:)?-?\d*(\.\d+)?[dusxefgnmp]")


def marks(text):
    """What a translation must keep of its English text."""
    return (PLACEHOLDER.findall(text) and [m.group(0) for m in PLACEHOLDER.finditer(text)],
            text.count("#13#"), text.count("#10#"), text.replace("&&", "").count("&"), text.count("|"))


def lint(english, by_text, texts, keyed, code):
    problems = 0
    for section, keys in english:
        for key, value in keys:
            text = keyed.get((section, key), texts.get(by_text[value]))
            if text is not None and marks(text) != marks(value):
                print("%s: [%s]%s: %r against %r" % (code, section, key, text, value), file=sys.stderr)
                problems += 1
    return problems


def encode(lines):
    return b"\xff\xfe" + "".join(l + "\r\n" for l in lines).encode("utf-16-le")


def main():
    check = "--check" in sys.argv
    english = read_ini(os.path.join(HERE, "eng.ini"))
    by_text, added = update_catalog(english, os.path.join(HERE, "catalog.txt"), not check)
    failed = bool(added) and check
    if added:
        print("new English texts: %d (%d..%d)" % (len(added), added[0], added[-1]), file=sys.stderr)
    for index, code in sorted(LANGUAGES.items()):
        source = os.path.join(HERE, code + ".txt")
        if not os.path.exists(source):
            continue
        texts, keyed = read_translations(source)
        lines, missing = language_lines(english, by_text, texts, keyed)
        if lint(english, by_text, texts, keyed, code):
            failed = failed or check
        if missing:
            nums = sorted({m[2] for m in missing})
            print("%s: %d keys untranslated (texts %s)" % (code, len(missing), " ".join(map(str, nums))),
                  file=sys.stderr)
            failed = failed or check
        out = os.path.join(ROOT, "resources", "lang", "%d.ini" % (100 + index))
        data = encode(lines)
        old = open(out, "rb").read() if os.path.exists(out) else b""
        if old != data:
            if check:
                print("%s is stale" % out, file=sys.stderr)
                failed = True
            else:
                with open(out, "wb") as f:
                    f.write(data)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
