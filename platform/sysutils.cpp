#include "platform/sysutils.h"

#include <QCoreApplication>
#include <cstdint>
#include <optional>

namespace vcl {

namespace {

// A message quotes at most this many characters of the text, so a pasted page does not
// make a message box larger than the screen.
constexpr qsizetype kQuotedMax = 64;

std::optional<int> Parse(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int base = 10;
    if (i < n && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n) return std::nullopt;
    // The magnitude may reach 2^31 for the negative end of the range.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

QString Quoted(const QString& s) {
    if (s.size() <= kQuotedMax) return s;
    // Never cut a surrogate pair in half.
    qsizetype cut = kQuotedMax;
    if (s[cut - 1].isHighSurrogate()) --cut;
    return s.left(cut) + QChar(0x2026);
}

}  // namespace

int StrToInt(const QString& text) {
    if (const std::optional<int> v = Parse(text)) return *v;
    // In the user's language: translations/lodra_en.ts.
    throw EConvertError(
        QCoreApplication::translate("vcl", "'%1' は整数ではありません").arg(Quoted(text)));
}

}  // namespace vcl
