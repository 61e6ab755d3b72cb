#!/usr/bin/env bash
# Times a headless import (marks N,D,P,1,2,3) of a generated delimited file of one million
# records (about 100 MB: quoted and bare fields, some long texts, accented UTF-8) against
# Python's csv reader counting the same file's records, as whole processes, several runs in
# turn. Prints each run's seconds and peak memory (from /usr/bin/time -v), the medians and the
# ratio import / python; then the import of a quarter of the file, to show time linear and
# memory flat in the file's size.
#
#   bench/import_vs_python_csv.sh [build/ventax] [runs]
set -euo pipefail
binary=$(realpath "${1:-build/ventax}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%724s' '' | tr ' ' '\0' > ventrel.ini

python3 - <<'PY'
import random
random.seed(9)
words = ["brass", "lamp", "shade", "green", "caf\u00e9", "cr\u00e8me", "table", "floor",
         "bulb", "linen", "oak", "na\u00efve", "d\u00e9cor", "glass", "copper", "wall"]
def text(n):
    return " ".join(random.choice(words) for _ in range(n))
def write(name, count):
    with open(name, "w", encoding="utf-8", newline="") as out:
        for i in range(count):
            long_text = text(random.randint(14, 22)) if i % 7 == 0 else text(2)
            fields = [
                f'"A-{i:07d}"' if i % 2 else f"A-{i:07d}",
                f'"{text(3).title()}"',
                f"{random.randint(1, 99999) / 100:.2f}",
                f'"{long_text}"',
                text(2),
                f'"{text(3)}, {text(1)}"',
            ]
            out.write(", ".join(fields) + "\r\n")
write("full.asc", 1_000_000)
write("quarter.asc", 250_000)
PY
ls -l full.asc quarter.asc | awk '{print $9 ": " $5 " bytes"}'

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Runs a command under /usr/bin/time -v; prints "seconds peak_kb".
measure() {
  /usr/bin/time -v "$@" >/dev/null 2>time.txt || { cat time.txt >&2; exit 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]}
              /Maximum resident set size/ {kb = $2}
              END {printf "%.3f %d\n", s, kb}' time.txt
}

import_of() { measure "$binary" -i "$1" --marks=N,D,P,1,2,3 --title=Bench; }
python_of() {
  measure python3 -c 'import csv,sys; n=sum(1 for _ in csv.reader(open(sys.argv[1], newline="", encoding="latin-1")))' "$1"
}
: > times-import; : > times-python; : > times-quarter; : > times-ratio
for run in $(seq "$runs"); do
  read -r is ik < <(import_of full.asc)
  read -r ps pk < <(python_of full.asc)
  read -r qs qk < <(import_of quarter.asc)
  echo "run $run: import ${is} s ${ik} KB | python csv ${ps} s ${pk} KB | import of a quarter ${qs} s ${qk} KB"
  echo "$is $ik" >> times-import; echo "$ps $pk" >> times-python; echo "$qs $qk" >> times-quarter
  echo "$is $ps" | awk '{printf "%.3f\n", $1 / $2}' >> times-ratio
done
echo "median import:            $(cut -d' ' -f1 times-import | median) s, peak $(cut -d' ' -f2 times-import | median) KB"
echo "median python csv:        $(cut -d' ' -f1 times-python | median) s, peak $(cut -d' ' -f2 times-python | median) KB"
echo "median ratio import/python: $(median < times-ratio)"
echo "median import of quarter: $(cut -d' ' -f1 times-quarter | median) s, peak $(cut -d' ' -f2 times-quarter | median) KB"
