#pragma once

#include "DrawingView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A window contained in the splitter: one of its panes.
class SplitterPane {
public:
    virtual ~SplitterPane() = default;
    // nullopt when the Tag cannot be read.
    virtual std::optional<std::string> tag() const = 0;
    virtual void move(double left, double top, double width, double height) = 0;
};

// The two-pane splitter control, without a display: its properties, the
// layout of its panes and the drag of its bar. Positions and sizes in twips;
// the control's own size is W x H, its place in its parent the outer Left,
// Top, Width and Height. The host paints the bar and the ghost bar and feeds
// the bar's mouse events; the panes move through their own interface.
class vbuSplitter2 {
public:
    enum : int32_t { StyleTwoPanes = 0, StyleSinglePaneLeft = 1, StyleSinglePaneTop = 2, StyleSinglePaneRight = 3,
                     StyleSinglePaneBottom = 4 };
    enum : int32_t { Horizontal = 0, Vertical = 1 };

    // A new control of that size: the default top and left are half of it.
    explicit vbuSplitter2(double width = 2835, double height = 2220);

    // Properties.
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t value) { m_backColor = value; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool value) { m_enabled = value; }
    int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int32_t value);
    int32_t Style() const { return m_style; }
    void setStyle(int32_t value);
    int32_t MinHorizontalSize() const { return m_minHorizontal; }
    void setMinHorizontalSize(int32_t value);
    int32_t MinVerticalSize() const { return m_minVertical; }
    void setMinVerticalSize(int32_t value);
    int32_t SplitterHeight() const { return m_splitterHeight; }
    void setSplitterHeight(int32_t value);
    int32_t SplitterWidth() const { return m_splitterWidth; }
    void setSplitterWidth(int32_t value);
    int32_t SplitterTop() const { return m_splitterTop; }
    void setSplitterTop(int32_t value);
    int32_t Splitterleft() const { return m_splitterLeft; }
    void setSplitterleft(int32_t value);
    int16_t SplitterOrientation() const { return m_orientation; }
    void setSplitterOrientation(int32_t value);

    void Refresh() { Arrange_Panes(); }
    // Sets the control's own size, as a resize from outside does.
    void Size(double width, double height);
    // Its place in the parent; a change of size resizes it.
    void Move(double left, double top, double width, double height);
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    // The parent's inner size, for the drag limits of the single-pane styles.
    double ParentWidth = 0;
    double ParentHeight = 0;

    // The contained windows in the container's order; not owned.
    std::vector<SplitterPane *> Panes;
    // At each paint: arranges when the number of panes changed.
    void Paint();
    void Arrange_Panes();

    // The bar's hit area (control coordinates).
    orva::DrawingRect BarArea() const { return m_bar; }
    // Whether the bar is horizontal (panes above and below).
    bool HorizontalBar() const { return m_orientation == Horizontal; }

    // The mouse on the bar's hit area, at (x, y) within it.
    void Bar_MouseDown(double x, double y);
    void Bar_MouseMove(double x, double y);
    void Bar_MouseUp();
    bool Dragging() const { return m_dragging; }
    // The ghost bar's Top (horizontal bar) or Left (vertical bar) during a drag:
    // control coordinates in Style 0, the parent's in the others.
    double GhostPosition() const { return m_ghost; }

    // Raised after every resize and arrangement.
    std::function<void()> Resize;

    // Stored properties, as the container keeps them.
    using PropertyBag = std::map<std::string, int32_t>;
    void WriteProperties(PropertyBag &bag) const;
    void ReadProperties(const PropertyBag &bag);

private:
    void raiseResize();

    int32_t m_backColor;
    bool m_enabled = true;
    int16_t m_borderStyle = 0;
    int32_t m_style = 0;
    int32_t m_minHorizontal = 300;
    int32_t m_minVertical = 300;
    int32_t m_splitterHeight = 60;
    int32_t m_splitterWidth = 60;
    int32_t m_splitterTop;
    int32_t m_splitterLeft;
    int16_t m_orientation = 0;
    int32_t m_defaultTop;
    int32_t m_defaultLeft;
    double m_left = 0;
    double m_top = 0;
    double m_width;
    double m_height;
    int m_paneCount = 0;
    orva::DrawingRect m_bar;
    bool m_dragging = false;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;
    double m_ghost = 0;
};

// The two messages of the control, titled "vbuSplitter".
extern const char *const kSplitterHorizontalRefused;
extern const char *const kSplitterVerticalRefused;
