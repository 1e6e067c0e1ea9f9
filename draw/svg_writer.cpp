#include "draw/svg_writer.h"

#include <QXmlStreamWriter>

namespace draw {

namespace {

QString Colour(vcl::TColor c) {
    return vcl::ToQColor(c).name(QColor::HexRgb);
}

QString Families(const QString& name) {
    QStringList quoted;
    for (const QString& f : vcl::FontFamilies(name))
        quoted << QLatin1Char('\'') + f + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

void Write(QXmlStreamWriter& w, const FillRectRecord& f) {
    w.writeEmptyElement("rect");
    w.writeAttribute("x", QString::number(f.rect.Left));
    w.writeAttribute("y", QString::number(f.rect.Top));
    w.writeAttribute("width", QString::number(f.rect.Width()));
    w.writeAttribute("height", QString::number(f.rect.Height()));
    w.writeAttribute("fill", Colour(f.color));
}

void Write(QXmlStreamWriter& w, const EllipseRecord& e) {
    w.writeEmptyElement("ellipse");
    w.writeAttribute("cx", QString::number((e.box.Left + e.box.Right) / 2.0));
    w.writeAttribute("cy", QString::number((e.box.Top + e.box.Bottom) / 2.0));
    w.writeAttribute("rx", QString::number(e.box.Width() / 2.0));
    w.writeAttribute("ry", QString::number(e.box.Height() / 2.0));
    w.writeAttribute("fill", e.brush.Style == vcl::TBrushStyle::bsClear ? QString("none")
                                                                        : Colour(e.brush.Color));
    if (e.pen.Style == vcl::TPenStyle::psClear || e.pen.Width <= 0) {
        w.writeAttribute("stroke", "none");
    } else {
        w.writeAttribute("stroke", Colour(e.pen.Color));
        w.writeAttribute("stroke-width", QString::number(e.pen.Width));
    }
}

void Write(QXmlStreamWriter& w, const TextRecord& t) {
    if (t.opaque) {
        int width = 0;
        for (const int a : t.advances) width += a;
        Write(w, FillRectRecord{vcl::Rect(t.x, t.y, t.x + width, t.y + t.height), t.background});
    }
    w.writeStartElement("text");
    w.writeAttribute("x", QString::number(t.x));
    // SVG places text by its baseline.
    w.writeAttribute("y", QString::number(t.y + t.ascent));
    w.writeAttribute("font-family", Families(t.font.Name));
    w.writeAttribute("font-size", QString::number(vcl::ToQFont(t.font).pixelSize()));
    w.writeAttribute("fill", Colour(t.font.Color));
    w.writeAttribute("xml:space", "preserve");
    w.writeCharacters(t.text);
    w.writeEndElement();
}

}  // namespace

QByteArray SvgBytes(const TMetafile& metafile) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement("svg");
    w.writeDefaultNamespace("http://www.w3.org/2000/svg");
    w.writeAttribute("version", "1.1");
    const QString width = QString::number(metafile.Width());
    const QString height = QString::number(metafile.Height());
    w.writeAttribute("width", width);
    w.writeAttribute("height", height);
    w.writeAttribute("viewBox", "0 0 " + width + " " + height);
    for (const MetaRecord& r : metafile.Records())
        std::visit([&](const auto& rec) { Write(w, rec); }, r);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

}  // namespace draw
