/*
 * Builds a fixed-height row of icon buttons from a list of keys and pins a picture label to its
 * right edge. The constructor files the actions twice, by position with the gaps included and by
 * key without them, and the later calls look them up there. The label lies outside the toolbar's
 * layout, so placeBadge() reserves its room through the right margin after a resize, a show or
 * hide, or a new picture. KeyedToolbarControl wraps the widget for the window logic: it turns an
 * unknown key or number into an error where the widget quietly does nothing.
 */
#include "keyed_toolbar.h"

#include "failures.h"
#include "qt_text.h"
#include "twips.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>

namespace platform {

namespace {

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

KeyedToolbar::KeyedToolbar(KeyedToolbarLayout layout, QWidget *parent) : QToolBar(parent), m_layout(std::move(layout))
{
    setObjectName(QStringLiteral("tbMenu"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    setFixedHeight(m_layout.height);
    setContentsMargins(0, 0, 0, 0);
    for (const std::string &key : m_layout.keys) {
        if (key.empty()) {
            // A gap takes its place here so that number n stays at n - 1 in both m_byNumber and
            // m_layout.keys. It gets no entry in m_buttons, so looking up the empty key finds
            // nothing.
            m_byNumber.push_back(addGap(m_layout.gapWidth));
            continue;
        }
        QAction *button = addAction(QString());
        button->setObjectName(latin1(key));
        for (const std::string &checkable : m_layout.checkable)
            if (checkable == key)
                button->setCheckable(true);
        // The key is captured by value because the loop's reference ends with the constructor.
        // m_click is read at click time, so onClick() may be called later or again.
        connect(button, &QAction::triggered, this, [this, key] {
            if (m_click)
                m_click(key);
        });
        m_byNumber.push_back(button);
        // A key clicks, shows and enables one button only.
        Q_ASSERT_X(!m_buttons.count(key), "KeyedToolbar", "a key given twice");
        m_buttons[key] = button;
    }
    // The badge is no button of the toolbar: it keeps to the right edge,
    // whatever the width, in room of its own beside the buttons and their
    // overflow arrow.
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("picVehi"));
    // Hidden explicitly, or it would appear together with the toolbar; placeBadge() keeps no room
    // for it until then.
    m_badge->hide();
}

void KeyedToolbar::resizeEvent(QResizeEvent *event)
{
    QToolBar::resizeEvent(event);
    placeBadge();
}

void KeyedToolbar::placeBadge()
{
    // isHidden() tells whether the badge itself was hidden, so room is kept even before the window
    // is on screen. A picture 73 wide with a margin of 8 reserves 81 pixels, and in a toolbar 900
    // wide it starts at 900 - 73 - 8 = 819.
    const int room = m_badge->isHidden() ? 0 : m_badge->width() + m_layout.badgeMargin;
    if (contentsMargins().right() != room)
        setContentsMargins(0, 0, room, 0);
    // A picture taller than the toolbar starts at the top edge instead of above it.
    m_badge->move(width() - m_badge->width() - m_layout.badgeMargin, std::max(0, (height() - m_badge->height()) / 2));
    m_badge->raise();
}

std::string KeyedToolbar::keyAt(int index) const
{
    // A gap within the range also gives an empty key, so callers that must tell the two apart
    // check count() first.
    if (index < 1 || index > count())
        return {};
    return m_layout.keys[static_cast<std::size_t>(index - 1)];
}

QAction *KeyedToolbar::button(const std::string &key) const
{
    // find() rather than operator[], which would add a null button for each unknown key.
    const auto it = m_buttons.find(key);
    return it == m_buttons.end() ? nullptr : it->second;
}

QIcon KeyedToolbar::picture(const QString &folder, const std::string &pictureKey)
{
    QIcon icon;
    const QString name = QLatin1Char('/') + latin1(pictureKey) + QStringLiteral(".svg");
    const std::pair<const char *, QIcon::Mode> forms[] = {
        {"/normal", QIcon::Normal}, {"/disabled", QIcon::Disabled}, {"/hot", QIcon::Active}};
    for (const auto &[form, mode] : forms) {
        const QString file = folder + QLatin1String(form) + name;
        // A form without a file is left out and QIcon derives it from those it has; with no file
        // at all the icon is null.
        if (QFile::exists(file))
            icon.addFile(file, QSize(16, 16), mode);
    }
    return icon;
}

void KeyedToolbar::setPicture(const std::string &key, const std::string &pictureKey)
{
    if (QAction *b = button(key))
        b->setIcon(picture(m_layout.pictures, pictureKey));
}

void KeyedToolbar::setPlaceholder(const std::string &key, int width)
{
    QAction *b = button(key);
    if (!b)
        return;
    // The blank goes in just before the button, and only once: a second call for the key keeps the
    // first blank and its width.
    if (!m_placeholders.count(key))
        m_placeholders[key] = insertWidget(b, gap(width));
    // The button is hidden, not removed, so its key still answers for its enabled and pressed
    // state.
    b->setVisible(false);
}

void KeyedToolbar::setButtonVisible(const std::string &key, bool visible)
{
    if (QAction *b = button(key))
        b->setVisible(visible);
}

void KeyedToolbar::setToolTip(int index, const QString &text)
{
    if (index >= 1 && index <= count())
        m_byNumber[static_cast<std::size_t>(index - 1)]->setToolTip(text);
}

bool KeyedToolbar::badgeVisible() const
{
    return !m_badge->isHidden();
}

void KeyedToolbar::setBadgeVisible(bool visible)
{
    m_badge->setVisible(visible);
    placeBadge();
}

bool KeyedToolbar::loadBadge(const std::filesystem::path &file)
{
    QPixmap picture;
    // Nothing is changed before the load succeeds, which is what keeps the old picture on failure.
    if (!picture.load(platform::qStringFromPath(file)))
        return false;
    m_badge->setPixmap(picture);
    // No layout sizes the label, and placeBadge() reads its width and height, so the size must be
    // set first.
    m_badge->setFixedSize(picture.size());
    placeBadge();
    return true;
}

QWidget *KeyedToolbar::gap(int width)
{
    auto *blank = new QWidget(this);
    blank->setFixedWidth(width);
    return blank;
}

QAction *KeyedToolbar::addGap(int width)
{
    return addWidget(gap(width));
}

QAction &KeyedToolbarControl::button(const std::string &key) const
{
    // The one place where a missing key becomes error 35601; the reference returned is therefore
    // never to a null button.
    QAction *b = m_toolbar.button(key);
    if (!b)
        throw platform::VbError(35601, "Element not found");
    return *b;
}

std::string KeyedToolbarControl::keyAt(int index) const
{
    if (index < 1 || index > count())
        throw platform::VbError(35600, "Index out of bounds");
    return m_toolbar.keyAt(index);
}

void KeyedToolbarControl::setPicture(const std::string &key, const std::string &pictureKey)
{
    // Called only for its check, since the widget would ignore an unknown key.
    button(key);
    m_toolbar.setPicture(key, pictureKey);
}

void KeyedToolbarControl::setPlaceholder(const std::string &key, double width)
{
    button(key);
    m_toolbar.setPlaceholder(key, twipsToPixels(width));
}

void KeyedToolbarControl::setVisible(const std::string &key, bool visible)
{
    button(key).setVisible(visible);
}

bool KeyedToolbarControl::enabled(const std::string &key) const
{
    return button(key).isEnabled();
}

void KeyedToolbarControl::setEnabled(const std::string &key, bool enabled)
{
    button(key).setEnabled(enabled);
}

bool KeyedToolbarControl::pressed(const std::string &key) const
{
    return button(key).isChecked();
}

void KeyedToolbarControl::setPressed(const std::string &key, bool pressed)
{
    QAction &b = button(key);
    // Covers keys left out of the layout's checkable list: an action that is not checkable does
    // not report itself as checked.
    b.setCheckable(true);
    b.setChecked(pressed);
}

void KeyedToolbarControl::setToolTip(int index, const std::string &text)
{
    keyAt(index);
    m_toolbar.setToolTip(index, toQString(text));
}

void KeyedToolbarControl::setToolbarEnabled(bool enabled)
{
    // Acts on the widget as a whole; enabled() still reports each button's own state.
    m_toolbar.setEnabled(enabled);
}

void KeyedToolbarControl::refresh()
{
    m_toolbar.update();
}

} // namespace platform
