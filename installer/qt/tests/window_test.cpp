#include "Form1Window.h"
#include "files.h"
#include "LinuxProbe.h"
#include "Messages.h"
#include "fake_ui.h"
#include "qt_text.h"
#include "test_paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LinuxProbe, AnswersForThisSystem)
{
    const auto dir = testsupport::freshDir("linuxprobe");
    LinuxProbe probe(dir);
    const std::optional<OsVersionRecord> os = probe.osVersion();
    ASSERT_TRUE(os);
    EXPECT_EQ(os->dwPlatformId, 2u);
    EXPECT_GT(os->dwMajorVersion, 0u);
    EXPECT_FALSE(probe.fileVersion(ComponentFile::HtmlViewer).empty());
    EXPECT_EQ(probe.fileVersion(ComponentFile::DataAccess360).rfind("3.60 (SQLite 3.", 0), 0u);
    EXPECT_EQ(probe.fileVersion(ComponentFile::Viewer), "");

    testsupport::writeFile(dir / "Quarvel", "x");
    EXPECT_EQ(probe.fileVersion(ComponentFile::Viewer), "N/A");
    testsupport::writeFile(dir / "ORVA.INI", "[System]\r\nVersion=3.0,3.0.3\r\n");
    EXPECT_EQ(probe.fileVersion(ComponentFile::Viewer), "3.0.3");
}

TEST(Form1Window, ProbesThisMachineAndOffersTheInstall)
{
    const auto dir = testsupport::freshDir("window");
    testsupport::ScopedFakeUi ui;
    installer::Form1Window window(platform::textFromPath(dir / "disc/GO"), platform::textFromPath(dir / "install"));
    window.form().Form_Load();
    window.form().tmrLaunch_Timer();
    const QString text = window.findChild<QPlainTextEdit *>()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("CPU: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ORVA v???"))) << text.toStdString();
    bool installEnabled = false;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == platform::toQString(Messages::TxtLaunch))
            installEnabled = button->isEnabled();
    EXPECT_TRUE(installEnabled);
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
