// The row-count conversion against a reference written another way: the digits are
// compared as text with the limits instead of being accumulated. Input bytes are UTF-8
// or, when the first byte is odd, UTF-16, so that any character can reach the parser.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sysutils.h"

namespace {

bool IsDigitOf(char16_t c, int base) {
    if (c >= u'0' && c <= u'9') return true;
    return base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
}

std::optional<int> Reference(const std::u16string& s) {
    size_t i = s.find_first_not_of(u' ');
    if (i == std::u16string::npos) return std::nullopt;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') negative = s[i++] == u'-';
    int base = 10;
    if (s.compare(i, 1, u"$") == 0) {
        base = 16;
        i += 1;
    } else if (s.compare(i, 2, u"0x") == 0 || s.compare(i, 2, u"0X") == 0) {
        base = 16;
        i += 2;
    }
    std::string digits;
    for (; i < s.size(); ++i) {
        if (!IsDigitOf(s[i], base)) return std::nullopt;
        digits += static_cast<char>(s[i] >= u'A' && s[i] <= u'F' ? s[i] + 32 : s[i]);
    }
    if (digits.empty()) return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // The largest magnitudes, as text of the same base.
    const std::string limit = base == 10 ? (negative ? "2147483648" : "2147483647")
                                         : (negative ? "80000000" : "7fffffff");
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return std::nullopt;
    const long long magnitude = std::strtoll(digits.c_str(), nullptr, base);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    QString text;
    if (data[0] & 1)
        text = QString(reinterpret_cast<const QChar*>(data + 1),
                       static_cast<qsizetype>((size - 1) / 2));
    else
        text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                 static_cast<qsizetype>(size - 1));
    const std::optional<int> expected = Reference(text.toStdU16String());
    try {
        const int v = vcl::StrToInt(text);
        if (!expected || *expected != v) abort();
        // What the box shows again reads back as the same number.
        if (vcl::StrToInt(QString::number(v)) != v) abort();
    } catch (const vcl::EConvertError& e) {
        if (expected) abort();
        // The message quotes the text, cut to 64 characters without halving a surrogate pair.
        const QString tail = QString::fromUtf8("' は整数ではありません");
        const QString m = e.Message();
        if (!m.startsWith('\'') || !m.endsWith(tail)) abort();
        QString quoted = m.mid(1, m.size() - 1 - tail.size());
        if (quoted != text) {
            if (!quoted.endsWith(QChar(0x2026))) abort();
            quoted.chop(1);
            if (quoted.size() < 63 || quoted.size() > 64 || !text.startsWith(quoted)) abort();
            if (quoted.back().isHighSurrogate() && text[quoted.size()].isLowSurrogate()) abort();
        }
    }
    return 0;
}
