#include "draw/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/fonts.h"

namespace draw {

namespace {

// The text of SVG, written straight into the bytes: pictures are a hundred thousand
// elements, and objects per attribute would cost more than the drawing.
class Out {
  public:
    explicit Out(QByteArray& bytes) : b_(bytes) {}
    Out& operator<<(std::string_view s) {
        std::memcpy(Room(s.size()), s.data(), s.size());
        used_ += s.size();
        return *this;
    }
    Out& operator<<(long long v) {
        char* at = Room(kNumber);
        used_ += std::to_chars(at, at + kNumber, v).ptr - at;
        return *this;
    }
    Out& operator<<(int v) { return *this << static_cast<long long>(v); }
    // Whole numbers without a fraction, as the shortest text that reads back the same.
    Out& Number(double v) {
        if (v == std::floor(v) && std::fabs(v) < 1e15) return *this << static_cast<long long>(v);
        char* at = Room(kNumber);
        used_ += std::to_chars(at, at + kNumber, v).ptr - at;
        return *this;
    }
    // The bytes end at what was written.
    void Finish() { b_.resize(static_cast<qsizetype>(used_)); }

  private:
    static constexpr size_t kNumber = 32;  // the longest number, a double's shortest text
    // Where the next n bytes go: the bytes grow ahead of the text, and a call per piece of
    // text into the byte array cost more than writing it.
    char* Room(size_t n) {
        if (used_ + n > size_t(b_.size()))
            b_.resize(static_cast<qsizetype>(std::max(2 * used_, used_ + n + 4096)));
        return b_.data() + used_;
    }
    QByteArray& b_;
    size_t used_ = 0;
};

// 0xRRGGBB of a colour.
uint32_t Rgb(Colour c) {
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

std::string Hex(Colour c) {
    static const char hex[] = "0123456789abcdef";
    const uint32_t rgb = Rgb(c);
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += hex[rgb >> shift & 15];
    return s;
}

// Whether XML 1.0 can hold a unit that is no surrogate.
constexpr bool XmlChar(char16_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xFFFE);
}

// A text as XML character data, fit for an attribute in double quotes too: the markup
// characters as references, and a carriage return as well, which a parser would read as
// a line feed. A surrogate without its partner becomes U+FFFD, as a broken encoding does;
// the other characters XML cannot hold (most control characters, U+FFFE, U+FFFF) are left
// out, as they show nothing.
std::string XmlText(QStringView text) {
    QString held;
    held.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            held.append(c).append(text[++i]);
        else if (c.isSurrogate())
            held += QChar(QChar::ReplacementCharacter);
        else if (XmlChar(c.unicode()))
            held += c;
    }
    std::string s;
    s.reserve(size_t(held.size()));
    for (const char c : held.toStdString()) {
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else if (c == '"')
            s += "&quot;";
        else if (c == '\r')
            s += "&#13;";
        else
            s += c;
    }
    return s;
}

// A font family as a CSS string in single quotes: quotes, backslashes and control
// characters escaped, as CSS has it.
QString CssString(const QString& family) {
    QString s = QStringLiteral("'");
    for (const QChar c : family) {
        if (c == u'\'' || c == u'\\')
            s += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            s += QStringLiteral("\\%1 ").arg(uint(c.unicode()), 0, 16);
        else
            s += c;
    }
    return s + QLatin1Char('\'');
}

QString Families(const QString& name) {
    QStringList quoted;
    for (const QString& f : FontFamilies(name)) quoted << CssString(f);
    return quoted.join(QLatin1Char(','));
}

// The presentation of every element as a class, one per distinct style, named a, b, ..,
// z, ba, .. in the order of first use.
class Styles {
  public:
    int Of(const FillRectRecord& f) {
        return Find({Colours(0, f.colour, 0), 0}, [&] { return "fill:" + Hex(f.colour); });
    }
    int Of(const EllipseRecord& e) {
        const bool filled = e.fill.has_value();
        const bool stroked = e.stroke && e.stroke->width > 0;
        const Colour fill = filled ? *e.fill : 0, stroke = stroked ? e.stroke->colour : 0;
        const int width = stroked ? e.stroke->width : 0;
        return Find({Colours(1 + filled + 2 * stroked, fill, stroke), width}, [&] {
            std::string s = "fill:" + (filled ? Hex(fill) : std::string("none"));
            if (stroked)
                s += ";stroke:" + Hex(stroke) + ";stroke-width:" + std::to_string(width);
            else
                s += ";stroke:none";
            return s;
        });
    }
    int Of(const TextRecord& t) {
        std::string css = "font-family:" + Family(t.fontName) +
                          ";font-size:" + std::to_string(t.pixelSize) + "px;fill:" + Hex(t.colour);
        const auto it = texts_.find(css);
        if (it != texts_.end()) return it->second;
        const int id = Add(css);
        texts_.emplace(std::move(css), id);
        return id;
    }
    static std::string Name(int id) {
        std::string s;
        do s.insert(s.begin(), char('a' + id % 26)), id /= 26;
        while (id);
        return s;
    }
    void Write(Out& out) const {
        out << "<style>";
        for (size_t i = 0; i < css_.size(); ++i)
            out << "." << Name(int(i)) << "{" << css_[i] << "}";
        out << "</style>\n";
    }

  private:
    // A shape's kind and colours, and its pen's width.
    struct ShapeKey {
        uint64_t colours;
        int width;
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeHash {
        size_t operator()(const ShapeKey& k) const {
            return std::hash<uint64_t>()(k.colours ^ uint64_t(uint32_t(k.width)) << 52);
        }
    };
    static uint64_t Colours(unsigned kind, Colour a, Colour b) {
        return uint64_t(kind) << 48 | uint64_t(Rgb(a)) << 24 | uint64_t(Rgb(b));
    }
    template <class Css>
    int Find(const ShapeKey& key, Css css) {
        const auto it = shapes_.find(key);
        if (it != shapes_.end()) return it->second;
        const int id = Add(css());
        shapes_.emplace(key, id);
        return id;
    }
    int Add(std::string css) {
        css_.push_back(std::move(css));
        return static_cast<int>(css_.size()) - 1;
    }
    // The families of a name, ready for the style sheet.
    const std::string& Family(const QString& name) {
        auto it = families_.find(name);
        if (it == families_.end()) it = families_.emplace(name, XmlText(Families(name))).first;
        return it->second;
    }
    std::unordered_map<ShapeKey, int, ShapeHash> shapes_;
    std::map<std::string, int> texts_;
    std::map<QString, std::string> families_;
    std::vector<std::string> css_;
};

// Consecutive elements of one style share a group that carries their class; the
// properties are all inherited.
class Groups {
  public:
    explicit Groups(Out& out) : out_(out) {}
    void Enter(int cls) {
        if (cls == open_) return;
        Close();
        out_ << "<g class=\"" << Styles::Name(cls) << "\">";
        open_ = cls;
    }
    void Close() {
        if (open_ >= 0) out_ << "</g>\n";
        open_ = -1;
    }

  private:
    Out& out_;
    int open_ = -1;
};

void Rect(Out& out, long long x, long long y, long long width, long long height) {
    out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
        << "\"/>";
}

}  // namespace

QByteArray SvgBytes(const Picture& picture) {
    // Every element's class first, so that the styles can lead the document.
    Styles styles;
    std::vector<int> classes;
    classes.reserve(picture.records.size() * 2);
    for (const MetaRecord& r : picture.records) {
        if (const auto* t = std::get_if<TextRecord>(&r)) {
            if (t->text.isEmpty()) continue;
            if (t->opaque) classes.push_back(styles.Of(FillRectRecord{{}, t->background}));
            classes.push_back(styles.Of(*t));
        } else {
            std::visit([&](const auto& rec) { classes.push_back(styles.Of(rec)); }, r);
        }
    }

    QByteArray bytes;
    // Room for what a picture's elements take; Out grows it if they take more.
    bytes.resize(static_cast<qsizetype>(512 + 64 * classes.size()));
    Out out(bytes);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << picture.width
        << "\" height=\"" << picture.height << "\" viewBox=\"0 0 " << picture.width << " "
        << picture.height << "\">";
    styles.Write(out);
    size_t next = 0;
    Groups group(out);
    for (const MetaRecord& r : picture.records) {
        if (const auto* f = std::get_if<FillRectRecord>(&r)) {
            group.Enter(classes[next++]);
            Rect(out, f->rect.left, f->rect.top, f->rect.Width(), f->rect.Height());
        } else if (const auto* e = std::get_if<EllipseRecord>(&r)) {
            const Box& b = e->box;
            group.Enter(classes[next++]);
            out << "<ellipse cx=\"";
            out.Number((double(b.left) + b.right) / 2.0) << "\" cy=\"";
            out.Number((double(b.top) + b.bottom) / 2.0) << "\" rx=\"";
            out.Number(b.Width() / 2.0) << "\" ry=\"";
            out.Number(b.Height() / 2.0) << "\"/>";
        } else if (const auto* t = std::get_if<TextRecord>(&r); t && !t->text.isEmpty()) {
            if (t->opaque) {
                group.Enter(classes[next++]);
                Rect(out, t->x, t->y, t->Width(), t->height);
            }
            // SVG places text by its baseline.
            group.Enter(classes[next++]);
            out << "<text x=\"" << t->x << "\" y=\"" << static_cast<long long>(t->y) + t->ascent
                << "\" xml:space=\"preserve\">" << XmlText(t->text) << "</text>";
        }
    }
    group.Close();
    out << "</svg>\n";
    out.Finish();
    bytes.squeeze();
    return bytes;
}

}  // namespace draw
