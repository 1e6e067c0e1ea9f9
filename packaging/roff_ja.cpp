// roff_ja IN OUT: a manual page written in Japanese (UTF-8) made into the ASCII page groff
// reads without Japanese line breaking of its own (Debian 12's groff 1.22): every other
// character than ASCII becomes a \[uXXXX] escape; between two Japanese characters of
// filled text a line may break (\:), except before closing punctuation and small kana and
// after opening brackets; and where a sentence goes on from one text line into the next,
// the lines are joined without the space roff would put between them.
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>

namespace {

bool Wide(char32_t c) {
    return c >= 0x2E80;
}

bool NoBreakBefore(char32_t c) {
    static const std::u32string kClosing =
        U"、。，．・：；？！ー）」』】〕〉》］｝ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〜～"
        U"％";
    return kClosing.find(c) != std::u32string::npos;
}

bool NoBreakAfter(char32_t c) {
    static const std::u32string kOpening = U"（「『【〔〈《［｛";
    return kOpening.find(c) != std::u32string::npos;
}

bool Request(const QString& line) {
    return line.startsWith(u'.') || line.startsWith(u'\'');
}

// The line as ASCII, with break points between Japanese characters when `breaks`.
QString Escaped(const QString& line, bool breaks) {
    const QList<uint> cs = line.toUcs4();
    QString out;
    for (qsizetype i = 0; i < cs.size(); ++i) {
        const char32_t c = cs[i];
        if (c < 0x80)
            out += QChar(static_cast<char16_t>(c));
        else
            out += "\\[u" + QString::number(c, 16).toUpper().rightJustified(4, u'0') + "]";
        if (breaks && i + 1 < cs.size() && Wide(c) && Wide(cs[i + 1]) && !NoBreakAfter(c) &&
            !NoBreakBefore(cs[i + 1]))
            out += QStringLiteral("\\:");
    }
    return out;
}

bool EndsWide(const QString& s) {
    return !s.isEmpty() && Wide(s.toUcs4().back());
}

bool StartsWide(const QString& s) {
    return !s.isEmpty() && Wide(s.toUcs4().front());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: roff_ja IN OUT\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "roff_ja: cannot read %s\n", argv[1]);
        return 1;
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    QString out;
    bool filled = true;
    bool tag = false;  // the line after .TP, which stands alone
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (Request(line)) {
            if (line.startsWith(QStringLiteral(".nf"))) filled = false;
            if (line.startsWith(QStringLiteral(".fi"))) filled = true;
            tag = line.startsWith(QStringLiteral(".TP"));
            out += Escaped(line, false);
        } else {
            out += Escaped(line, filled);
            const bool runsOn = filled && !tag && i + 1 < lines.size() && !Request(lines[i + 1]) &&
                                EndsWide(line) && StartsWide(lines[i + 1]);
            if (runsOn) out += QStringLiteral("\\c");
            tag = false;
        }
        if (i + 1 < lines.size()) out += u'\n';
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(out.toLatin1()) != out.size()) {
        std::fprintf(stderr, "roff_ja: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
