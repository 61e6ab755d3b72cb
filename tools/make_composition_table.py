#!/usr/bin/env python3
"""Prints the canonical compositions that end in a code page 437 character, as the C++ table
of src/text/compose.cpp: the pairs (base, combining mark) and the single characters whose
normal form (NFC) is a character of the code page. Python's unicodedata is the source."""
import unicodedata

code_page = [bytes([b]).decode("cp437") for b in range(128, 256)]
targets = set(code_page) | {chr(c) for c in range(32, 127)}

print("// Made by tools/make_composition_table.py from Unicode", unicodedata.unidata_version)
print("constexpr Pair pairs[] = {")
for character in code_page:
    parts = unicodedata.normalize("NFD", character)
    if len(parts) == 2:
        print("    {0x%04X, 0x%04X, 0x%04X},  // %s" % (ord(parts[0]), ord(parts[1]), ord(character), character))
    elif len(parts) > 2:
        raise SystemExit("a composition of more than two characters: " + character)
print("};")
print("constexpr Single singles[] = {")
for code in range(0x110000):
    character = chr(code)
    composed = unicodedata.normalize("NFC", character)
    if composed != character and len(composed) == 1 and composed in targets:
        print("    {0x%04X, 0x%04X}," % (code, ord(composed)))
print("};")
