/*
 * Keeps a decoded image with its zoom, scroll position and selected rectangle, and converts
 * between view and image pixels. setImageFile and setZoom only record a request; Show_Image
 * carries it out, either loading the file or zooming about the middle of the view. Drawing uses
 * m_shownZoom, which can lag behind m_zoom until then. Mouse events draw a band in view pixels,
 * and its release stores a selection in image pixels, which Apply_Rect then enlarges to fill the
 * view.
 */
#include "ImagingView.h"

#include "files.h"

#include <algorithm>
#include <cmath>

namespace orva {

PixelRect Normalized_Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Accepts the corners in either order: (50, 80) and (20, 100) give left 20, top 80, width 30
    // and height 20.
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

PixelRect Clip_Rect(const PixelRect &rect, int width, int height)
{
    // Clamping the edges rather than the size cuts off what lies outside. In a width of 100, left
    // -10 with width 50 becomes 0 to 40, and left 120 collapses to width 0.
    const int32_t left = std::clamp(rect.left, 0, width);
    const int32_t top = std::clamp(rect.top, 0, height);
    const int32_t right = std::clamp(rect.left + rect.width, 0, width);
    const int32_t bottom = std::clamp(rect.top + rect.height, 0, height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

float Fit_Zoom(ImageSize image, int viewWidth, int viewHeight)
{
    if (image.width <= 0 || image.height <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return 0;
    // The tighter side decides: 2000 x 1000 in a view of 800 x 600 gives 0.4 and 0.6, hence 40
    // percent.
    const double scale = std::min(double(viewWidth) / image.width, double(viewHeight) / image.height);
    return static_cast<float>(100 * scale);
}

ImagingView::ImagingView(Decoder decoder, std::function<void()> repaint)
    : m_decoder(std::move(decoder)), m_repaint(std::move(repaint))
{
}

void ImagingView::repaint()
{
    if (m_repaint)
        m_repaint();
}

void ImagingView::setImageFile(const std::string &file)
{
    m_imageFile = file;
    m_fileSet = true;
}

void ImagingView::setZoom(float zoom)
{
    // The lower bound keeps the scale above zero for viewToImage, which divides by it.
    m_zoom = std::max(zoom, kMinZoom);
}

void ImagingView::Show_Image()
{
    if (m_fileSet) {
        // Read now: the file may be gone by the next zoom.
        m_fileSet = false;
        // Dropped before loading, so a file that is not found or not decoded leaves no earlier
        // image on view.
        m_image.reset();
        m_selection = {};
        m_scrollX = m_scrollY = 0;
        const auto found = platform::resolveCaseBlind(platform::pathFromText(m_imageFile));
        if (found && m_decoder)
            m_image = m_decoder(*found);
        if (m_image && (m_image->width <= 0 || m_image->height <= 0))
            m_image.reset();
        m_unreadable = !m_image;
        m_shownZoom = m_zoom;
    } else {
        zoomAbout(m_zoom, m_viewWidth / 2.0, m_viewHeight / 2.0);
    }
    repaint();
}

void ImagingView::Clear()
{
    m_imageFile.clear();
    m_fileSet = false;
    m_image.reset();
    m_unreadable = false;
    m_selection = {};
    m_scrollX = m_scrollY = 0;
    m_zoom = m_shownZoom = kStartZoom;
    repaint();
}

void ImagingView::Fit_To_Window(int16_t, bool Repaint)
{
    const float zoom = Fit_Zoom(imageSize(), m_viewWidth, m_viewHeight);
    if (zoom <= 0)
        return;
    m_zoom = m_shownZoom = std::max(zoom, kMinZoom);
    m_scrollX = m_scrollY = 0;
    if (Repaint)
        repaint();
}

void ImagingView::Reset_Rect(int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    m_selection = Normalized_Rect(Left, Top, Left + Width, Top + Height);
    repaint();
}

void ImagingView::Apply_Rect()
{
    if (m_selection.empty())
        return;
    const PixelRect r = m_selection;
    // Taken once, so a second call without a new selection does nothing.
    m_selection = {};
    const float zoom = Fit_Zoom({r.width, r.height}, m_viewWidth, m_viewHeight);
    if (zoom > 0) {
        m_zoom = m_shownZoom = std::max(zoom, kMinZoom);
        // The new zoom must be in place before setScroll, whose limits depend on it. A selection
        // at (100, 50) of 200 x 100 in a view of 800 x 600 gets 400 percent and scrolls to (400,
        // 100), which centres it.
        const double scale = m_shownZoom / 100.0;
        setScroll(static_cast<int>(std::lround((r.left + r.width / 2.0) * scale - m_viewWidth / 2.0)),
                  static_cast<int>(std::lround((r.top + r.height / 2.0) * scale - m_viewHeight / 2.0)));
    }
    repaint();
}

void ImagingView::Refresh_View()
{
    setScroll(m_scrollX, m_scrollY);
    repaint();
}

void ImagingView::setViewport(int width, int height)
{
    m_viewWidth = std::max(0, width);
    m_viewHeight = std::max(0, height);
    // A larger view lowers the scroll limits, so the old position is clamped again. Repainting is
    // left to the caller.
    setScroll(m_scrollX, m_scrollY);
}

int ImagingView::contentWidth() const
{
    return static_cast<int>(std::lround(imageSize().width * (m_shownZoom / 100.0)));
}

int ImagingView::contentHeight() const
{
    return static_cast<int>(std::lround(imageSize().height * (m_shownZoom / 100.0)));
}

int ImagingView::maxScrollX() const
{
    return std::max(0, contentWidth() - m_viewWidth);
}

int ImagingView::maxScrollY() const
{
    return std::max(0, contentHeight() - m_viewHeight);
}

void ImagingView::setScroll(int x, int y)
{
    m_scrollX = std::clamp(x, 0, maxScrollX());
    m_scrollY = std::clamp(y, 0, maxScrollY());
}

PixelPoint ImagingView::origin() const
{
    const int cw = contentWidth();
    const int ch = contentHeight();
    // Decided for each axis alone: content 600 wide in a view of 800 starts at 100, while content
    // of 1000 scrolled by 150 starts at -150.
    return {cw < m_viewWidth ? (m_viewWidth - cw) / 2.0 : -double(m_scrollX),
            ch < m_viewHeight ? (m_viewHeight - ch) / 2.0 : -double(m_scrollY)};
}

PixelPoint ImagingView::viewToImage(PixelPoint p) const
{
    const PixelPoint o = origin();
    const double scale = m_shownZoom / 100.0;
    return {(p.x - o.x) / scale, (p.y - o.y) / scale};
}

PixelPoint ImagingView::imageToView(PixelPoint p) const
{
    const PixelPoint o = origin();
    const double scale = m_shownZoom / 100.0;
    return {p.x * scale + o.x, p.y * scale + o.y};
}

void ImagingView::zoomAbout(float zoom, double x, double y)
{
    // Must be read before m_shownZoom changes. At 100 percent, scroll 100 and x 200 the fixed
    // point is 300; at 200 percent the scroll becomes 300 * 2 - 200 = 400. Near an edge setScroll
    // may shift the point.
    const PixelPoint fixed = viewToImage({x, y});
    m_shownZoom = std::max(zoom, kMinZoom);
    const double scale = m_shownZoom / 100.0;
    setScroll(static_cast<int>(std::lround(fixed.x * scale - x)), static_cast<int>(std::lround(fixed.y * scale - y)));
}

std::optional<PixelRect> ImagingView::band() const
{
    if (!m_banding)
        return std::nullopt;
    return Normalized_Rect(m_bandX, m_bandY, m_bandToX, m_bandToY);
}

void ImagingView::mousePress(int16_t button, int32_t x, int32_t y)
{
    if (button != kLeftButton || !hasImage())
        return;
    m_banding = true;
    m_bandX = m_bandToX = x;
    m_bandY = m_bandToY = y;
}

void ImagingView::mouseMove(int32_t x, int32_t y)
{
    if (!m_banding)
        return;
    m_bandToX = x;
    m_bandToY = y;
    repaint();
}

void ImagingView::mouseRelease(int16_t button, int16_t shift, int32_t x, int32_t y)
{
    if (button == kLeftButton && m_banding) {
        m_banding = false;
        const PixelRect drawn = Normalized_Rect(m_bandX, m_bandY, x, y);
        repaint();
        if (drawn.width >= kMinRectSide && drawn.height >= kMinRectSide) {
            const PixelPoint a = viewToImage({double(drawn.left), double(drawn.top)});
            const PixelPoint b = viewToImage({double(drawn.left + drawn.width), double(drawn.top + drawn.height)});
            // Rounding outwards includes pixels the band only partly covers: at 400 percent
            // without scroll, 10 to 40 in the view becomes 2 to 10. A band beside the image is
            // clipped to nothing and raises no event.
            const PixelRect inImage =
                Clip_Rect(Normalized_Rect(static_cast<int32_t>(std::floor(a.x)), static_cast<int32_t>(std::floor(a.y)),
                                          static_cast<int32_t>(std::ceil(b.x)), static_cast<int32_t>(std::ceil(b.y))),
                          imageSize().width, imageSize().height);
            if (!inImage.empty()) {
                // Stored before the event, because a handler may call Apply_Rect, which works on
                // m_selection.
                m_selection = inImage;
                if (m_rectEvent)
                    m_rectEvent(inImage.left, inImage.top, inImage.width, inImage.height);
            }
        }
    }
    if (m_mouseUp) {
        // The handler takes the button by reference, so it gets a local copy and any change it
        // makes is dropped.
        int16_t Button = button;
        m_mouseUp(Button, shift, x, y);
    }
}

} // namespace orva
