#!/usr/bin/env bash
# update.sh LUPDATE ROOT DIR: brings DIR/lodra_en.ts and DIR/lodra_ja.ts up to date with the
# texts of the program's sources under ROOT. The texts are written in Japanese: the English
# file takes every one, new ones unfinished until translated; the Japanese file takes only
# the plural forms (none so far), so that its translation is empty but exists.
# Without line numbers, a file changes only when a text does.
set -euo pipefail
lupdate=$1
root=$2
dir=$3
sources=("$root/app" "$root/model" "$root/platform" "$root/render" "$root/ui")
options=(-silent -I "$root" -extensions cpp,h -locations none -no-obsolete -source-language ja)
"$lupdate" "${options[@]}" -target-language en "${sources[@]}" -ts "$dir/lodra_en.ts"
"$lupdate" "${options[@]}" -target-language ja -pluralonly "${sources[@]}" -ts "$dir/lodra_ja.ts"
