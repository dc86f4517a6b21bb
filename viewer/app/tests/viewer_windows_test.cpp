// The windows of each edition wired together, on the real widgets: the page
// window's search button opens the one search window of the edition, or
// hands back to it when the page came from one of its results.
#include "viewer_windows.h"
#include "shown_window.h"

#include "FrmPageWindow.h"
#include "ImagingPageWindow.h"
#include "frmSearchWindow.h"

#include "fake_ui.h"
#include "page_stage.h"
#include "wait_until.h"
#include "webengine_browser.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Edition {
    const char *name;
    orva::ViewerWindows (*windows)();
    frmPage &(*form)();
};

void PrintTo(const Edition &edition, std::ostream *out)
{
    *out << edition.name;
}

using testsupport::shownWindow;

// The search window shown, its page loaded (a click while it loads waits on
// the load).
orva::FrmSearchWindow *searchReady()
{
    auto *search = shownWindow<orva::FrmSearchWindow>();
    return search && search->browser().readyState() == 4 && !search->browser().busy() ? search : nullptr;
}

// A user's click on a toolbar button, through the window system.
void clickButton(QWidget &window, const char *key)
{
    auto *button = window.findChild<QAction *>(QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    auto *toolbar = window.findChild<QToolBar *>();
    QWidget *widget = toolbar->widgetForAction(button);
    ASSERT_NE(widget, nullptr) << key;
    QWindow *handle = window.windowHandle();
    const QPoint at = widget->mapTo(&window, widget->rect().center());
    for (const auto &[type, button, held] :
         {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent event(type, QPointF(at), QPointF(handle->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    }
}

// Steps run in turn, each once its condition holds, while the windows' modal
// loops run; past the limit the rest is given up and the windows closed.
class Script {
public:
    void then(std::function<bool()> when, std::function<void()> act) { m_steps.push_back({std::move(when), std::move(act)}); }
    // Starts polling; true once every step ran.
    void start()
    {
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        poll();
    }
    // Whether every step ran, the steps whose condition holds now included.
    bool done()
    {
        while (!m_gaveUp && m_next < m_steps.size() && m_steps[m_next].first())
            m_steps[m_next++].second();
        return !m_gaveUp && m_next == m_steps.size();
    }
    std::string waitingFor() const { return "step " + std::to_string(m_next + 1); }

private:
    void poll()
    {
        if (m_gaveUp || m_next == m_steps.size())
            return;
        // The next poll is armed first: the step may run a modal loop.
        QTimer::singleShot(20, &m_context, [this] { poll(); });
        if (std::chrono::steady_clock::now() > m_deadline) {
            m_gaveUp = true;
            for (QWidget *widget : QApplication::topLevelWidgets())
                widget->close();
            return;
        }
        if (m_steps[m_next].first()) {
            auto act = m_steps[m_next++].second;
            act();
        }
    }
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> m_steps;
    std::size_t m_next = 0;
    bool m_gaveUp = false;
    // The polls still armed go with the script.
    QObject m_context;
    std::chrono::steady_clock::time_point m_deadline;
};

class ViewerWindowsTest : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override
    {
        if (!stageSampleDisc(std::string("ViewerWindows.") + GetParam().name +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            FAIL() << testsupport::stageMissing();
        samplePosition();
        windows = GetParam().windows();
        main = std::make_unique<QWidget>();
        main->resize(800, 600);
        main->show();
        ASSERT_TRUE(testsupport::waitUntil([this] { return main->windowHandle()->isExposed(); }));
    }

    void TearDown() override
    {
        GetParam().form().Unload();
        main.reset();
        platform::setProgramDir({});
        orva::resetDeclare();
    }

    frmPage &page() { return GetParam().form(); }

    testsupport::ScopedFakeUi ui;
    orva::ViewerWindows windows;
    // Stands for the main window, which owns the search window.
    std::unique_ptr<QWidget> main;
};

TEST_P(ViewerWindowsTest, PageSearchButtonOpensTheSearchWindowOverThePage)
{
    orva::FrmSearchWindow *opened = nullptr;
    Script script;
    script.then([] { return shownWindow<orva::FrmPageWindow>(); },
                [] { clickButton(*shownWindow<orva::FrmPageWindow>(), "btSearch"); });
    script.then([] { return searchReady(); }, [&] {
        opened = shownWindow<orva::FrmSearchWindow>();
        EXPECT_TRUE(shownWindow<orva::FrmPageWindow>());
        EXPECT_EQ(QApplication::activeModalWidget(), opened);
        clickButton(*opened, "btQuit");
    });
    script.then([] { return !shownWindow<orva::FrmSearchWindow>(); }, [] {
        auto *window = shownWindow<orva::FrmPageWindow>();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->toolbar().enabled("btRetour"));
        clickButton(*window, "btRetour");
    });
    script.then([] { return !shownWindow<orva::FrmPageWindow>(); }, [] {});
    script.start();
    windows.page()->Show();
    EXPECT_TRUE(script.done()) << script.waitingFor();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(sub_Declare.PageClosed);
    EXPECT_FALSE(page().Loaded());

    // The main window's search is the same window, and it takes the mouse.
    Script again;
    again.then([] { return searchReady(); }, [&] {
        EXPECT_EQ(shownWindow<orva::FrmSearchWindow>(), opened);
        clickButton(*opened, "btQuit");
    });
    again.then([] { return !shownWindow<orva::FrmSearchWindow>(); }, [] {});
    again.start();
    windows.search(main.get())->Show();
    EXPECT_TRUE(again.done()) << again.waitingFor();
}

TEST_P(ViewerWindowsTest, PageOfASearchResultHandsBackToTheSearchWindow)
{
    Script script;
    script.then([] { return shownWindow<orva::FrmSearchWindow>(); }, [this] {
        // What a result link does: the page is shown, then its window.
        page().Show_Page();
        page().Show();
    });
    script.then([] { return shownWindow<orva::FrmPageWindow>(); },
                [] { clickButton(*shownWindow<orva::FrmPageWindow>(), "btSearch"); });
    script.then([] { return !shownWindow<orva::FrmPageWindow>() && searchReady(); }, [this] {
        auto *search = shownWindow<orva::FrmSearchWindow>();
        ASSERT_TRUE(search);
        EXPECT_TRUE(page().Loaded());
        EXPECT_FALSE(sub_Declare.PageClosed);
        EXPECT_EQ(QApplication::activeModalWidget(), search);
        clickButton(*search, "btQuit");
    });
    script.then([] { return !shownWindow<orva::FrmSearchWindow>(); }, [] {});
    script.start();
    windows.search(main.get())->Show();
    EXPECT_TRUE(script.done()) << script.waitingFor();
}

INSTANTIATE_TEST_SUITE_P(Editions, ViewerWindowsTest,
                         ::testing::Values(Edition{"XP", &orva::Xp_Windows, &orva::Page_Window_Form},
                                           Edition{"VoVU", &orva::VoVU_Windows, &orva::Imaging_Page_Window_Form}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
