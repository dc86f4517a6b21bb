/*
 * Holds the settings of a bar gauge and works out what one draw of it shows. Each setter stores
 * its value and goes through changed(), which marks the setting's key and, except for BorderStyle
 * and FillShowPct, calls the Redraw hook. Draw() turns the stored state and the measured text size
 * into positions and a bar width without changing anything. ReadProperties and WriteProperties
 * move the settings from and to a text store, where a missing key stands for the default.
 */
#include "sgGauge.h"

#include "vbnum.h"

#include <cstdlib>

namespace orva {

namespace {

std::uint32_t colourValue(const sgGauge::PropertyBag &bag, const char *key, std::uint32_t fallback)
{
    // Read as unsigned because system colours have the top bit set: 0x8000000F is stored as
    // 2147483663, too large for a signed 32-bit value. The fallback serves only a missing key;
    // text without digits gives 0.
    const auto it = bag.find(key);
    return it == bag.end() ? fallback : static_cast<std::uint32_t>(std::strtoul(it->second.c_str(), nullptr, 10));
}

std::int64_t intValue(const sgGauge::PropertyBag &bag, const char *key, std::int64_t fallback)
{
    const auto it = bag.find(key);
    return it == bag.end() ? fallback : std::strtoll(it->second.c_str(), nullptr, 10);
}

std::string fontText(const sgGauge::StdFont &font)
{
    return font.Name + "," + platform::cStr(font.Size);
}

sgGauge::StdFont fontValue(const sgGauge::PropertyBag &bag, const sgGauge::StdFont &fallback)
{
    const auto it = bag.find("Font");
    if (it == bag.end())
        return fallback;
    // The last comma parts the name from the size, so a name may contain commas: "A,B,10" gives
    // the name "A,B" and the size 10. Text without a comma is a name alone and takes the
    // fallback's size.
    const auto comma = it->second.rfind(',');
    if (comma == std::string::npos)
        return {it->second, fallback.Size};
    return {it->second.substr(0, comma), platform::val(it->second.substr(comma + 1))};
}

} // namespace

sgGauge::sgGauge()
{
    // Creation: the empty gauge is drawn once, in black text, before any
    // setting is applied.
    Percent(0);
}

void sgGauge::changed(const char *key, bool redraw)
{
    // The mark is set whether or not a hook is installed. An empty hook is skipped, as happens for
    // the constructor's own Percent(0).
    m_changed[key] = true;
    if (redraw && Redraw)
        Redraw();
}

void sgGauge::Font(const StdFont &font)
{
    m_font = font;
    changed("Font", true);
}

void sgGauge::BorderStyle(std::int32_t value)
{
    m_borderStyle = value;
    changed("BorderStyle", false);
}

void sgGauge::Percent(std::int16_t value)
{
    m_percent = value;
    changed("Percent", true);
}

void sgGauge::Alignment(std::int32_t value)
{
    m_alignment = value;
    changed("Alignment", true);
}

void sgGauge::Caption(const std::string &value)
{
    m_caption = value;
    // Text() returns the caption only while this flag is off. Clearing it before the redraw below
    // lets that draw show the new caption already.
    FillShowPct(false);
    changed("Caption", true);
}

void sgGauge::FillColor(std::uint32_t value)
{
    m_fillColor = value;
    changed("FillColor", true);
}

void sgGauge::BackColor(std::uint32_t value)
{
    m_backColor = value;
    changed("BackColor", true);
}

void sgGauge::FillShowPct(bool value)
{
    m_fillShowPct = value;
    changed("FillShowPct", false);
}

void sgGauge::ForeColor(std::uint32_t value)
{
    m_foreColor = value;
    changed("ForeColor", true);
}

void sgGauge::InitProperties(const StdFont &ambient)
{
    m_font = ambient;
    m_borderStyle = 1;
    m_percent = 0;
    m_alignment = 2;
    m_caption.clear();
    m_fillColor = kDefaultFill;
    m_fillShowPct = true;
    m_foreColor = 0;
}

void sgGauge::ReadProperties(const PropertyBag &bag, const StdFont &ambient)
{
    m_font = fontValue(bag, ambient);
    m_borderStyle = static_cast<std::int32_t>(intValue(bag, "BorderStyle", 1));
    m_percent = static_cast<std::int16_t>(intValue(bag, "Percent", 0));
    m_alignment = static_cast<std::int32_t>(intValue(bag, "Alignment", 2));
    const auto caption = bag.find("Caption");
    m_caption = caption == bag.end() ? std::string() : caption->second;
    if (Redraw)
        Redraw();
    m_fillColor = colourValue(bag, "FillColor", kDefaultFill);
    BackColor(colourValue(bag, "BackColor", kButtonFace));
    m_fillShowPct = intValue(bag, "FillShowPct", 1) != 0;
    m_foreColor = colourValue(bag, "ForeColor", 0);
}

void sgGauge::WriteProperties(PropertyBag &bag, const StdFont &ambient) const
{
    // Defaults are left out of the bag, so each default tested below must equal the fallback
    // ReadProperties uses for the same key. Otherwise a setting would come back with another
    // value.
    auto put = [&bag](const char *key, const std::string &value, bool isDefault) {
        if (!isDefault)
            bag[key] = value;
    };
    put("Font", fontText(m_font), m_font == ambient);
    put("BorderStyle", std::to_string(m_borderStyle), m_borderStyle == 1);
    put("Percent", std::to_string(m_percent), m_percent == 0);
    put("Alignment", std::to_string(m_alignment), m_alignment == 2);
    put("Caption", m_caption, m_caption.empty());
    put("FillColor", std::to_string(m_fillColor), m_fillColor == kDefaultFill);
    put("BackColor", std::to_string(m_backColor), m_backColor == kButtonFace);
    put("FillShowPct", m_fillShowPct ? "1" : "0", m_fillShowPct);
    put("ForeColor", std::to_string(m_foreColor), m_foreColor == 0);
}

std::string sgGauge::Text() const
{
    if (!m_fillShowPct)
        return m_caption;
    return m_percent == 0 ? std::string() : std::to_string(m_percent) + " %";
}

sgGauge::Drawing sgGauge::Draw(int width, int height, int textWidth, int textHeight) const
{
    Drawing d;
    d.text = Text();
    d.textY = (height - textHeight) / 2;
    switch (m_alignment) {
    case 1: d.textX = width - textWidth; break;
    case 2: d.textX = (width - textWidth) / 2; break;
    default: d.textX = 0; break;
    }
    // At 37 percent on a surface 200 pixels wide the bar ends at 37 * 2 = 74. The percentage is
    // not clamped here. At 0 there is no bar at all, and Text() gives no percentage either.
    if (m_percent != 0) {
        d.bar = true;
        d.barRight = static_cast<float>(m_percent) * (static_cast<float>(width) / 100.0f);
    }
    return d;
}

} // namespace orva
