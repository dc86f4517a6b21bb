#include "failures.h"

#include <QLoggingCategory>
#include <QString>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Logged {
    std::string category;
    std::string message;
};

std::vector<Logged> logged;

void Capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    logged.push_back({context.category ? context.category : "", message.toStdString()});
}

// Captures what is logged while it lives, under the given logging rules.
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        logged.clear();
        m_previous = qInstallMessageHandler(Capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

private:
    QtMessageHandler m_previous = nullptr;
};

TEST(Swallowed, CategoryIsTheSubsystemOfTheLastSourceFolder)
{
    struct Row {
        const char *file;
        const char *category;
    };
    const Row rows[] = {
        {"/src/viewer/search/frmSearch.cpp", "orva.ignored.search"},
        {"viewer/pagewin/frmPage.cpp", "orva.ignored.pagewin"},
        {"../viewer/pagewin_imaging/ImagingPane.cpp", "orva.ignored.imaging"},
        {"/home/platform/viewer/mainwin/qt/frmMainWindow.cpp", "orva.ignored.mainwin"},
        {"/src/platform/qt/widgets/qt_ui.cpp", "orva.ignored.platform"},
        {"/src/price_update/clsStavrix.cpp", "orva.ignored.price"},
        {"/src/myplatform/a.cpp", "orva.ignored"},
        {"frmMain.cpp", "orva.ignored"},
    };
    for (const Row &row : rows)
        EXPECT_STREQ(platform::Swallowed_Category(row.file), row.category) << row.file;
}

TEST_F(LogCapture, SwallowedFailuresAreSilentByDefault)
{
    platform::Ignore([] { throw std::runtime_error("lost"); });
    platform::Guarded([] { throw std::runtime_error("lost"); });
    EXPECT_TRUE(logged.empty());
}

TEST_F(LogCapture, LoggingRulesShowTheMessageAndItsPlace)
{
    QLoggingCategory::setFilterRules(QStringLiteral("orva.ignored*.debug=true"));
    const int ignoreLine = __LINE__ + 1;
    platform::Ignore([] { throw std::runtime_error("caf\xE9 closed"); });
    const int guardedLine = __LINE__ + 1;
    platform::Guarded([] { throw std::runtime_error("no page"); });
    platform::Ignore([] {});

    ASSERT_EQ(logged.size(), 2u);
    const struct {
        int line;
        const char *message;
    } expected[] = {{ignoreLine, "caf\u00E9 closed"}, {guardedLine, "no page"}};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged[i].category, "orva.ignored.platform");
        const std::string &text = logged[i].message;
        EXPECT_NE(text.find("failures_test.cpp:" + std::to_string(expected[i].line)), std::string::npos) << text;
        EXPECT_NE(text.find(expected[i].message), std::string::npos) << text;
    }
}

} // namespace
