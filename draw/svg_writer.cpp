#include "draw/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// 0xRRGGBB of a colour word, system colours resolved as the screen shows them.
uint32_t Rgb(vcl::TColor c) {
    if ((c >> 24) == 0xFF) return vcl::ToQColor(c).rgb() & 0xFFFFFFu;
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

std::string Colour(vcl::TColor c) {
    static const char hex[] = "0123456789abcdef";
    const uint32_t rgb = Rgb(c);
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += hex[rgb >> shift & 15];
    return s;
}

std::string Escaped(const QString& text) {
    std::string s;
    for (const char c : text.toStdString()) {
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else
            s += c;
    }
    return s;
}

std::string Families(const QString& name) {
    QStringList quoted;
    for (const QString& f : vcl::FontFamilies(name))
        quoted << QLatin1Char('\'') + f + QLatin1Char('\'');
    return quoted.join(QLatin1Char(',')).toStdString();
}

// The presentation of every element as a class, one per distinct style, named a, b, ..,
// z, ba, .. in the order of first use.
class Styles {
  public:
    int Of(const FillRectRecord& f) { return Find(Key(0, f.color, 0, 0), [&] {
        return "fill:" + Colour(f.color);
    }); }
    int Of(const EllipseRecord& e) {
        const bool filled = e.brush.Style != vcl::TBrushStyle::bsClear;
        const bool stroked = e.pen.Style != vcl::TPenStyle::psClear && e.pen.Width > 0;
        const uint64_t key = Key(1 + filled + 2 * stroked, filled ? e.brush.Color : 0,
                                 stroked ? e.pen.Color : 0, stroked ? e.pen.Width : 0);
        return Find(key, [&] {
            std::string s = "fill:" + (filled ? Colour(e.brush.Color) : std::string("none"));
            if (stroked)
                s += ";stroke:" + Colour(e.pen.Color) + ";stroke-width:" +
                     std::to_string(e.pen.Width);
            else
                s += ";stroke:none";
            return s;
        });
    }
    int Of(const TextRecord& t) {
        const int size = vcl::ToQFont(t.font).pixelSize();
        std::string css = "font-family:" + Family(t.font.Name) +
                          ";font-size:" + std::to_string(size) + "px;fill:" + Colour(t.font.Color);
        const auto it = texts_.find(css);
        if (it != texts_.end()) return it->second;
        const int id = Add(Escaped(QString::fromStdString(css)));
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
        for (size_t i = 0; i < css_.size(); ++i) out << "." << Name(int(i)) << "{" << css_[i] << "}";
        out << "</style>\n";
    }

  private:
    static uint64_t Key(unsigned kind, vcl::TColor a, vcl::TColor b, int width) {
        return uint64_t(kind) << 60 | uint64_t(Rgb(a)) << 36 | uint64_t(Rgb(b)) << 12 |
               (uint64_t(width) & 0xFFFu);
    }
    template <class Css>
    int Find(uint64_t key, Css css) {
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
    const std::string& Family(const QString& name) {
        auto it = families_.find(name);
        if (it == families_.end()) it = families_.emplace(name, Families(name)).first;
        return it->second;
    }
    std::unordered_map<uint64_t, int> shapes_;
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

void Rect(Out& out, const vcl::TRect& r) {
    out << "<rect x=\"" << r.Left << "\" y=\"" << r.Top << "\" width=\"" << r.Width()
        << "\" height=\"" << r.Height() << "\"/>";
}

}  // namespace

QByteArray SvgBytes(const TMetafile& metafile) {
    // Every element's class first, so that the styles can lead the document.
    Styles styles;
    std::vector<int> classes;
    classes.reserve(metafile.Records().size() * 2);
    for (const MetaRecord& r : metafile.Records()) {
        if (const auto* t = std::get_if<TextRecord>(&r)) {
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
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << metafile.Width()
        << "\" height=\"" << metafile.Height() << "\" viewBox=\"0 0 " << metafile.Width() << " "
        << metafile.Height() << "\">";
    styles.Write(out);
    size_t next = 0;
    Groups group(out);
    for (const MetaRecord& r : metafile.Records()) {
        if (const auto* f = std::get_if<FillRectRecord>(&r)) {
            group.Enter(classes[next++]);
            Rect(out, f->rect);
        } else if (const auto* e = std::get_if<EllipseRecord>(&r)) {
            group.Enter(classes[next++]);
            out << "<ellipse cx=\"";
            out.Number((e->box.Left + e->box.Right) / 2.0) << "\" cy=\"";
            out.Number((e->box.Top + e->box.Bottom) / 2.0) << "\" rx=\"";
            out.Number(e->box.Width() / 2.0) << "\" ry=\"";
            out.Number(e->box.Height() / 2.0) << "\"/>";
        } else if (const auto* t = std::get_if<TextRecord>(&r)) {
            if (t->opaque) {
                int width = 0;
                for (const int a : t->advances) width += a;
                group.Enter(classes[next++]);
                Rect(out, vcl::Rect(t->x, t->y, t->x + width, t->y + t->height));
            }
            // SVG places text by its baseline.
            group.Enter(classes[next++]);
            out << "<text x=\"" << t->x << "\" y=\"" << t->y + t->ascent
                << "\" xml:space=\"preserve\">" << Escaped(t->text) << "</text>";
        }
    }
    group.Close();
    out << "</svg>\n";
    out.Finish();
    bytes.squeeze();
    return bytes;
}

}  // namespace draw
