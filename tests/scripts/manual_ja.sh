#!/usr/bin/env bash
# manual_ja.sh PAGE: the Japanese manual page as man shows it on a terminal 80 columns
# wide, as lintian reads it. groff has no Japanese line breaking of its own, so the build marks where lines may
# break and joins sentences that go on in the next source line: no warning from groff (as
# lintian asks), no line wider than the terminal, no space where a sentence went on, and
# the sections and captions there.
set -euo pipefail
page=$1
width=80
fails=0
check() {
  if eval "$1"; then echo "ok: $2"; else echo "FAIL: $2"; fails=$((fails + 1)); fi
}
export LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=$width
warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || echo "man failed")
[ -n "$warnings" ] && echo "$warnings"
check "[ -z \"\$warnings\" ]" "groff warns of nothing"
text=$(man -E UTF-8 -l "$page")
widest=$(wc -L <<<"$text")
check "[ $widest -le $width ]" "no line is wider than $width columns (widest $widest)"
# The text with the lines of each paragraph run together: after a Japanese character
# directly, after a Latin one with a space.
flat=$(sed -E ':a; N; $!ba; s/([^ -~])\n +/\1/g; s/\n +/ /g' <<<"$text")
for words in "一枚のウィンドウを開きます。各円は" "ここには両方を示します。" "剰余系 (Modulus)" \
  "初期化 (Reset)、ツールチップ「色の初期化」(Reset the colours)" "'abc' は整数ではありません."; do
  check "grep -qF -- \"\$words\" <<<\"\$flat\"" "it reads $words"
done
for heading in 名前 説明 操作部 色 ズーム 段数の入力 キー 環境変数 ファイル; do
  check "grep -qx '$heading' <<<\"\$text\"" "it has the section $heading"
done
if [ "$fails" -ne 0 ]; then echo "$fails checks failed"; exit 1; fi
echo "all checks passed"
