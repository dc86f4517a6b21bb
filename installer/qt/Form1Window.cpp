/*
 * Builds the installer's main window and its language dialog at fixed positions given in twips,
 * and ties them to the toolkit-free logic in Form1 and Form2. Data goes down through adapters: the
 * raw widgets are made first, each adapter wraps one, and the form receives the set as its
 * controls. Control comes back through Qt signals, which call the form's handlers by name.
 * Run_Installer sets up what the window needs, loads the form, shows it and runs the event loop
 * until the program ends.
 */
#include "Form1Window.h"

#include "Artwork.h"
#include "Form2.h"
#include "Messages.h"
#include "files.h"
#include "folders.h"
#include "qt_language.h"
#include "qt_twips.h"
#include "qt_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <array>

namespace installer {

namespace {

// The parent owns the new widget and deletes it with itself, so callers keep plain pointers. The
// rectangle counts from the parent's corner: a box placed in frame3 has coordinates inside that
// frame.
template <typename W>
W *place(QWidget *parent, const QRect &at)
{
    W *widget = new W(parent);
    widget->setGeometry(at);
    return widget;
}

// Auto-exclusive buttons exclude one another among the children of one parent. Two groups in the
// same frame would therefore act as one.
template <typename B = QPushButton>
B *optionButton(QWidget *parent, const QRect &at, const char *caption)
{
    B *button = place<B>(parent, at);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setText(QString::fromLatin1(caption));
    return button;
}

// An option button of the language dialog: the flag above its caption.
QToolButton *flagButton(QWidget *parent, const QRect &at, const char *caption)
{
    QToolButton *button = optionButton<QToolButton>(parent, at, caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Three quarters of the button's height wide and half of it high, in whole numbers: a height
    // of 57 gives 42 by 28, which leaves room for the caption below.
    const QSize flag(at.height() * 3 / 4, at.height() / 2);
    // The caption doubles as the language code, so a caption other than the five known codes would
    // get a grey flag.
    button->setIcon(Flag(caption, flag));
    button->setIconSize(flag);
    return button;
}

} // namespace

// Everything lives on the stack until exec returns. Locals are destroyed in reverse order, so form
// goes before the adapters it uses and the dialog goes last, which also deletes the buttons.
void Form2Dialog::Show()
{
    QDialog dialog(m_owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QString::fromLatin1(Form2::Caption));
    dialog.setFixedSize(platform::twipsRect(0, 0, 2895, 2805).size());
    // The index ties the three lists together: codes[i] is drawn at at[i], and i is what
    // optLang_MouseUp receives. Reordering one list alone would make a flag choose another
    // language.
    const char *codes[] = {"FR", "GB", "DE", "IT", "ES"};
    const QPoint at[] = {{120, 120}, {1440, 120}, {120, 960}, {1440, 960}, {120, 1800}};
    std::array<QToolButton *, 5> buttons{};
    // Owns the adapters, while controls holds only plain pointers to them for Form2.
    std::array<std::unique_ptr<platform::QtCheckBox>, 5> options;
    std::array<platform::CheckBoxControl *, 5> controls{};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = flagButton(&dialog, platform::twipsRect(at[i].x(), at[i].y(), 1335, 855), codes[i]);
        options[i] = std::make_unique<platform::QtCheckBox>(buttons[i]);
        controls[i] = options[i].get();
    }
    QPushButton *ok = place<QPushButton>(&dialog, platform::twipsRect(1560, 1920, 1215, 735));
    ok->setText(QStringLiteral("Ok"));
    ok->setDefault(true);
    Form2 form(controls, [&dialog] { dialog.accept(); });
    // The index is captured by value because the loop variable is gone when the signal fires. The
    // form is captured by reference, as it lives until after exec.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons[i], &QToolButton::released, &dialog,
                         [&form, i] { form.optLang_MouseUp(static_cast<int>(i)); });
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&form] { form.CmdOK_Click(); });
    form.Form_Load();
    dialog.exec();
}

namespace {

// The widgets, made before the adapters that bind them.
struct RawWidgets {
    // Siblings made later lie on top, so the order matters: changeLang and the plus frame both
    // cover a part of picture and would vanish behind it if they were made first.
    explicit RawWidgets(QDialog *window)
    {
        QLabel *picture = place<QLabel>(window, platform::twipsRect(120, 120, 4110, 3270));
        picture->setPixmap(Artwork(picture->size()));
        changeLang = place<QPushButton>(window, platform::twipsRect(3300, 240, 805, 795));
        changeLang->setIcon(Flags(changeLang->size() - QSize(8, 20)));
        changeLang->setIconSize(changeLang->size() - QSize(8, 20));
        changeLang->setStyleSheet(QStringLiteral("background: white;"));
        frame1 = place<QGroupBox>(window, platform::twipsRect(4320, 120, 3255, 1815));
        text1 = place<QPlainTextEdit>(frame1, platform::twipsRect(120, 240, 3015, 1455));
        text1->setLineWrapMode(QPlainTextEdit::NoWrap);
        frame3 = place<QGroupBox>(window, platform::twipsRect(4320, 2040, 3255, 1335));
        ie = place<QCheckBox>(frame3, platform::twipsRect(120, 240, 2100, 255));
        wang = place<QCheckBox>(frame3, platform::twipsRect(120, 480, 2100, 255));
        dao = place<QCheckBox>(frame3, platform::twipsRect(120, 720, 2100, 255));
        orva = place<QCheckBox>(frame3, platform::twipsRect(120, 960, 2535, 255));
        orva->setText(QStringLiteral("ORVA"));
        // This box and launch share the row at 960 and overlap, from 120 to 2655 and from 960 to
        // 3135, so both cannot be shown legibly at once.
        orva->hide();
        launch = place<QCheckBox>(frame3, platform::twipsRect(960, 960, 2175, 255));
        launch->setLayoutDirection(Qt::RightToLeft);
        opt0 = optionButton(frame3, platform::twipsRect(2280, 240, 855, 255), "ORVA");
        opt1 = optionButton(frame3, platform::twipsRect(2280, 600, 855, 255), "ORVA XP");
        for (QCheckBox *box : {ie, wang, dao, orva, launch})
            box->setChecked(true);
        opt0->setChecked(true);
        plus = place<QGroupBox>(window, platform::twipsRect(120, 1560, 4095, 1815));
        plus->hide();
        // Walks over the addresses of the four pointer members and fills each one in, with rows
        // 360 twips apart.
        for (auto [edit, y] : {std::pair{&txtWang, 240}, {&txtIe, 600}, {&txtDao1, 960}, {&txtDao2, 1320}})
            *edit = place<QLineEdit>(plus, platform::twipsRect(120, y, 3855, 285));
        QGroupBox *frame2 = place<QGroupBox>(window, platform::twipsRect(120, 3360, 7425, 1065));
        progress1 = place<QProgressBar>(frame2, platform::twipsRect(120, 240, 5220, 195));
        gauge = place<QProgressBar>(frame2, platform::twipsRect(120, 480, 5220, 195));
        for (QProgressBar *bar : {progress1, gauge}) {
            bar->setRange(0, 100);
            bar->setTextVisible(false);
            bar->hide();
        }
        status = place<QLabel>(frame2, platform::twipsRect(120, 720, 5205, 240));
        quit = place<QPushButton>(frame2, platform::twipsRect(5400, 240, 855, 735));
        install = place<QPushButton>(frame2, platform::twipsRect(6360, 240, 975, 735));
        // Enter has no effect while the default button is disabled.
        install->setEnabled(false);
        install->setDefault(true);
        // Only the install button answers Enter: a dialog's buttons would
        // otherwise take it over whenever they have the focus.
        for (QPushButton *button : {changeLang, quit, opt0, opt1})
            button->setAutoDefault(false);
        install->setAutoDefault(false);
        timer1 = new QTimer(window);
        // The timers get only their interval here and are not started.
        timer1->setInterval(1000);
        launchTimer = new QTimer(window);
        launchTimer->setInterval(1000);
    }

    // Assigned in the constructor's body, not by initialisers. The window owns the objects through
    // Qt's parent links, so nothing here deletes them.
    QPushButton *changeLang, *quit, *install, *opt0, *opt1;
    QGroupBox *frame1, *frame3, *plus;
    QPlainTextEdit *text1;
    QCheckBox *ie, *wang, *dao, *orva, *launch;
    QLineEdit *txtWang, *txtIe, *txtDao1, *txtDao2;
    QProgressBar *progress1, *gauge;
    QLabel *status;
    QTimer *timer1, *launchTimer;
};

} // namespace

// The raw widgets are a base class because a base is fully constructed before the members'
// initialisers run. The adapters below read its pointers, which would still be unset if they came
// first.
struct Form1Window::Widgets : RawWidgets {
    explicit Widgets(QDialog *window) : RawWidgets(window), pointer(*window) {}

    platform::QtWindowCursor pointer;
    platform::QtButton cmdChangeLang{changeLang}, cmdQuit{quit}, cmdInstall{install};
    QtFrame Frame1{frame1}, Frame3{frame3}, frmPLUS{plus};
    QtTextArea Text1{text1};
    platform::QtCheckBox chkIE{ie}, chkWang{wang}, chkDAO{dao}, chkORVA{orva}, chkLaunch{launch}, optORVA0{opt0}, optORVA1{opt1};
    platform::QtTextBox txtWANG{txtWang}, txtIE{txtIe}, txtDAO1{txtDao1}, txtDAO2{txtDao2};
    QtProgressBar ProgressBar1{progress1}, gaugeALL{gauge};
    platform::QtLabel StatusFile{status};
    platform::QtTimer Timer1{*timer1}, tmrLaunch{*launchTimer};
};

// Members are built in the order of their declaration in the class. The probe reads installFolder
// here, before the body moves that text into the form; moving it earlier would leave the probe
// without its folder.
Form1Window::Form1Window(std::string installerFolder, std::string installFolder)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_w(std::make_unique<Widgets>(this)),
      m_probe(std::make_unique<LinuxProbe>(platform::pathFromText(installFolder))),
      m_form2(std::make_unique<Form2Dialog>(this))
{
    // Qt's own texts (the boxes' buttons) follow the installer's language.
    platform::followQtLanguage([] { return Messages::LangCode; });
    setWindowTitle(QString::fromLatin1(Form1::Caption));
    setFixedSize(platform::twipsRect(0, 0, 7635, 4530).size());
    Widgets &w = *m_w;
    // The list is positional and must follow the order of Form1Controls' fields. Swapping two
    // check boxes would still compile, but bind the logic to the wrong ones.
    const Form1Controls controls{w.pointer,  w.cmdChangeLang, w.Frame1,   w.Text1,    w.Frame3,       w.chkIE,
                                 w.chkWang,  w.chkDAO,        w.chkORVA,  w.chkLaunch, {&w.optORVA0, &w.optORVA1},
                                 w.frmPLUS,  w.txtWANG,       w.txtIE,    w.txtDAO1,  w.txtDAO2,      w.ProgressBar1,
                                 w.gaugeALL, w.StatusFile,    w.cmdQuit,  w.cmdInstall, w.Timer1,      w.tmrLaunch};
    m_form = std::make_unique<Form1>(
        controls, Form1Services{*m_probe, m_loop, *m_form2, std::move(installerFolder), std::move(installFolder)});
    Form1 &form = *m_form;
    // clicked fires for a user's click or click(), not for setChecked, so the form can change a
    // tick without calling its own handler again.
    connect(w.ie, &QCheckBox::clicked, this, [&form] { form.chkIE_Click(); });
    connect(w.dao, &QCheckBox::clicked, this, [&form] { form.chkDAO_Click(); });
    connect(w.wang, &QCheckBox::clicked, this, [&form] { form.chkWang_Click(); });
    connect(w.changeLang, &QPushButton::clicked, this, [&form] { form.cmdChangeLang_Click(); });
    connect(w.install, &QPushButton::clicked, this, [&form] { form.cmdInstall_Click(); });
    connect(w.quit, &QPushButton::clicked, this, [&form] { form.cmdQuit_Click(); });
    connect(w.timer1, &QTimer::timeout, this, [&form] { form.Timer1_Timer(); });
    connect(w.launchTimer, &QTimer::timeout, this, [&form] { form.tmrLaunch_Timer(); });
    // QGroupBox has no double-click signal, so the window watches the frame's events itself.
    w.frame3->installEventFilter(this);
}

// Defined here, where Widgets is a complete type; unique_ptr could not delete it from the header.
Form1Window::~Form1Window() = default;

// Returning true ends the handling of the double-click. Other events must reach the base class.
bool Form1Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_w->frame3 && event->type() == QEvent::MouseButtonDblClick) {
        m_form->Frame3_DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form1Window::closeEvent(QCloseEvent *event)
{
    // An end of the program like Quit, at once, also inside a copy or a wait.
    event->accept();
    m_form->Form_Unload();
}

// QDialog turns Escape into reject(), whose own version would hide the window. Closing by the
// title bar stays possible because closeEvent does not pass through here.
void Form1Window::reject()
{
    // Escape is no way of ending the installer.
}

// The application object must exist before any widget. The two folders are both plain texts, the
// installer's own first and the target second, so a swap would go unnoticed by the compiler.
int Run_Installer(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::QtMessageBox messageBox;
    platform::setMessageBox(&messageBox);
    Form1Window window(platform::textFromPath(platform::programDir()), platform::textFromPath(platform::installDir()));
    window.form().Form_Load();
    window.show();
    const int code = app.exec();
    // The box is a local object, so the global pointer to it must be cleared before this function
    // returns.
    platform::setMessageBox(nullptr);
    return code;
}

} // namespace installer
