#!/usr/bin/env bash
# Trials of the safety rules, for the figures in notes (not a test): two runs at once (x20),
# SIGKILL of -c (x20) and the clean-up of its leftovers by the next run, and the time of a menu
# update over 10,000 stale entries in a directory of 20,000 files.
#   bench/safety_trials.sh build/ventax
set -u
ventax=$(realpath "${1:-build/ventax}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settings() { head -c 724 /dev/zero > "$1/VENTREL.INI"; }
word() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }

lost=0
for trial in $(seq 20); do
  d=$work/menu$trial; mkdir "$d"; settings "$d"
  printf 'Alpha\r\n~A 1\r\n' > "$d/A.TXT"; printf 'Beta\r\n~B 1\r\n' > "$d/B.TXT"
  (cd "$d" && "$ventax" -c A.TXT > /dev/null & cd "$d" && "$ventax" -c B.TXT > /dev/null & wait)
  [ "$(grep -c '\.vx' "$d/ventrel.tl")" = 2 ] || lost=$((lost + 1))
done
echo "two -c runs at once on one menu file: $lost of 20 trials lost an entry"

lost=0
for trial in $(seq 20); do
  d=$work/ini$trial; mkdir "$d"; settings "$d"
  (cd "$d" && "$ventax" -sa > /dev/null & cd "$d" && "$ventax" -mb > /dev/null & wait)
  [ "$(word "$d/VENTREL.INI" 28)" = 1 ] && [ "$(word "$d/VENTREL.INI" 30)" = 1 ] || lost=$((lost + 1))
done
echo "-sa and -mb at once: $lost of 20 trials lost a change"

d=$work/kill; mkdir "$d"; settings "$d"
yes 'A line of an order form that is long enough to matter, padded out.' | head -c 27000000 |
  sed 's/$/\r/' > "$d/MANUAL.FRM"
left_after=0
for trial in $(seq 20); do
  (cd "$d" && exec "$ventax" -c MANUAL.FRM > /dev/null) & pid=$!
  sleep 0.$((RANDOM % 5 + 1)); kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
  left=$(find "$d" -maxdepth 1 -name '.ventax-??????' | wc -l)
  left_after=$left
done
echo "SIGKILL of -c x20: $left_after leftover files right after (younger than 10 s: kept)"
sleep 11
(cd "$d" && "$ventax" -c MANUAL.FRM > /dev/null)
echo "after one more run: $(find "$d" -maxdepth 1 -name '.ventax-*' | wc -l) leftover files"

d=$work/stale; mkdir "$d"; settings "$d"
(cd "$d" && for k in $(seq 20000); do : > "f$k.dat"; done)
for k in $(seq 10000); do printf 'Title %d | GONE%d.vx\r\n' "$k" "$k"; done > "$d/ventrel.tl"
printf 'New\r\n~N 1\r\n' > "$d/NEW.TXT"
start=$(date +%s.%N)
(cd "$d" && "$ventax" -c NEW.TXT > /dev/null); status=$?
end=$(date +%s.%N)
echo "menu update over 10,000 stale entries among 20,000 files: $(echo "$end - $start" | bc) s, status $status"
