/*
 * Paints the installer's pictures with QPainter at whatever size the caller asks for, so no image
 * files are needed. The single flag and the sheet of five share one routine that picks the design
 * by language code and adds a grey outline. The banner is built from back to front: gradient,
 * translucent gear, name and coloured line. As QPixmap requires, a QGuiApplication must exist
 * before these functions are called.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace installer {

namespace {

// Three bands, across (vertical) or down (horizontal), with the middle one
// `middle` times as wide as each outer one.
void bands(QPainter &p, const QRect &r, const std::array<QColor, 3> &colours, bool vertical, int middle = 1)
{
    // With middle = 2 and a length of 40 the edges fall at 10, 30 and 40. The last band runs to
    // the full length and so takes up what integer division drops: a length of 20 in three equal
    // parts gives 6, 6 and 8.
    const int parts = 2 + middle;
    const int length = vertical ? r.width() : r.height();
    int from = 0;
    for (int i = 0; i < 3; ++i) {
        const int share = i == 1 ? middle : 1;
        const int to = i == 2 ? length : from + length * share / parts;
        const QRect band = vertical ? QRect(r.left() + from, r.top(), to - from, r.height())
                                    : QRect(r.left(), r.top() + from, r.width(), to - from);
        p.fillRect(band, colours[static_cast<std::size_t>(i)]);
        from = to;
    }
}

void unionFlag(QPainter &p, const QRect &r)
{
    const double h = r.height();
    // Clip and antialiasing are undone at the end, so the outline drawn afterwards is not
    // affected. The clip cuts off the ends of the thick diagonals, which reach beyond the corners.
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(0x01, 0x21, 0x69));
    p.setRenderHint(QPainter::Antialiasing);
    // QRect's right() and bottom() lie one pixel inside the true edge; adding 1 makes the lines
    // meet the corners.
    const QLineF diagonals[] = {{QPointF(r.topLeft()), QPointF(r.bottomRight()) + QPointF(1, 1)},
                                {QPointF(r.left(), r.bottom() + 1), QPointF(r.right() + 1, r.top())}};
    // White goes first and the narrower red on top, leaving white borders: a height of 60 gives
    // widths of 12 and 4. The upright cross follows with 20 and 12 and covers the middle of the
    // diagonals.
    for (const auto &[colour, width] : {std::pair{QColor(Qt::white), h / 5}, {QColor(0xc8, 0x10, 0x2e), h / 15}})
        for (const QLineF &line : diagonals) {
            p.setPen(QPen(colour, width));
            p.drawLine(line);
        }
    const QPointF centre = QRectF(r).center();
    for (const auto &[colour, width] : {std::pair{QColor(Qt::white), h / 3}, {QColor(0xc8, 0x10, 0x2e), h / 5}}) {
        p.fillRect(QRectF(r.left(), centre.y() - width / 2, r.width(), width), colour);
        p.fillRect(QRectF(centre.x() - width / 2, r.top(), width, r.height()), colour);
    }
    p.restore();
}

void drawFlag(QPainter &p, const std::string &code, const QRect &r)
{
    const QColor red(0xce, 0x11, 0x26);
    if (code == "FR")
        bands(p, r, {QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xed, 0x29, 0x39)}, true);
    else if (code == "IT")
        bands(p, r, {QColor(0x00, 0x92, 0x46), Qt::white, red}, true);
    else if (code == "DE")
        bands(p, r, {Qt::black, QColor(0xdd, 0x00, 0x00), QColor(0xff, 0xce, 0x00)}, false);
    else if (code == "ES")
        bands(p, r, {QColor(0xaa, 0x15, 0x1b), QColor(0xf1, 0xbf, 0x00), QColor(0xaa, 0x15, 0x1b)}, false, 2);
    else if (code == "GB")
        unionFlag(p, r);
    else
        p.fillRect(r, Qt::gray);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel past the rectangle's size, so it is shrunk to stay
    // inside the flag.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

QPixmap Flag(const std::string &code, QSize size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    drawFlag(p, code, pixmap.rect());
    return pixmap;
}

QPixmap Flags(QSize size)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined content, and the flags leave gaps; a single flag covers its whole
    // area and needs no fill.
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    const int gap = 2;
    const int w = (size.width() - 2 * gap) / 3;
    const int h = (size.height() - gap) / 2;
    const std::array<const char *, 5> codes = {"FR", "GB", "DE", "IT", "ES"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool top = i < 2;
        const int column = top ? static_cast<int>(i) : static_cast<int>(i) - 2;
        // The upper row of two is centred, the lower row of three starts at 0. For 64 by 40 a flag
        // is 20 by 19; the upper ones start at 11 and 33, the lower ones at 0, 22 and 44.
        const int left = (top ? (size.width() - 2 * w - gap) / 2 : 0) + column * (w + gap);
        drawFlag(p, codes[i], QRect(left, top ? 0 : h + gap, w, h));
    }
    return pixmap;
}

QPixmap Artwork(QSize size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x0d, 0x24, 0x4f));
    sky.setColorAt(1, QColor(0x2f, 0x6d, 0xb5));
    p.fillRect(pixmap.rect(), sky);

    // A gear wheel, the parts catalogue's sign, behind the name.
    const QPointF centre(size.width() * 0.68, size.height() * 0.42);
    const double outer = size.height() * 0.36;
    const double inner = outer * 0.8;
    QPainterPath gear;
    const int teeth = 12;
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = 2 * M_PI * i / (teeth * 4);
        // Each tooth takes four of the 48 points, 7.5 degrees apart: the second and third lie on
        // the outer radius, the others on the inner one.
        const double radius = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? gear.moveTo(point) : gear.lineTo(point);
    }
    gear.closeSubpath();
    // The path's default odd-even filling turns this inner circle into a hole.
    gear.addEllipse(centre, outer * 0.35, outer * 0.35);
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(gear);

    QFont name = p.font();
    name.setBold(true);
    // Qt needs a pixel size above 0, so the picture must be at least 4 pixels high.
    name.setPixelSize(size.height() / 4);
    p.setFont(name);
    p.setPen(Qt::white);
    const QRect band(size.width() / 12, size.height() * 55 / 100, size.width(), size.height() / 3);
    p.drawText(band, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ORVA"));
    p.fillRect(QRectF(size.width() / 12.0, size.height() * 0.86, size.width() * 0.8, 3), QColor(0xf1, 0xbf, 0x00));
    return pixmap;
}

} // namespace installer
