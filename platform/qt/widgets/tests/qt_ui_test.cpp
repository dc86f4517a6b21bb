/*
 * Drives real Qt widgets through the platform wrappers: message box, window caption, window and
 * screen cursors, and the cp1252 text conversion. Showing a message box blocks in its own event
 * loop, so each box test first arms whenBoxShown and only then calls show(). The callback runs
 * inside that loop, copies what it needs into locals of the test and clicks a button, which lets
 * show() return. The checks on those locals follow afterwards, when the box itself may be gone.
 * Widgets and timers need a QApplication to exist before a test runs.
 */
#include "qt_text.h"
#include "qt_ui.h"
#include "named_rows.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// Runs act on the message box once it is shown (polling, as exec() blocks).
void whenBoxShown(std::function<void(QMessageBox &)> act)
{
    // Has no parent: the timer outlives this function and disposes of itself once it has found a
    // box.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // Both captures are copies because this function returns before the first tick. The callers'
    // own lambdas may hold references, as their locals live until show() has returned.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                // Stopped before act runs, so that no later tick can call act a second time.
                // Deletion is deferred because this code still runs inside the timer's own signal.
                poll->stop();
                poll->deleteLater();
                act(*box);
                return;
            }
        }
    });
    poll->start();
}

// One case: the set of buttons offered, the one pressed and the answer show() must return. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct ButtonRow {
    const char *name;
    MessageButtons buttons;
    QMessageBox::StandardButton press;
    MessageAnswer answer;
};

using testsupport::PrintTo;

class QtMessageBoxAnswer : public testing::TestWithParam<ButtonRow> {};

TEST_P(QtMessageBoxAnswer, PressedButtonGivesItsAnswer)
{
    const ButtonRow row = GetParam();
    whenBoxShown([&row](QMessageBox &box) {
        QAbstractButton *button = box.button(row.press);
        ASSERT_NE(button, nullptr);
        button->click();
    });
    platform::QtMessageBox box;
    EXPECT_EQ(box.show("text", row.buttons, MessageIcon::None, "title"), row.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QtMessageBoxAnswer,
    testing::Values(ButtonRow{"Ok", MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
                    ButtonRow{"OkCancelCancel", MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
                    ButtonRow{"YesNoNo", MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
                    ButtonRow{"YesNoCancelYes", MessageButtons::YesNoCancel, QMessageBox::Yes, MessageAnswer::Yes},
                    ButtonRow{"RetryCancelRetry", MessageButtons::RetryCancel, QMessageBox::Retry,
                              MessageAnswer::Retry},
                    ButtonRow{"AbortRetryIgnoreIgnore", MessageButtons::AbortRetryIgnore, QMessageBox::Ignore,
                              MessageAnswer::Ignore}),
    [](const testing::TestParamInfo<ButtonRow> &info) { return std::string(info.param.name); });

TEST(QtMessageBox, ShowsButtonsOfTheSetFirstOneDefault)
{
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    whenBoxShown([&](QMessageBox &box) {
        shown = box.standardButtons();
        // Kept as an enum value, not as a button pointer, since it is compared after the box has
        // closed.
        byDefault = box.standardButton(box.defaultButton());
        box.button(QMessageBox::Retry)->click();
    });
    platform::QtMessageBox box;
    box.show("text", MessageButtons::AbortRetryIgnore, MessageIcon::None, "title");
    EXPECT_EQ(shown, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    EXPECT_EQ(byDefault, QMessageBox::Abort);
}

TEST(QtMessageBox, LinesSeparatedByCrOrCrLfBreak)
{
    QString text;
    whenBoxShown([&](QMessageBox &box) {
        text = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    platform::QtMessageBox box;
    // Holds a lone CR, a CR LF pair and a lone LF. The pair must give one line break, not two, so
    // four lines come out with no blank one among them.
    box.show("ERREUR : \rone\r\ntwo\nthree", MessageButtons::Ok, MessageIcon::None, "title");
    EXPECT_EQ(text, QStringLiteral("ERREUR : \none\ntwo\nthree"));
}

TEST(QtMessageBox, TitleAndTextCrossFromCp1252)
{
    QString title, text;
    whenBoxShown([&](QMessageBox &box) {
        title = box.windowTitle();
        text = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    platform::QtMessageBox box;
    // The literal is split after \xe8 because the letters c and e are hex digits and would be read
    // as part of the escape.
    box.show("Pi\xe8" "ce \x80", MessageButtons::Ok, MessageIcon::None, "Mise \xe0 jour");
    EXPECT_EQ(title, QString::fromUtf8("Mise \u00e0 jour"));
    EXPECT_EQ(text, QString::fromUtf8("Pi\u00e8ce \u20ac"));
}

// One kind of icon and the Qt icon it must give; Exclamation is the one whose Qt name differs,
// Warning.
struct IconRow {
    const char *name;
    MessageIcon icon;
    QMessageBox::Icon shown;
};

class QtMessageBoxIcon : public testing::TestWithParam<IconRow> {};

TEST_P(QtMessageBoxIcon, IconOfTheKind)
{
    const IconRow row = GetParam();
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    whenBoxShown([&](QMessageBox &box) {
        shown = box.icon();
        box.button(QMessageBox::Ok)->click();
    });
    platform::QtMessageBox box;
    box.show("text", MessageButtons::Ok, row.icon, "title");
    EXPECT_EQ(shown, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, QtMessageBoxIcon,
                         testing::Values(IconRow{"None", MessageIcon::None, QMessageBox::NoIcon},
                                         IconRow{"Critical", MessageIcon::Critical, QMessageBox::Critical},
                                         IconRow{"Question", MessageIcon::Question, QMessageBox::Question},
                                         IconRow{"Exclamation", MessageIcon::Exclamation, QMessageBox::Warning},
                                         IconRow{"Information", MessageIcon::Information,
                                                 QMessageBox::Information}),
                         [](const testing::TestParamInfo<IconRow> &info) { return std::string(info.param.name); });

TEST(QtText, Cp1252RoundTrip)
{
    // Bytes 0x80 and 0x9C lie where cp1252 differs from Latin-1: they must become U+20AC and
    // U+0153, not the control codes of the same number.
    const std::string text = "R\xe9" "f. \x80 \x9c";
    EXPECT_EQ(platform::toQString(text), QString::fromUtf8("R\u00e9f. \u20ac \u0153"));
    EXPECT_EQ(platform::fromQString(platform::toQString(text)), text);
}

TEST(QtWindowCaption, SetsAndReadsTheTitle)
{
    QWidget window;
    platform::QtWindowCaption caption(window);
    caption.setCaption("Mise \xe0 jour");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Mise \u00e0 jour"));
    // The caption is read back in cp1252, while the widget itself holds Unicode.
    EXPECT_EQ(caption.caption(), "Mise \xe0 jour");
}

TEST(QtWindowCursor, WaitThenNormal)
{
    QWidget window;
    platform::QtWindowCursor cursor(window);
    EXPECT_EQ(cursor.shape(), platform::CursorShape::Normal);
    cursor.setShape(platform::CursorShape::Wait);
    EXPECT_EQ(cursor.shape(), platform::CursorShape::Wait);
    // The attribute tells a cursor set on this window from one it merely inherits.
    EXPECT_TRUE(window.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    cursor.setShape(platform::CursorShape::Normal);
    EXPECT_EQ(cursor.shape(), platform::CursorShape::Normal);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST(QtScreenCursor, OverridesOnceAndRestores)
{
    platform::QtScreenCursor cursor;
    cursor.setShape(platform::CursorShape::Wait);
    // Qt stacks override cursors and each needs its own restore. Asking for Wait twice must push
    // only one, or the single return to Normal below would leave an override in place.
    cursor.setShape(platform::CursorShape::Wait);
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    cursor.setShape(platform::CursorShape::Normal);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(cursor.shape(), platform::CursorShape::Normal);
}

} // namespace
