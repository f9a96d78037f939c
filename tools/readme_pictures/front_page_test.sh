#!/usr/bin/env bash
# The README's front page agrees with ./play --list: the seven programs are listed, and each one's
# sentence and picture are in the README; each picture is a PNG of at most 150 KB.
set -uo pipefail
cd "$(dirname "$0")/../.."
LIMIT=$((150 * 1024))
fail=0
list=$(./play --list) || { echo "./play --list failed"; exit 1; }
names=$(printf '%s\n' "$list" | awk '{print $1}' | tr '\n' ' ')
if [ "$names" != "gloopspire coilspire primordia bellyburst shovehall puffquake petalrise " ]; then
  echo "./play --list names: $names"
  fail=1
fi
while read -r name description; do
  grep -qxF -- "$description" README.md || { echo "the README lacks the sentence of $name: $description"; fail=1; }
  grep -qF "](docs/$name.png)" README.md || { echo "the README shows no docs/$name.png"; fail=1; }
  picture=docs/$name.png
  if [ ! -f "$picture" ]; then
    echo "$picture is missing"
    fail=1
    continue
  fi
  [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "$picture is not a PNG"; fail=1; }
  size=$(stat -c %s "$picture")
  [ "$size" -le $LIMIT ] || { echo "$picture takes $size bytes, more than $LIMIT"; fail=1; }
done <<<"$list"
exit $fail
