#pragma once

#include "ImgEdit.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orva {

// A rectangle in pixels, of the view or of the drawing.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect &) const = default;
};

struct PixelPoint {
    double x = 0;
    double y = 0;
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The rectangle between two corners, whichever way it was drawn.
PixelRect Normalized_Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The same rectangle cut to 0,0 - width x height.
PixelRect Clip_Rect(const PixelRect &rect, int width, int height);

// The zoom (percent) at which a drawing of that size fits a view of that
// size whole; 0 when either has no area.
float Fit_Zoom(ImageSize image, int viewWidth, int viewHeight);

constexpr float kStartZoom = 100;
// Lower zooms, 0 and below included, are shown at this one.
constexpr float kMinZoom = 1;
// A drag shorter than this (pixels) on either side draws no rectangle.
constexpr int kMinRectSide = 3;

// Mouse buttons as the view's events give them.
constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int16_t kMiddleButton = 4;

// The imaging view's state and arithmetic without a display: the drawing's
// size, the zoom, the scroll position, the rectangle being drawn and the one
// drawn. A toolkit view decodes and paints; this class says where.
class ImagingView : public ImgEdit {
public:
    // Reads a drawing into the toolkit's memory: its size, or nullopt when it
    // cannot be read.
    using Decoder = std::function<std::optional<ImageSize>(const std::filesystem::path &)>;

    explicit ImagingView(Decoder decoder, std::function<void()> repaint = {});

    std::string ImageFile() const override { return m_imageFile; }
    void setImageFile(const std::string &file) override;
    float Zoom() const override { return m_zoom; }
    void setZoom(float zoom) override;
    void Show_Image() override;
    void Fit_To_Window(int16_t Option, bool Repaint) override;
    void Reset_Rect(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override;
    void Apply_Rect() override;
    void Refresh_View() override;
    void Clear() override;
    void setMouseUp(MouseUpHandler handler) override { m_mouseUp = std::move(handler); }
    void setRectEvent(RectHandler handler) override { m_rectEvent = std::move(handler); }

    bool hasImage() const override { return m_image.has_value(); }
    // The last drawing read could not be: the view is empty.
    bool unreadable() const { return m_unreadable; }
    ImageSize imageSize() const { return m_image.value_or(ImageSize{}); }
    // The zoom the drawing is laid out at (Zoom once shown).
    float shownZoom() const { return m_shownZoom; }

    void setViewport(int width, int height);
    int viewportWidth() const { return m_viewWidth; }
    int viewportHeight() const { return m_viewHeight; }

    // The drawing's size at the shown zoom.
    int contentWidth() const;
    int contentHeight() const;
    // The view's top left corner within the content, kept in range.
    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }
    int maxScrollX() const;
    int maxScrollY() const;
    void setScroll(int x, int y);

    // Where the drawing's top left corner lies in the view: centred on an
    // axis where it is smaller than the view.
    PixelPoint origin() const;
    PixelPoint viewToImage(PixelPoint p) const;
    PixelPoint imageToView(PixelPoint p) const;
    // Lays the drawing out at zoom, keeping the drawing point under the view
    // point (x, y) in place.
    void zoomAbout(float zoom, double x, double y);

    // The rectangle drawn (drawing pixels); empty without one.
    const PixelRect &selection() const { return m_selection; }
    // The rectangle being drawn (view pixels), while the left button is held.
    std::optional<PixelRect> band() const;

    // The mouse over the view (view pixels). The left button draws a
    // rectangle; its release raises the rectangle event when one was drawn,
    // then every release raises the mouse-up event.
    void mousePress(int16_t button, int32_t x, int32_t y);
    void mouseMove(int32_t x, int32_t y);
    void mouseRelease(int16_t button, int16_t shift, int32_t x, int32_t y);

private:
    void repaint();

    Decoder m_decoder;
    std::function<void()> m_repaint;
    MouseUpHandler m_mouseUp;
    RectHandler m_rectEvent;

    std::string m_imageFile;
    bool m_fileSet = false;
    std::optional<ImageSize> m_image;
    bool m_unreadable = false;
    float m_zoom = kStartZoom;
    float m_shownZoom = kStartZoom;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    PixelRect m_selection;
    bool m_banding = false;
    int32_t m_bandX = 0;
    int32_t m_bandY = 0;
    int32_t m_bandToX = 0;
    int32_t m_bandToY = 0;
};

} // namespace orva
