#!/usr/bin/env bash
# translations.sh LUPDATE: the translations in translations/ hold every text of the sources
# as it stands now, and lodra_en.ts an English translation of each. A text added or
# changed in the sources and not yet taken into the .ts files, or taken but untranslated,
# fails with what to do.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
lupdate=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
cp "$root"/translations/*.ts "$tmp"/
bash "$root/translations/update.sh" "$lupdate" "$root" "$tmp"
for ts in "$root"/translations/*.ts; do
  name=$(basename "$ts")
  if diff -u "$ts" "$tmp/$name" >"$tmp/$name.diff"; then
    echo "ok: $name holds the texts of the sources"
  else
    cat "$tmp/$name.diff"
    echo "FAIL: $name differs from the sources' texts: build the target lodra_update_translations"
    fails=$((fails + 1))
  fi
done
untranslated=$(grep -c 'type="unfinished"' "$tmp/lodra_en.ts" || true)
if [ "$untranslated" -eq 0 ]; then
  echo "ok: every text has an English translation"
else
  grep -B1 'type="unfinished"' "$tmp/lodra_en.ts" | grep '<source>' || true
  echo "FAIL: $untranslated texts have no English translation in translations/lodra_en.ts"
  fails=$((fails + 1))
fi
if [ "$fails" -ne 0 ]; then echo "$fails checks failed"; exit 1; fi
echo "all checks passed"
