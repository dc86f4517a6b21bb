/*
 * Draws the gauge into an image and copies that image to the screen. The model calls Redraw, which
 * draws afresh and asks for a paint; paintEvent then adds the border and draws again only if the
 * size no longer fits. Text positions and bar width come from the model's Draw, which receives the
 * text measured in the current font.
 */
#include "sgGaugeWidget.h"

#include "qt_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace orva {

sgGaugeWidget::sgGaugeWidget(sgGauge &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    m_model.Redraw = [this] {
        draw();
        update();
    };
}

QColor sgGaugeWidget::colour(std::uint32_t value)
{
    // With the top bit set, the low byte picks a system colour from the application palette.
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
        case 5: return palette.color(QPalette::Base);
        case 8: return palette.color(QPalette::Text);
        case 15: return palette.color(QPalette::Button);
        case 18: return palette.color(QPalette::ButtonText);
        default: return palette.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: 0x000000FF is red and 0x00FF0000 is blue.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QRect sgGaugeWidget::inner() const
{
    // The border takes one pixel on each side: 202 by 32 leaves 200 by 30.
    return m_model.BorderStyle() == 1 ? rect().adjusted(1, 1, -1, -1) : rect();
}

void sgGaugeWidget::draw()
{
    const QRect area = inner();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    m_surface = QImage(area.size(), QImage::Format_RGB32);
    m_surface.fill(colour(m_model.BackColor()));
    QPainter p(&m_surface);
    QFont font(platform::toQString(m_model.Font().Name));
    font.setPointSizeF(m_model.Font().Size);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QString text = platform::toQString(m_model.Text());
    const sgGauge::Drawing d =
        m_model.Draw(area.width(), area.height(), metrics.horizontalAdvance(text), metrics.height());
    p.setPen(colour(m_model.ForeColor()));
    // drawText expects the baseline, so the ascent is added to the top of the text.
    p.drawText(d.textX, d.textY + metrics.ascent(), text);
    if (d.bar) {
        // Pen OR inverse of what is there: the text under the bar stays readable.
        p.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
        // Starting at -1 with a width of barRight + 1 puts the right edge exactly at barRight.
        p.fillRect(QRectF(-1, -1, d.barRight + 1, area.height() + 1), colour(m_model.FillColor()));
    }
}

QImage sgGaugeWidget::surface()
{
    draw();
    return m_surface;
}

void sgGaugeWidget::paintEvent(QPaintEvent *)
{
    if (m_surface.size() != inner().size())
        draw();
    QPainter p(this);
    if (m_model.BorderStyle() == 1) {
        p.setPen(palette().color(QPalette::Dark));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the
        // -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.drawImage(inner().topLeft(), m_surface);
}

void sgGaugeWidget::resizeEvent(QResizeEvent *)
{
    draw();
}

} // namespace orva
