#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orva {

// The imaging view ImgEdit1 as the page window uses it: the drawing named by
// ImageFile, shown at Zoom (percent, 100 at start), fitted to the view or
// zoomed onto a rectangle the user drew on it.
class ImgEdit {
public:
    // Mouse button released over the view: button (1 left, 2 right, 4 middle),
    // shift state, position in the view (pixels).
    using MouseUpHandler = std::function<void(int16_t &Button, int16_t Shift, int32_t X, int32_t Y)>;
    // The user drew a rectangle (drawing pixels); Apply_Rect acts on it.
    using RectHandler = std::function<void(int32_t Left, int32_t Top, int32_t Width, int32_t Height)>;

    virtual ~ImgEdit() = default;

    // cp1252 path of the drawing that the next Show_Image reads.
    virtual std::string ImageFile() const = 0;
    virtual void setImageFile(const std::string &file) = 0;
    virtual float Zoom() const = 0;
    virtual void setZoom(float zoom) = 0;

    // Shows the drawing at the current zoom; a drawing set by ImageFile since
    // the last call is read then, and kept in memory.
    virtual void Show_Image() = 0;
    // A drawing is shown: the last one read could be.
    virtual bool hasImage() const = 0;
    // Zooms so that the whole drawing fits the view.
    virtual void Fit_To_Window(int16_t Option, bool Repaint) = 0;
    // Sets the drawn rectangle; all 0 removes it.
    virtual void Reset_Rect(int32_t Left, int32_t Top, int32_t Width, int32_t Height) = 0;
    // Zooms onto the drawn rectangle and removes it.
    virtual void Apply_Rect() = 0;
    // Lays the drawing out for the view's current size and repaints.
    virtual void Refresh_View() = 0;
    // Back to the state of a new view: no drawing, Zoom 100.
    virtual void Clear() = 0;

    virtual void setMouseUp(MouseUpHandler handler) = 0;
    virtual void setRectEvent(RectHandler handler) = 0;
};

} // namespace orva
