#!/usr/bin/env python3
"""Every save-store key is written in one file: platform/store/SaveSchema.h.

  tools/check_save_keys.py [SRC_DIR]

Takes the key names (and the prefixes and suffixes of key families) declared in the schema
and reports any other file under src/ that spells one of them as a string literal. A
script's field of the same name (t.field("score", ...)) is a field, not a key.
"""
import os
import re
import sys

SCHEMA = "platform/store/SaveSchema.h"
DECLARED = re.compile(r'(?:SaveKey|SaveKeyFamily)<\w+>\s+\w+\{((?:"[^"]*",\s*)+)|const char\*\s+k\w+\s*=\s*"([^"]+)"')
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
FIELD = re.compile(r'(?:field|staticField)\(\s*$')


def declared_keys(schema_text):
    keys = set()
    for m in DECLARED.finditer(schema_text):
        for s in re.findall(r'"([^"]*)"', m.group(1) or "") + ([m.group(2)] if m.group(2) else []):
            if s:
                keys.add(s)
    return keys


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    schema = os.path.join(src, SCHEMA)
    if not os.path.isfile(schema):
        print(f"error: {schema} not found")
        return 2
    keys = declared_keys(open(schema, encoding="utf-8").read())
    if not keys:
        print(f"error: no keys read from {schema}")
        return 2
    prefixes = {k for k in keys if k.endswith(".")}
    found = []
    for root, _, names in os.walk(src):
        for name in sorted(names):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if rel == SCHEMA or not name.endswith((".h", ".cpp")):
                continue
            for no, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                code = line.split("//", 1)[0] if not line.lstrip().startswith("//") else ""
                for m in LITERAL.finditer(line):
                    text = m.group(1)
                    if FIELD.search(line[:m.start()]):
                        continue
                    in_comment = m.start() >= len(code)
                    hit = text in keys or any(text.startswith(p) for p in prefixes)
                    # Comments name keys through the schema (Save::score), not by their strings.
                    if hit:
                        found.append(f"{rel}:{no}: the store key \"{text}\" spelt outside {SCHEMA}"
                                     + (" (in a comment)" if in_comment else ""))
    for f in found:
        print("error: " + f)
    if not found:
        print(f"{len(keys)} store key names, all in {SCHEMA}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
