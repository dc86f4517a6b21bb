#pragma once

// The place and size of the drawing inside its pane, in twips, and the user's
// means of changing them: fit, zoom in fixed steps, pan by dragging. Plain
// arithmetic; the window applies the result to its picture control.
namespace orva {

struct DrawingRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const DrawingRect &) const = default;
};

// Width change of one zoom step.
constexpr double kZoomStep = 120;

class DrawingView {
public:
    const DrawingRect &place() const { return m_place; }
    void setPlace(const DrawingRect &place) { m_place = place; }

    // Width / height of the loaded picture (its own sizes); a picture without
    // height leaves the ratio as it was.
    float aspectRatio() const { return m_aspectRatio; }
    void setPicture(int width, int height);

    // Back to the pane's top left corner.
    void resetPlace();

    // A pane at least as wide as high gives the picture the pane's height,
    // else its width; the other side follows the ratio. The top left corner
    // stays. With a ratio of 0 the height cannot follow and stays as it was.
    void fit(double paneWidth, double paneHeight);

    // Width changed by step; a step that would make it negative changes
    // nothing. The height then follows the ratio.
    void zoom(double step);

    // Mouse pressed at (x, y) of the picture; a move with a button held drags
    // the picture so that the pressed point stays under the pointer.
    void press(double x, double y);
    void drag(double x, double y);

private:
    void heightFromWidth();

    DrawingRect m_place;
    float m_aspectRatio = 0;
    float m_dragX = 0;
    float m_dragY = 0;
};

} // namespace orva
