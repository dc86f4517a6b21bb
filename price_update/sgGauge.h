#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The progress gauge: a bar over a percentage or caption text. This is the
// control's state and drawing arithmetic; a toolkit widget paints it.
namespace orva {

class sgGauge {
public:
    struct StdFont {
        std::string Name = "MS Sans Serif";
        double Size = 8.25;
        bool operator==(const StdFont &) const = default;
    };

    // Colours as stored: blue, green, red bytes from the high byte down, or
    // 800000nn for system colour nn.
    static constexpr std::uint32_t kDefaultFill = 0xFF0000;
    static constexpr std::uint32_t kButtonFace = 0x8000000F;

    // The window's property store: key to value, as text.
    using PropertyBag = std::map<std::string, std::string>;

    // What one draw puts on the drawing surface, in its pixels.
    struct Drawing {
        std::string text;
        int textX = 0;
        int textY = 0;
        bool bar = false;
        float barRight = 0; // the bar runs from (-1, -1) to (barRight, height)
    };

    sgGauge();

    const StdFont &Font() const { return m_font; }
    void Font(const StdFont &font);
    std::int32_t BorderStyle() const { return m_borderStyle; }
    void BorderStyle(std::int32_t value);
    void Refresh() {}
    std::int16_t Percent() const { return m_percent; }
    void Percent(std::int16_t value);
    std::int32_t Alignment() const { return m_alignment; }
    void Alignment(std::int32_t value);
    const std::string &Caption() const { return m_caption; }
    void Caption(const std::string &value);
    std::uint32_t FillColor() const { return m_fillColor; }
    void FillColor(std::uint32_t value);
    std::uint32_t BackColor() const { return m_backColor; }
    void BackColor(std::uint32_t value);
    bool FillShowPct() const { return m_fillShowPct; }
    void FillShowPct(bool value);
    std::uint32_t ForeColor() const { return m_foreColor; }
    void ForeColor(std::uint32_t value);

    // A new instance without stored settings (ambient: the container's font).
    void InitProperties(const StdFont &ambient);
    void ReadProperties(const PropertyBag &bag, const StdFont &ambient);
    void WriteProperties(PropertyBag &bag, const StdFont &ambient) const;

    // The text shown: the percentage ("37 %", nothing for 0) or the caption.
    std::string Text() const;
    // The draw of the current settings on a surface of width x height pixels
    // whose font gives the text textWidth x textHeight pixels.
    Drawing Draw(int width, int height, int textWidth, int textHeight) const;

    // Called whenever the gauge must be drawn again; the widget repaints.
    std::function<void()> Redraw;
    // The settings the property store is told about.
    bool PropertyChanged(const std::string &key) const { return m_changed.count(key) != 0; }

private:
    void changed(const char *key, bool redraw);

    StdFont m_font;
    std::int32_t m_borderStyle = 1;
    std::int16_t m_percent = 0;
    std::int32_t m_alignment = 2;
    std::string m_caption;
    std::uint32_t m_fillColor = 0;
    std::uint32_t m_backColor = kButtonFace;
    bool m_fillShowPct = false;
    std::uint32_t m_foreColor = 0;
    std::map<std::string, bool> m_changed;
};

} // namespace orva
