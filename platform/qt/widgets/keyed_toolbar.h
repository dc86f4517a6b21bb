#pragma once

#include "controls.h"

#include <QToolBar>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;

namespace platform {

// How a window's keyed toolbar is laid out. Sizes are in pixels.
struct KeyedToolbarLayout {
    // The buttons by number from 1; an empty key is a blank gap of gapWidth.
    std::vector<std::string> keys;
    // Buttons shown pressed or released.
    std::vector<std::string> checkable = {};
    int height = 22;
    int gapWidth = 39;
    // Between the vehicle badge and the toolbar's right edge.
    int badgeMargin = 0;
    // Resource folder of the pictures: <folder>/normal, /disabled and /hot
    // hold <picture key>.svg.
    QString pictures = QStringLiteral(":/toolbar");
};

// A toolbar of picture buttons addressed by key, with the vehicle badge at
// its right edge. A click reports the button's key.
class KeyedToolbar : public QToolBar {
public:
    explicit KeyedToolbar(KeyedToolbarLayout layout, QWidget *parent = nullptr);

    void onClick(std::function<void(const std::string &key)> click) { m_click = std::move(click); }

    int count() const { return static_cast<int>(m_layout.keys.size()); }
    // The key of button index (from 1); empty past the ends.
    std::string keyAt(int index) const;
    // The button of key; nullptr for a key it lacks.
    QAction *button(const std::string &key) const;

    // The button shows the picture of that key in each of its three forms.
    void setPicture(const std::string &key, const std::string &pictureKey);
    // The button becomes a blank gap of width that cannot be clicked.
    void setPlaceholder(const std::string &key, int width);
    void setButtonVisible(const std::string &key, bool visible);
    void setToolTip(int index, const QString &text);

    // The badge picVehi: sized to its picture, badgeMargin from the right
    // edge in room kept for it beside the buttons, never in the overflow.
    QLabel *badge() const { return m_badge; }
    bool badgeVisible() const;
    void setBadgeVisible(bool visible);
    // False, keeping the picture it had, when the file cannot be read.
    bool loadBadge(const std::filesystem::path &file);

    // The icon of a picture key, in its three forms.
    static QIcon picture(const QString &folder, const std::string &pictureKey);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBadge();
    QWidget *gap(int width);
    QAction *addGap(int width);

    KeyedToolbarLayout m_layout;
    std::vector<QAction *> m_byNumber;
    std::map<std::string, QAction *> m_buttons;
    std::map<std::string, QAction *> m_placeholders;
    QLabel *m_badge = nullptr;
    std::function<void(const std::string &)> m_click;
};

// The toolbar as a window's ToolbarControl: texts are cp1252, widths twips.
class KeyedToolbarControl final : public platform::ToolbarControl {
public:
    explicit KeyedToolbarControl(KeyedToolbar &toolbar) : m_toolbar(toolbar) {}
    int count() const override { return m_toolbar.count(); }
    std::string keyAt(int index) const override;
    void setPicture(const std::string &key, const std::string &pictureKey) override;
    void setPlaceholder(const std::string &key, double width) override;
    void setVisible(const std::string &key, bool visible) override;
    bool enabled(const std::string &key) const override;
    void setEnabled(const std::string &key, bool enabled) override;
    bool pressed(const std::string &key) const override;
    void setPressed(const std::string &key, bool pressed) override;
    void setToolTip(int index, const std::string &text) override;
    void setToolbarEnabled(bool enabled) override;
    void refresh() override;

private:
    QAction &button(const std::string &key) const;

    KeyedToolbar &m_toolbar;
};

// The toolbar's badge as a window's picture control: Control is an interface
// of setVisible(bool) and loadPicture(path) returning whether it was read.
template <class Control>
std::unique_ptr<Control> toolbarBadge(KeyedToolbar &toolbar)
{
    class Badge final : public Control {
    public:
        explicit Badge(KeyedToolbar &toolbar) : m_toolbar(toolbar) {}
        void setVisible(bool visible) override { m_toolbar.setBadgeVisible(visible); }
        bool loadPicture(const std::filesystem::path &file) override { return m_toolbar.loadBadge(file); }

    private:
        KeyedToolbar &m_toolbar;
    };
    return std::make_unique<Badge>(toolbar);
}

} // namespace platform
