/*
 * Works out the drawing's rectangle from the picture's ratio, the pane's size and the mouse;
 * setPicture comes first, because fit and zoom derive one side from that ratio.
 */
#include "DrawingView.h"

namespace orva {

void DrawingView::setPicture(int width, int height)
{
    if (height != 0)
        m_aspectRatio = static_cast<float>(width) / static_cast<float>(height);
}

void DrawingView::resetPlace()
{
    m_place.left = 0;
    m_place.top = 0;
}

void DrawingView::heightFromWidth()
{
    if (m_aspectRatio != 0)
        m_place.height = m_place.width / m_aspectRatio;
}

void DrawingView::fit(double paneWidth, double paneHeight)
{
    if (paneWidth >= paneHeight) {
        m_place.height = paneHeight;
        m_place.width = m_place.height * m_aspectRatio;
    } else {
        m_place.width = paneWidth;
        heightFromWidth();
    }
}

void DrawingView::zoom(double step)
{
    if (m_place.width + step >= 0)
        m_place.width += step;
    heightFromWidth();
}

void DrawingView::press(double x, double y)
{
    m_dragX = static_cast<float>(x);
    m_dragY = static_cast<float>(y);
}

void DrawingView::drag(double x, double y)
{
    // Coordinates are relative to the picture: pressed at 100 and now at 130, left grows by 30.
    // The pressed point stays unchanged because the picture moves along.
    m_place.left -= m_dragX - x;
    m_place.top -= m_dragY - y;
}

} // namespace orva
