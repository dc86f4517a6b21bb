// The viewer's end on a catalogue held by another viewer, on the real window,
// message boxes and display: each box waits for its button, and the program
// ends only after the last one.
#include "fake_end.h"
#include "shown_window.h"
#include "folders.h"
#include "qt_ui.h"
#include "sub_Declare.h"
#include "test_paths.h"
#include "viewer_windows.h"
#include "wait_until.h"
#include "walk_stage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lock another viewer holds on a catalogue database it has open.
class HeldByAnotherViewer {
public:
    explicit HeldByAnotherViewer(const fs::path &file) : m_fd(::open(file.c_str(), O_RDONLY))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldByAnotherViewer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

struct Shown {
    QString text;
    qint64 at = -1; // ms from the start of the walk; -1: no box then
};

TEST(FatalMessage, EachBoxWaitsForOkAndTheViewerEndsAfterTheLast)
{
    const fs::path program = walkProgramDir();
    if (program.empty())
        FAIL() << testsupport::stageMissing();
    platform::setProgramDir(program);
    platform::QtMessageBox messageBox;
    platform::setMessageBox(&messageBox);
    std::unique_ptr<orva::FrmMainWindow> window;
    startViewer(window, orva::Xp_Windows());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::waitUntil([] { return sub_Declare.NavContext == "CATALOGS"; }));
    const HeldByAnotherViewer other(program.parent_path() / "disc/DATA/ORVA_ALL.MDB");
    ASSERT_TRUE(other.held());

    // The warning of the data check, then the fatal message: each answered
    // OK after a second.
    QElapsedTimer clock;
    std::vector<Shown> boxes;
    std::vector<qint64> ends;
    const std::function<void()> pressOkLater = [&] {
        QTimer::singleShot(1000, [&] {
            QMessageBox *box = testsupport::shownWindow<QMessageBox>();
            boxes.push_back({box ? box->text() : QString(), box ? clock.elapsed() : -1});
            if (!box)
                return;
            if (boxes.size() < 2)
                pressOkLater();
            box->button(QMessageBox::Ok)->click();
        });
    };
    testsupport::EndRecorder end;
    EXPECT_TRUE(testsupport::loopOutlives([&] {
        clock.start();
        pressOkLater();
        try {
            window->form().Verif_ORVA();
        } catch (const testsupport::ProcessEnded &) {
            ends.push_back(clock.elapsed());
        }
    }));
    platform::setMessageBox(nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GE(boxes[0].at, 1000);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("already in use"))) << boxes[0].text.toStdString();
    EXPECT_GE(boxes[1].at, 2000) << "the fatal message was gone before its OK";
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("ERREUR : \n"))) << boxes[1].text.toStdString();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GE(ends[0], boxes[1].at);
    EXPECT_EQ(end.codes.size(), 1u);
}

} // namespace
