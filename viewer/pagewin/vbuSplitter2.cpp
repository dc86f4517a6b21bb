/*
 * Lays out one or two panes and a draggable bar. Changes of layout properties, size or pane count
 * lead to Arrange_Panes, which settles the bar's position, picks the panes by tag, places them,
 * derives the bar's hit area and raises Resize. A drag goes from Bar_MouseDown through
 * Bar_MouseMove, which shifts only the ghost, to Bar_MouseUp, which turns the ghost into a bar
 * position. With two panes that divides the control anew; in the single-pane styles it resizes the
 * control itself.
 */
#include "vbuSplitter2.h"

#include "ui.h"
#include "vbnum.h"

const char *const kSplitterHorizontalRefused =
    "Cannot Set Orientation to Horizontal while the Style property is set to vbSinglePaneLeft or vbuSinglePaneRight";
const char *const kSplitterVerticalRefused =
    "Cannot Set Orientation to Vertical while the Style property is set to vbSinglePaneTop or vbuSinglePaneBottom";

namespace {

constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
// The hit area reaches this far beyond the bar on each side.
constexpr double kHitMargin = 20;

int32_t rounded(double value)
{
    // The rounded value must fit in int32_t, because casting a larger double is undefined.
    return static_cast<int32_t>(platform::roundHalfEven(value));
}

// A failing Tag read counts as matching the test being made.
bool tagIs(const SplitterPane *pane, const char *tag)
{
    const auto t = pane->tag();
    return !t || *t == tag;
}

bool tagIsNot(const SplitterPane *pane, const char *tag)
{
    const auto t = pane->tag();
    return !t || *t != tag;
}

} // namespace

vbuSplitter2::vbuSplitter2(double width, double height)
    : m_backColor(kButtonFace), m_defaultTop(rounded(height / 2)), m_defaultLeft(rounded(width / 2)),
      m_width(width), m_height(height)
{
    // The bar starts in the middle, 1110 for a height of 2220, and ReadProperties falls back to
    // the same values. Nothing is arranged yet.
    m_splitterTop = m_defaultTop;
    m_splitterLeft = m_defaultLeft;
}

void vbuSplitter2::setBorderStyle(int32_t value)
{
    m_borderStyle = static_cast<int16_t>(value);
    Arrange_Panes();
}

void vbuSplitter2::setMinHorizontalSize(int32_t value)
{
    m_minHorizontal = value;
    Arrange_Panes();
}

void vbuSplitter2::setMinVerticalSize(int32_t value)
{
    m_minVertical = value;
    Arrange_Panes();
}

void vbuSplitter2::setSplitterHeight(int32_t value)
{
    m_splitterHeight = value;
    Arrange_Panes();
}

void vbuSplitter2::setSplitterWidth(int32_t value)
{
    m_splitterWidth = value;
    Arrange_Panes();
}

void vbuSplitter2::setSplitterTop(int32_t value)
{
    m_splitterTop = value;
    Arrange_Panes();
}

void vbuSplitter2::setSplitterleft(int32_t value)
{
    m_splitterLeft = value;
    Arrange_Panes();
}

void vbuSplitter2::setStyle(int32_t value)
{
    m_style = value;
    if (value == StyleSinglePaneLeft || value == StyleSinglePaneRight)
        m_orientation = Vertical;
    else if (value == StyleSinglePaneTop || value == StyleSinglePaneBottom)
        m_orientation = Horizontal;
    // Setting the style pairs the vertical bar with MinVerticalSize and the
    // horizontal one with MinHorizontalSize.
    if (m_splitterLeft < m_minVertical)
        m_splitterLeft = m_minVertical;
    else if (m_width - m_minVertical < m_splitterLeft)
        m_splitterLeft = rounded(m_width - m_minVertical);
    // With a height of 2220 and a minimum of 300, a top of 2100 comes back to 1920 and one of 100
    // goes up to 300.
    if (m_splitterTop < m_minHorizontal)
        m_splitterTop = m_minHorizontal;
    else if (m_height - m_minHorizontal < m_splitterTop)
        m_splitterTop = rounded(m_height - m_minHorizontal);
    Arrange_Panes();
}

void vbuSplitter2::setSplitterOrientation(int32_t value)
{
    const char *refused = nullptr;
    if (value == Horizontal && (m_style == StyleSinglePaneLeft || m_style == StyleSinglePaneRight))
        refused = kSplitterHorizontalRefused;
    else if (value == Vertical && (m_style == StyleSinglePaneTop || m_style == StyleSinglePaneBottom))
        refused = kSplitterVerticalRefused;
    if (refused) {
        platform::messageBox().show(refused, platform::MessageButtons::Ok, platform::MessageIcon::None, "vbuSplitter");
        return;
    }
    m_orientation = static_cast<int16_t>(value);
    Arrange_Panes();
}

void vbuSplitter2::Size(double width, double height)
{
    Move(m_left, m_top, width, height);
}

void vbuSplitter2::Move(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    // A mere change of place ends here, since the panes are positioned relative to the control.
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    raiseResize();
    Arrange_Panes();
}

void vbuSplitter2::raiseResize()
{
    if (Resize)
        Resize();
}

void vbuSplitter2::Paint()
{
    const int n = static_cast<int>(Panes.size());
    if (n != m_paneCount) {
        // Stored before arranging, so that a Resize handler leading back into Paint finds the
        // count equal. A pane swapped for another at the same count goes unnoticed and needs
        // Refresh.
        m_paneCount = n;
        Arrange_Panes();
    }
}

void vbuSplitter2::Arrange_Panes()
{
    SplitterPane *pane0 = nullptr;
    SplitterPane *pane1 = nullptr;
    int index0 = -1;
    double top0 = 0;
    double left0 = 0;
    const double W = m_width;
    const double H = m_height;
    // Single-pane styles pin the bar to an edge, whatever position was set. A height of 2220 and a
    // bar of 60 give 2160 for the bottom style; the top style puts the bar at 0 and the pane at
    // 60.
    switch (m_style) {
    case StyleSinglePaneBottom: m_splitterTop = rounded(H - m_splitterHeight); break;
    case StyleSinglePaneLeft:
        m_splitterLeft = 0;
        left0 = m_splitterWidth;
        break;
    case StyleSinglePaneRight: m_splitterLeft = rounded(W - m_splitterWidth); break;
    case StyleSinglePaneTop:
        m_splitterTop = 0;
        top0 = m_splitterHeight;
        break;
    default: break;
    }
    const int n = static_cast<int>(Panes.size());
    // There is no early exit, so among several panes with the same tag the last one wins. An
    // unreadable tag passes the first test and lands in pane0.
    for (SplitterPane *pane : Panes) {
        if (tagIs(pane, "Pane0"))
            pane0 = pane;
        else if (tagIs(pane, "Pane1"))
            pane1 = pane;
    }
    // Without a tagged pane, container order decides. Of two untagged panes the first becomes
    // pane0, and index0 keeps the next search from picking it again.
    if (!pane0 && n > 0) {
        for (int i = 0; i < n && !pane0; ++i)
            if (tagIsNot(Panes[static_cast<std::size_t>(i)], "Pane1")) {
                pane0 = Panes[static_cast<std::size_t>(i)];
                index0 = i;
            }
    }
    if (!pane1 && n > 1) {
        for (int i = 0; i < n && !pane1; ++i)
            if (i != index0 && tagIsNot(Panes[static_cast<std::size_t>(i)], "Pane0"))
                pane1 = Panes[static_cast<std::size_t>(i)];
    }
    const bool horizontal = m_orientation == Horizontal;
    // Except in the top and left styles, pane0 ends half a bar before the bar. With a height of
    // 2220 and a bar at 1110 that is 60 high, pane0 is 1080 high and pane1 runs from 1170 for
    // 1050.
    if (pane0) {
        if (horizontal)
            pane0->move(left0, top0, W,
                        m_style == StyleSinglePaneTop ? H - m_splitterHeight : m_splitterTop - m_splitterHeight / 2.0);
        else
            pane0->move(left0, top0,
                        m_style == StyleSinglePaneLeft ? W - m_splitterWidth : m_splitterLeft - m_splitterWidth / 2.0,
                        H);
    }
    // In the single-pane styles pane1 is neither moved nor hidden.
    if (pane1 && m_style == StyleTwoPanes) {
        if (horizontal)
            pane1->move(0, m_splitterTop + m_splitterHeight, W, H - m_splitterTop - m_splitterHeight);
        else
            pane1->move(m_splitterLeft + m_splitterWidth, 0, W - m_splitterLeft - m_splitterWidth, H);
    }
    if (horizontal)
        m_bar = {0, m_splitterTop - kHitMargin, W, m_splitterHeight + 2 * kHitMargin};
    else
        m_bar = {m_splitterLeft - kHitMargin, 0, m_splitterWidth + 2 * kHitMargin, H};
    // Raised last, so handlers see the new layout. A handler that calls Refresh or an arranging
    // setter comes back here, so it must not do so unconditionally.
    raiseResize();
}

void vbuSplitter2::Bar_MouseDown(double x, double y)
{
    m_dragX = rounded(x);
    m_dragY = rounded(y);
    m_dragging = true;
    m_ghost = HorizontalBar() ? m_bar.top : m_bar.left;
}

void vbuSplitter2::Bar_MouseMove(double x, double y)
{
    if (!m_dragging)
        return;
    double pos = 0;
    double low = 0;
    double high = 0;
    const bool horizontal = HorizontalBar();
    switch (m_style) {
    case StyleTwoPanes:
        // The hit area stands still until the drop, so y - m_dragY is the whole distance since the
        // press. With an area top of 1090, a press at 30 and a move to 130 give 1190; a height of
        // 2220 and a minimum of 300 allow 300 to 1920.
        if (horizontal) {
            pos = m_bar.top + y - m_dragY;
            low = m_minVertical;
            high = m_height - m_minVertical;
        } else {
            pos = m_bar.left + x - m_dragX;
            low = m_minHorizontal;
            high = m_width - m_minHorizontal;
        }
        break;
    case StyleSinglePaneTop:
        // Here the control's top edge moves, so positions are the parent's and low stays 0, the
        // parent's edge. With a top of 1000, a height of 2000 and a minimum of 300, the limit of
        // 2700 leaves a height of 300.
        pos = m_top + m_bar.top + y - m_dragY;
        high = m_top + m_height - m_minVertical;
        break;
    case StyleSinglePaneBottom:
        pos = m_top + m_bar.top + y - m_dragY;
        low = m_top + m_minVertical;
        // The host has to fill ParentHeight before the drag; at its initial 0 this limit would be
        // -480.
        high = ParentHeight - 480;
        break;
    case StyleSinglePaneLeft:
        pos = m_left + m_bar.left + x - m_dragX;
        high = m_left + m_width - m_minHorizontal;
        break;
    case StyleSinglePaneRight:
        pos = m_left + m_bar.left + x - m_dragX;
        low = m_left + m_minHorizontal;
        high = ParentWidth - 240;
        break;
    default: return;
    }
    pos = platform::roundHalfEven(pos);
    if (pos < low)
        m_ghost = low;
    else if (pos > high)
        m_ghost = high;
    else
        m_ghost = pos;
}

void vbuSplitter2::Bar_MouseUp()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const bool horizontal = HorizontalBar();
    switch (m_style) {
    case StyleTwoPanes:
        if (horizontal) {
            m_splitterTop = rounded(m_ghost);
            if (m_splitterTop < m_minVertical)
                m_splitterTop = m_minVertical;
            if (m_height - m_splitterTop < m_minVertical)
                m_splitterTop = rounded(m_height - m_minVertical);
        } else {
            m_splitterLeft = rounded(m_ghost);
            if (m_splitterLeft < m_minHorizontal)
                m_splitterLeft = m_minHorizontal;
            if (m_width - m_splitterLeft < m_minHorizontal)
                m_splitterLeft = rounded(m_width - m_minHorizontal);
        }
        Arrange_Panes();
        break;
    case StyleSinglePaneBottom:
        // Converts from the parent's coordinates to the control's. A ghost at 2500 with a top of
        // 1000 gives a bar at 1500 and, for a bar of 60, a height of 1560.
        m_splitterTop = rounded(m_ghost - m_top);
        Size(m_width, m_splitterHeight + m_splitterTop);
        // Size arranges only when the size changes, so this call covers a drop that leaves it
        // equal.
        Arrange_Panes();
        break;
    case StyleSinglePaneRight:
        m_splitterLeft = rounded(m_ghost - m_left);
        Size(m_splitterWidth + m_splitterLeft, m_height);
        Arrange_Panes();
        break;
    case StyleSinglePaneTop: {
        m_splitterTop = rounded(m_ghost - m_top);
        const double oldTop = m_top;
        // The top moves by as much as the height shrinks, which keeps the lower edge: top 1000 and
        // height 2000 with a ghost at 1300 become 1300 and 1700, still ending at 3000.
        Move(m_left, m_ghost, m_width, m_height - (m_ghost - oldTop));
        Arrange_Panes();
        break;
    }
    case StyleSinglePaneLeft: {
        m_splitterLeft = rounded(m_ghost - m_left);
        const double oldLeft = m_left;
        Move(m_ghost, m_top, m_width - (m_ghost - oldLeft), m_height);
        Arrange_Panes();
        break;
    }
    default: break;
    }
}

void vbuSplitter2::WriteProperties(PropertyBag &bag) const
{
    // A value equal to its default is skipped, but an entry already under that key is not erased,
    // so the bag should come in empty. nullopt means the value is written in any case.
    const auto put = [&bag](const char *key, int32_t value, std::optional<int32_t> writeDefault) {
        if (!writeDefault || value != *writeDefault)
            bag[key] = value;
    };
    put("BackColor", m_backColor, kButtonFace);
    put("Enabled", m_enabled ? -1 : 0, -1);
    put("BorderStyle", m_borderStyle, 0);
    put("Style", m_style, std::nullopt);
    put("MinHorizontalSize", m_minHorizontal, 300);
    put("MinVerticalSize", m_minVertical, 300);
    put("SplitterHeight", m_splitterHeight, 60);
    put("SplitterWidth", m_splitterWidth, 60);
    put("SplitterTop", m_splitterTop, 0);
    put("SplitterLeft", m_splitterLeft, 0);
    put("SplitterOrientation", m_orientation, 0);
}

void vbuSplitter2::ReadProperties(const PropertyBag &bag)
{
    const auto get = [&bag](const char *key, int32_t readDefault) {
        const auto it = bag.find(key);
        return it == bag.end() ? readDefault : it->second;
    };
    // The fields are filled without the limits, refusals and layout of the setters, so the panes
    // keep their places until the next Arrange_Panes.
    m_backColor = get("BackColor", kButtonFace);
    m_enabled = get("Enabled", -1) != 0;
    m_borderStyle = static_cast<int16_t>(get("BorderStyle", 0));
    m_style = get("Style", 0);
    m_minHorizontal = get("MinHorizontalSize", 300);
    m_minVertical = get("MinVerticalSize", 300);
    m_splitterHeight = get("SplitterHeight", 60);
    m_splitterWidth = get("SplitterWidth", 60);
    m_splitterTop = get("SplitterTop", m_defaultTop);
    m_splitterLeft = get("SplitterLeft", m_defaultLeft);
    m_orientation = static_cast<int16_t>(get("SplitterOrientation", 0));
}
