/*
 * Puts the display-free ImagingView on a Qt scroll area. Mouse, resize and scroll events are
 * turned into calls of m_view, which does the arithmetic; m_view calls back decode() to read a
 * file and changed() when the display must follow. Position is held twice, in m_view and in the
 * scroll bars, and m_syncing keeps the two from answering each other. Painting reads the layout
 * from m_view and the pixels from m_image.
 */
#include "ImgEditWidget.h"

#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace orva {

namespace {

int16_t Button_Value(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return kMiddleButton;
    default:
        // Other buttons, such as the side buttons, become 0, which equals none of the three button
        // constants.
        return 0;
    }
}

// Shift 1, Ctrl 2, Alt 4.
int16_t Shift_Value(Qt::KeyboardModifiers modifiers)
{
    // The values are separate bits and add up: Shift with Alt gives 5.
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

} // namespace

ImgEditWidget::ImgEditWidget(QWidget *parent)
    : QAbstractScrollArea(parent),
      m_view([this](const std::filesystem::path &file) { return decode(file); }, [this] { changed(); })
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Mid);
    viewport()->setAutoFillBackground(true);
    m_view.setViewport(viewport()->width(), viewport()->height());
}

std::optional<ImageSize> ImgEditWidget::decode(const std::filesystem::path &file)
{
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(file.native())));
    // The old picture is overwritten even when reading fails, so after a failure m_image is null
    // and cannot be painted by mistake.
    m_image = reader.read();
    if (m_image.isNull())
        return std::nullopt;
    return ImageSize{m_image.width(), m_image.height()};
}

void ImgEditWidget::changed()
{
    // Setting a range or value can make Qt call scrollContentsBy() at once. Without the flag, the
    // first bar's change would write the second bar's outdated value back into m_view.
    m_syncing = true;
    horizontalScrollBar()->setRange(0, m_view.maxScrollX());
    // The page step stays at least 1, even for a view without width.
    horizontalScrollBar()->setPageStep(std::max(1, m_view.viewportWidth()));
    horizontalScrollBar()->setValue(m_view.scrollX());
    verticalScrollBar()->setRange(0, m_view.maxScrollY());
    verticalScrollBar()->setPageStep(std::max(1, m_view.viewportHeight()));
    verticalScrollBar()->setValue(m_view.scrollY());
    m_syncing = false;
    // The bars may have taken or given back room.
    if (viewport()->width() != m_view.viewportWidth() || viewport()->height() != m_view.viewportHeight())
        m_view.setViewport(viewport()->width(), viewport()->height());
    viewport()->update();
}

void ImgEditWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // A content width of 0 would make sx 0, and the source rectangle divides by it.
    if (m_view.hasImage() && !m_image.isNull() && m_view.contentWidth() > 0) {
        const PixelPoint o = m_view.origin();
        const QRectF target(o.x, o.y, m_view.contentWidth(), m_view.contentHeight());
        const QRectF visible = target.intersected(QRectF(viewport()->rect()));
        if (!visible.isEmpty()) {
            // Only the part in sight is scaled.
            const double sx = target.width() / m_image.width();
            const double sy = target.height() / m_image.height();
            // Goes back from view pixels to picture pixels. An 800 pixel wide drawing at 200
            // percent is 1600 wide, so sx is 2; scrolled by 300, o.x is -300, and a 400 pixel wide
            // view shows the source from 150, 200 pixels wide.
            const QRectF source((visible.left() - o.x) / sx, (visible.top() - o.y) / sy, visible.width() / sx,
                                visible.height() / sy);
            // Smoothing is for reduced drawings only; from 100 percent up the pixels keep hard
            // edges.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, m_view.shownZoom() < 100);
            painter.drawImage(visible, m_image, source);
        }
    }
    if (const auto band = m_view.band()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(band->left, band->top, band->width, band->height));
    }
}

void ImgEditWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_view.setViewport(viewport()->width(), viewport()->height());
    changed();
}

void ImgEditWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_view.mousePress(Button_Value(event->button()), p.x(), p.y());
}

void ImgEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_view.mouseMove(p.x(), p.y());
}

void ImgEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_view.mouseRelease(Button_Value(event->button()), Shift_Value(event->modifiers()), p.x(), p.y());
}

void ImgEditWidget::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    // The bars already hold the new absolute position, so the deltas passed in are not needed.
    m_view.setScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->update();
}

} // namespace orva
