#include "draw/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "draw/fonts.h"

namespace draw {

namespace {

// Whether XML 1.0 can hold a unit that is no surrogate.
constexpr bool XmlChar(char16_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xFFFE);
}

// Whether a unit stands for itself in XML text and attributes, as one byte of UTF-8.
constexpr bool PlainXml(char16_t c) {
    return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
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

// The text of SVG, written straight into the bytes: pictures are a hundred thousand
// elements, and objects per attribute would cost more than the drawing.
class Out {
  public:
    explicit Out(QByteArray& bytes) : b_(bytes) { Refresh(0); }
    Out& operator<<(std::string_view s) {
        std::memcpy(Room(s.size()), s.data(), s.size());
        at_ += s.size();
        return *this;
    }
    Out& operator<<(long long v) {
        char* at = Room(kNumber);
        at_ = std::to_chars(at, at + kNumber, v).ptr;
        return *this;
    }
    Out& operator<<(int v) { return *this << static_cast<long long>(v); }
    // Half of a whole number, as the shortest text that reads back the same: whole, or
    // with ".5".
    Out& Half(long long twice) {
        const long long whole = twice / 2;
        if (twice % 2 == 0) return *this << whole;
        // Halves below zero keep their sign when the whole part is none.
        if (twice < 0 && whole == 0) *this << std::string_view("-");
        return *this << whole << std::string_view(".5");
    }
    // A text as XmlText has it; most are digits, which go as they are.
    Out& Xml(QStringView text) {
        if (!std::all_of(text.begin(), text.end(), [](QChar c) { return PlainXml(c.unicode()); }))
            return *this << XmlText(text);
        char* at = Room(size_t(text.size()));
        for (const QChar c : text) *at++ = static_cast<char>(c.unicode());
        at_ = at;
        return *this;
    }
    // The bytes end at what was written.
    void Finish() { b_.resize(static_cast<qsizetype>(at_ - base_)); }

  private:
    static constexpr size_t kNumber = 32;  // more than the longest whole number
    // Where the next n bytes go. The bytes grow ahead of the text, and are written through
    // a pointer of their own: a call per piece of text into the byte array cost more
    // than writing it.
    char* Room(size_t n) {
        if (size_t(end_ - at_) < n) Grow(n);
        return at_;
    }
    // Rare, and kept out of the writes so that they stay small enough to inline.
    [[gnu::noinline]] void Grow(size_t n) {
        const size_t used = size_t(at_ - base_);
        b_.resize(static_cast<qsizetype>(std::max(2 * used, used + n + 4096)));
        Refresh(used);
    }
    void Refresh(size_t used) {
        base_ = b_.data();
        at_ = base_ + used;
        end_ = base_ + b_.size();
    }
    QByteArray& b_;
    char* base_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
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
        // Texts come in runs of one font and colour.
        if (lastText_ >= 0 && t.pixelSize == lastSize_ && Rgb(t.colour) == lastColour_ &&
            t.fontName == lastName_)
            return lastText_;
        const auto key = std::make_tuple(t.fontName, t.pixelSize, Rgb(t.colour));
        auto byParts = textParts_.find(key);
        if (byParts == textParts_.end()) {
            // Names that resolve alike share their rule.
            std::string css = "font-family:" + Family(t.fontName) +
                              ";font-size:" + std::to_string(t.pixelSize) +
                              "px;fill:" + Hex(t.colour);
            auto it = texts_.find(css);
            if (it == texts_.end()) it = texts_.emplace(css, Add(css)).first;
            byParts = textParts_.emplace(key, it->second).first;
        }
        lastName_ = t.fontName, lastSize_ = t.pixelSize, lastColour_ = Rgb(t.colour);
        return lastText_ = byParts->second;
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
    std::map<std::tuple<QString, int, uint32_t>, int> textParts_;
    QString lastName_;
    int lastSize_ = 0;
    uint32_t lastColour_ = 0;
    int lastText_ = -1;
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
        // Neighbours take turns between a few classes: their openings are kept.
        if (size_t(cls) >= openings_.size()) openings_.resize(size_t(cls) + 1);
        std::string& opening = openings_[size_t(cls)];
        if (opening.empty()) opening = "<g class=\"" + Styles::Name(cls) + "\">";
        out_ << opening;
        open_ = cls;
    }
    void Close() {
        if (open_ >= 0) out_ << "</g>\n";
        open_ = -1;
    }

  private:
    Out& out_;
    int open_ = -1;
    std::vector<std::string> openings_;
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
            out.Half(static_cast<long long>(b.left) + b.right) << "\" cy=\"";
            out.Half(static_cast<long long>(b.top) + b.bottom) << "\" rx=\"";
            out.Half(b.Width()) << "\" ry=\"";
            out.Half(b.Height()) << "\"/>";
        } else if (const auto* t = std::get_if<TextRecord>(&r); t && !t->text.isEmpty()) {
            if (t->opaque) {
                group.Enter(classes[next++]);
                Rect(out, t->x, t->y, t->Width(), t->height);
            }
            // SVG places text by its baseline.
            group.Enter(classes[next++]);
            out << "<text x=\"" << t->x << "\" y=\"" << static_cast<long long>(t->y) + t->ascent
                << "\" xml:space=\"preserve\">";
            out.Xml(t->text) << "</text>";
        }
    }
    group.Close();
    out << "</svg>\n";
    out.Finish();
    bytes.squeeze();
    return bytes;
}

}  // namespace draw
