/*
 * Builds the converter's window from Qt widgets and hands them to Form1, which holds the
 * behaviour, as plain control interfaces. Clicks travel from the buttons to the form's handlers,
 * and the form calls back into the window for screen measures, moves and event handling. A run
 * happens inside the GO handler, so STOP and the title bar work only because the form lets events
 * through meanwhile. A close asked for during a run becomes a stop, and the window closes once
 * that handler has returned.
 */
#include "Form1Window.h"

#include "qt_text.h"
#include "qt_twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace brimsel {

namespace {

// A place given in twips (left, top, width, height).
void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(platform::twipsRect(left, top, width, height));
}

} // namespace

// Shows a list widget to the form as a ListBoxControl. It borrows the widget, which its parent
// window owns, so it must not be used after the window's children are gone.
class QtListBox : public ListBoxControl {
public:
    explicit QtListBox(QListWidget *list) : m_list(list) {}
    int count() const override { return m_list->count(); }
    std::string item(int index) const override
    {
        // The widget gives null for an index out of range; the caller then gets an empty text.
        const QListWidgetItem *entry = m_list->item(index);
        return entry ? platform::nameFromQString(entry->text()) : std::string();
    }
    void addItem(const std::string &text) override { m_list->addItem(platform::toQString(text)); }
    void insertItem(int index, const std::string &text) override
    {
        m_list->insertItem(index, platform::toQString(text));
    }
    // takeItem hands the entry over without freeing it, hence the delete; for a row that does not
    // exist it gives null, and nothing happens.
    void removeItem(int index) override { delete m_list->takeItem(index); }
    void clear() override { m_list->clear(); }
    void select(int index) override
    {
        // An index of -1 clears the current row, and the null entry below then skips the
        // scrolling.
        m_list->setCurrentRow(index);
        if (QListWidgetItem *entry = m_list->item(index))
            m_list->scrollToItem(entry);
    }
    // isHidden reads the list's own state, so a list not hidden counts as visible even before the
    // window itself is shown.
    bool visible() const override { return !m_list->isHidden(); }
    void setVisible(bool visible) override { m_list->setVisible(visible); }

private:
    QListWidget *m_list;
};

Form1Window::Form1Window(const Clock &clock, const std::string &commandLine, ConverterRunner runConverter)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form1"));
    // Qt takes a tool window for none that ends the program when it closes.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(platform::toQString(kCaption));
    // At 15 twips a pixel this is 312 x 247 pixels.
    setFixedSize(platform::twipsToPixels(4680), platform::twipsToPixels(3705));

    auto *source = new QLineEdit(platform::toQString(kDefaultSource), this);
    // The object names are the keys by which button() and the tests find the controls; changing
    // one breaks those lookups.
    source->setObjectName(QStringLiteral("txtDirSource"));
    place(source, 0, 240, 4575, 285);
    auto *dest = new QLineEdit(platform::toQString(kDefaultDest), this);
    dest->setObjectName(QStringLiteral("txtDirDest"));
    place(dest, 0, 600, 4575, 285);
    auto *time = new QLabel(this);
    time->setObjectName(QStringLiteral("lblTime"));
    time->setWordWrap(true);
    time->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(time, 0, 1080, 4695, 495);
    auto *dirs = new QListWidget(this);
    dirs->setObjectName(QStringLiteral("lstdirs"));
    place(dirs, 240, 1320, 1695, 255);
    dirs->hide();
    auto *replace = new QCheckBox(QStringLiteral("Ecraser si existe"), this);
    replace->setObjectName(QStringLiteral("chkReplace"));
    replace->setLayoutDirection(Qt::RightToLeft);
    place(replace, 2760, 1320, 1815, 195);
    auto *size = new QLineEdit(platform::toQString(kDefaultSize), this);
    size->setObjectName(QStringLiteral("txtSize"));
    place(size, 2760, 1560, 1815, 285);
    auto *files = new QListWidget(this);
    files->setObjectName(QStringLiteral("lstfiles"));
    place(files, 0, 1560, 2655, 2010);
    // A long path loses its start, which all entries share, and keeps the
    // file's name and the folders nearest to it in sight.
    files->setTextElideMode(Qt::ElideLeft);
    files->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QPushButton(QStringLiteral("Liste"), this);
    list->setObjectName(QStringLiteral("cmdDoList"));
    place(list, 2760, 1920, 1815, 495);
    auto *go = new QPushButton(QStringLiteral("GO"), this);
    go->setObjectName(QStringLiteral("cmdGo"));
    go->setEnabled(false);
    place(go, 2760, 2520, 1815, 495);
    auto *quit = new QPushButton(QStringLiteral("Quitter"), this);
    quit->setObjectName(QStringLiteral("cmdQuit"));
    place(quit, 2760, 3120, 1815, 495);
    // Covers the column of the three other buttons exactly: from 1920 down to 3615, where Quitter
    // ends (3120 + 495).
    auto *stop = new QPushButton(QStringLiteral("&STOP"), this);
    stop->setObjectName(QStringLiteral("cmdSTOP"));
    place(stop, 2760, 1920, 1815, 1695);
    stop->hide();

    // The form's controls are taken from these adapters below, so all of them must exist before
    // the form is made.
    m_source = std::make_unique<platform::QtTextBox>(source);
    m_dest = std::make_unique<platform::QtTextBox>(dest);
    m_size = std::make_unique<platform::QtTextBox>(size);
    m_time = std::make_unique<platform::QtLabel>(time);
    m_dirs = std::make_unique<QtListBox>(dirs);
    m_files = std::make_unique<QtListBox>(files);
    m_replace = std::make_unique<platform::QtCheckBox>(replace);
    m_list = std::make_unique<platform::QtButton>(list);
    m_go = std::make_unique<platform::QtButton>(go);
    m_quit = std::make_unique<platform::QtButton>(quit);
    m_stop = std::make_unique<platform::QtButton>(stop);
    // One tick a second once started; nothing starts it here, and m_form is read only when a tick
    // comes.
    m_ticks.setInterval(1000);
    connect(&m_ticks, &QTimer::timeout, this, [this] { m_form->Timer1_Timer(); });

    platform::setMessageBox(&m_messageBox);
    Form1Controls controls{*m_source, *m_dest,  *m_time, *m_dirs, *m_replace, *m_size, *m_files, *m_list,
                           *m_go,     *m_quit,  *m_stop, m_timer, m_caption, m_pointer, *this};
    m_form = std::make_unique<Form1>(controls, Form1Services{clock, commandLine, std::move(runConverter)});

    connect(list, &QPushButton::clicked, this, [this] { m_form->cmdDoList_Click(); });
    // GO passes through runGo, not straight to the form, so that a close put off during the run
    // can follow it.
    connect(go, &QPushButton::clicked, this, [this] { runGo(); });
    connect(stop, &QPushButton::clicked, this, [this] { m_form->cmdSTOP_Click(); });
    connect(quit, &QPushButton::clicked, this, [this] { m_form->cmdQuit_Click(); });
    // Comes last, when the controls, the message box and the connections are all in place.
    m_form->Form_Load();
}

Form1Window::~Form1Window()
{
    // The registered box is a member of this window, so it is withdrawn before the members are
    // destroyed.
    platform::setMessageBox(nullptr);
}

QPushButton *Form1Window::button(const char *name) const
{
    return findChild<QPushButton *>(QString::fromLatin1(name));
}

void Form1Window::runGo()
{
    // Returns only when the run is over. A close asked for meanwhile was refused and noted in
    // m_closeAfterRun; it is made good here, where Running() must be false or closeEvent would
    // refuse again.
    m_form->cmdGo_Click();
    if (m_closeAfterRun)
        close();
}

int Form1Window::screenHeight() const
{
    const QScreen *current = screen();
    return current ? current->geometry().height() : height();
}

int Form1Window::windowHeight() const
{
    // Counts the title bar and borders, which height() leaves out.
    return frameGeometry().height();
}

void Form1Window::moveTo(int left, int top)
{
    QWidget::move(left, top);
}

void Form1Window::doEvents()
{
    // Handlers can run inside this call, in the middle of a conversion: a STOP click or a close
    // arrives here.
    QCoreApplication::processEvents();
}

void Form1Window::closeEvent(QCloseEvent *event)
{
    // Closing during a run stops it after the file under way, then closes.
    if (m_form->Running()) {
        m_form->cmdSTOP_Click();
        m_closeAfterRun = true;
        // The form's GO handler is still on the call stack, so the window has to stay until it
        // returns.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace brimsel
