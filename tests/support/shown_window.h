#pragma once

#include <QApplication>
#include <QWidget>

namespace testsupport {

// The shown top-level window of that class, or nullptr.
template <class Window> Window *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

} // namespace testsupport
