<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Explorer</name>
    <message>
        <source>Lodra 探索</source>
        <translation>Lodra Explorer</translation>
    </message>
    <message>
        <source>セルへ移動</source>
        <translation>Go to a cell</translation>
    </message>
    <message>
        <source>段と位置 (n r):</source>
        <translation>Row and position (n r):</translation>
    </message>
    <message>
        <source>表示を保存</source>
        <translation>Save the view</translation>
    </message>
    <message>
        <source>%1 を保存できませんでした: %2</source>
        <translation>%1 could not be saved: %2</translation>
    </message>
    <message>
        <source>段と位置を二つの整数で「n r」のように入力してください</source>
        <translation>Enter the row and the position as two whole numbers, as in &quot;n r&quot;</translation>
    </message>
    <message>
        <source>負の数は入力できません</source>
        <translation>Negative numbers cannot be entered</translation>
    </message>
    <message>
        <source>段は 0 から %1 までです</source>
        <translation>Rows run from 0 to %1</translation>
    </message>
    <message>
        <source>段 %1 の位置は 0 から %1 までです</source>
        <translation>Positions in row %1 run from 0 to %1</translation>
    </message>
    <message>
        <source>探索ウィンドウ</source>
        <translation>Explorer window</translation>
    </message>
    <message>
        <source> nCr=(%1%2桁) </source>
        <translation> nCr=(%1%2 digits) </translation>
    </message>
</context>
<context>
    <name>PictureActions</name>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>ベクター画像としてコピー</source>
        <translation>Copy as vector picture</translation>
    </message>
    <message>
        <source>画像を保存...</source>
        <translation>Save picture as...</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save the picture</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は画像の形式ではありません</source>
        <translation>&apos;%1&apos; names no picture format</translation>
    </message>
    <message>
        <source>保存する画像がありません</source>
        <translation>There is no picture to save</translation>
    </message>
    <message>
        <source>&apos;%1&apos; を保存できません: %2</source>
        <translation>&apos;%1&apos; cannot be saved: %2</translation>
    </message>
    <message>
        <source>印刷できません</source>
        <translation>Cannot print</translation>
    </message>
</context>
<context>
    <name>Tform1</name>
    <message>
        <source>剰余系</source>
        <translation>Modulus</translation>
    </message>
    <message>
        <source>段 数</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>初期化</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>色の初期化</source>
        <translation>Reset the colours</translation>
    </message>
    <message>
        <source>値表示</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>剰余表示</source>
        <translation>Residues</translation>
    </message>
    <message>
        <source>非表示</source>
        <translation>No text</translation>
    </message>
    <message>
        <source>枠表示</source>
        <translation>Outlines</translation>
    </message>
    <message>
        <source>剰余 %1: %2</source>
        <translation>Residue %1: %2</translation>
    </message>
    <message>
        <source>背景: %1</source>
        <translation>Background: %1</translation>
    </message>
    <message>
        <source>段数を増やす</source>
        <translation>More rows</translation>
    </message>
    <message>
        <source>段数を減らす</source>
        <translation>Fewer rows</translation>
    </message>
    <message>
        <source>三角形の図</source>
        <translation>The triangle</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>red</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>grey</translation>
    </message>
    <message>
        <source>ローズ</source>
        <translation>rose</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>black</translation>
    </message>
    <message>
        <source>琥珀色</source>
        <translation>amber</translation>
    </message>
    <message>
        <source>薄いピンク</source>
        <translation>pale pink</translation>
    </message>
    <message>
        <source>シアン</source>
        <translation>cyan</translation>
    </message>
    <message>
        <source>青</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>薄い緑</source>
        <translation>pale green</translation>
    </message>
    <message>
        <source>白</source>
        <translation>white</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>green</translation>
    </message>
    <message>
        <source>マゼンタ</source>
        <translation>magenta</translation>
    </message>
    <message>
        <source>くすんだ緑</source>
        <translation>sage green</translation>
    </message>
    <message>
        <source>薄いシアン</source>
        <translation>pale cyan</translation>
    </message>
    <message>
        <source>薄い黄色</source>
        <translation>pale yellow</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>ピンク</source>
        <translation>pink</translation>
    </message>
    <message>
        <source>薄いマゼンタ</source>
        <translation>pale magenta</translation>
    </message>
    <message>
        <source>薄い青</source>
        <translation>pale blue</translation>
    </message>
    <message>
        <source>明るい青</source>
        <translation>light blue</translation>
    </message>
    <message>
        <source>明るい緑</source>
        <translation>light green</translation>
    </message>
    <message>
        <source>明るい灰色</source>
        <translation>light grey</translation>
    </message>
    <message>
        <source>紫</source>
        <translation>violet</translation>
    </message>
    <message>
        <source>アジュール</source>
        <translation>azure</translation>
    </message>
</context>
<context>
    <name>vcl</name>
    <message>
        <source>&apos;%1&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; is not a valid integer</translation>
    </message>
</context>
</TS>
