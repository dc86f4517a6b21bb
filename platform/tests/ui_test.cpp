/*
 * Exercises the process-wide message box, sound, cursor and end handler through scoped fakes. Each
 * fake takes effect when constructed and records the calls made to it.
 */
#include "end.h"
#include "ui.h"

#include "fake_end.h"
#include "fake_ui.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBoxFake, AnswersFromQueueThenDefaultButton)
{
    testsupport::ScopedFakeUi ui;
    ui.messageBox.setNextAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(messageBox().show("first", MessageButtons::OkCancel, MessageIcon::Exclamation, "T"),
              MessageAnswer::Cancel);
    // The first call used up the queued answer, so this one gets the default button of YesNo.
    EXPECT_EQ(messageBox().show("second", MessageButtons::YesNo, MessageIcon::Question, "T"), MessageAnswer::Yes);
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(ui.messageBox.shown.size(), 2u);
    EXPECT_EQ(ui.messageBox.shown[0].text, "first");
    EXPECT_EQ(ui.messageBox.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(ui.messageBox.shown[1].buttons, MessageButtons::YesNo);

    sound().beep();
    screenCursor().setShape(CursorShape::Wait);
    EXPECT_EQ(ui.sound.beeps, 1);
    EXPECT_EQ(ui.screenCursor.history, std::vector<CursorShape>{CursorShape::Wait});
}

TEST(MessageBoxFake, RemovedWithItsScope)
{
    // Comparing addresses shows which object is installed, without calling show().
    MessageBox *fallback = &messageBox();
    {
        testsupport::ScopedFakeUi ui;
        EXPECT_NE(&messageBox(), fallback);
    }
    EXPECT_EQ(&messageBox(), fallback);
}

TEST(EndProcess, GoesThroughTheInstalledHandler)
{
    {
        testsupport::EndRecorder recorder;
        EXPECT_THROW(endProcess(3), testsupport::ProcessEnded);
        EXPECT_EQ(recorder.codes, std::vector<int>{3});
    }
    // Built with false, the recorder returns instead of throwing, so both calls run and their
    // codes add up in order.
    testsupport::EndRecorder returning(false);
    endProcess(0);
    endProcess(1);
    EXPECT_EQ(returning.codes, (std::vector<int>{0, 1}));
}

TEST(EndProcessDeathTest, DefaultHandlerExitsWithTheCode)
{
    EXPECT_EXIT(endProcess(7), ::testing::ExitedWithCode(7), "");
}
