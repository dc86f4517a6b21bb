/*
 * Runs a price import from a window: a timer tick or a click on GO looks for a price file in the
 * program folder, opens the work database and hands both to the importer. Import runs inside the
 * handler and calls back for progress and for pending events, which lets STOP or a close be
 * handled meanwhile. m_prpx is set by Start_Import and cleared by Release, and the other handlers
 * read it to tell whether an import is on. After an import the process ends, except when one
 * started by the timer returns -1: the form then goes back to waiting.
 */
#include "Form1.h"

#include "sub_Commun_files.h"

#include "end.h"
#include "files.h"
#include "folders.h"
#include "vbstring.h"

namespace orva {

Form1::Form1(Form1Controls controls) : m_c(std::move(controls))
{
    // The parameter has been moved from, so the controls are reached through m_c. The timer stays
    // off until Form_Load holds the lock.
    m_c.caption.setCaption(kCaption);
    m_c.cmdSTOP.setVisible(false);
    m_c.cmdGO.setVisible(false);
    m_c.tmrLoad.setEnabled(false);
    m_c.tmrLoad.setInterval(kFirstInterval);
}

void Form1::Form_Load()
{
    const std::filesystem::path folder = platform::programDir();
    // A second copy started on the same folder ends here with code 0, before its timer can start
    // an import.
    if (!m_lock.acquire(folder / kLockName)) {
        platform::endProcess(0);
        return;
    }
    m_folder = platform::textFromPath(folder);
    m_c.tmrLoad.setEnabled(true);
}

std::shared_ptr<platform::Database> Form1::Open_DB_Work()
{
    const std::filesystem::path wanted = platform::pathFromText(m_folder) / kWorkDb;
    // When no file matches, the wanted path is kept so that the error box can name it.
    const std::filesystem::path path = platform::resolveCaseBlind(wanted).value_or(wanted);
    try {
        // Release closes the workspace, so an attempt after a -1 result needs a new one.
        m_workspace = platform::Workspace();
        return m_workspace.openDatabase(path, platform::OpenMode::SharedWritable);
    } catch (const platform::DbError &e) {
        platform::messageBox().show("ERREUR : \r" + clsStavrix::Error_Text(e), platform::MessageButtons::Ok,
                                    platform::MessageIcon::Critical, platform::textFromPath(path));
        platform::endProcess(1);
        return nullptr;
    }
}

// The first price file of the program folder, kept as the file's name.
bool Form1::Find_Price_File()
{
    const auto names = platform::listFolder(platform::pathFromText(m_folder), kPattern);
    m_priceFile = names.empty() ? std::string() : platform::textFromPath(names.front());
    return !platform::isBlank(m_priceFile) && sub_Commun::File_Exists(m_folder + "/" + m_priceFile);
}

void Form1::Show_Waiting()
{
    m_c.cmdGO.setVisible(true);
    m_c.cmdSTOP.setVisible(false);
    m_c.tmrLoad.setInterval(kInterval);
}

// Steps shared by the tick and GO once a price file is found: a new importer
// on the opened work database. False when the program is ending.
bool Form1::Start_Import()
{
    // Find_Price_File must run before each call, as it sets the bare name again. Otherwise the
    // folder would be put in front twice.
    m_priceFile = m_folder + "/" + m_priceFile;
    m_c.cmdGO.setVisible(false);
    m_c.cmdSTOP.setVisible(true);
    m_c.cmdSTOP.setEnabled(true);
    m_prpx = std::make_unique<clsStavrix>();
    m_prpx->PercentChange = [this](std::uint8_t percent) { myPRPX_PercentChange(percent); };
    m_prpx->DoEvents = [this] { m_c.events.doEvents(); };
    m_db = Open_DB_Work();
    if (!m_db)
        return false;
    // The importer handles events while it runs, and tmrLoad_Timer doesn't test m_prpx. A tick let
    // through then would replace the importer in the middle of its work.
    m_c.tmrLoad.setEnabled(false);
    m_prpx->DB_Work(m_db);
    m_prpx->Do_STOP = false;
    return true;
}

void Form1::Release()
{
    // The importer was handed the database, so it goes first, then the database, then the
    // workspace it was opened from.
    m_prpx.reset();
    if (m_db)
        m_db->close();
    m_db.reset();
    m_workspace.close();
}

// The last figures are drawn before the message box or the end.
void Form1::Finish_And_End()
{
    m_c.events.doEvents();
    // ErrorLib belongs to the importer and has to be read before Release destroys it.
    if (m_prpx && !m_prpx->ErrorLib.empty())
        platform::messageBox().show(m_prpx->ErrorLib, platform::MessageButtons::Ok, platform::MessageIcon::None,
                                    kTitle);
    Release();
    platform::endProcess(0);
}

void Form1::tmrLoad_Timer()
{
    if (!Find_Price_File()) {
        Show_Waiting();
        return;
    }
    if (!Start_Import())
        return;
    const std::int32_t result = m_prpx->Import(m_priceFile, false);
    Show_Last_Progress();
    if (result == -1) {
        m_c.cmdGO.setVisible(true);
        m_c.cmdSTOP.setVisible(false);
        // Until m_prpx is cleared cmdGO_Click returns at once, so the GO button shown above works
        // again from here.
        Release();
        m_c.tmrLoad.setInterval(kInterval);
        m_c.tmrLoad.setEnabled(true);
        return;
    }
    Finish_And_End();
}

void Form1::cmdGO_Click()
{
    if (m_prpx)
        return;
    if (!Find_Price_File()) {
        Show_Waiting();
        return;
    }
    if (!Start_Import())
        return;
    m_prpx->Import(m_priceFile, true);
    Show_Last_Progress();
    Finish_And_End();
}

void Form1::cmdSTOP_Click()
{
    if (!m_prpx)
        return;
    // Import is still on the call stack when this click is handled, so the importer is asked to
    // stop and not released here.
    m_c.cmdSTOP.setEnabled(false);
    m_prpx->Do_STOP = true;
}

bool Form1::Form_QueryUnload()
{
    if (!m_prpx)
        return false;
    m_prpx->Do_STOP = true;
    return m_prpx->IsRunning;
}

// A repaint after every record would cost more than the import: the figures
// of the record just done are shown at most every kRepaintInterval, and the
// last ones always before the import returns.
void Form1::myPRPX_PercentChange(std::uint8_t bytPercent)
{
    // The first figure is drawn at once. If 10, 11 and 12 arrive within one interval, 10 is drawn,
    // 11 is overwritten by 12, and Show_Last_Progress draws 12.
    const auto now = Now();
    if (m_shownAt && now - *m_shownAt < kRepaintInterval) {
        m_unshown = bytPercent;
        return;
    }
    m_shownAt = now;
    Show_Progress(bytPercent);
}

void Form1::Show_Progress(std::uint8_t bytPercent)
{
    m_unshown.reset();
    m_c.sgGauge1.Percent(bytPercent);
    m_c.caption.setCaption("ORVA - " + std::to_string(bytPercent) + " %");
}

void Form1::Show_Last_Progress()
{
    if (m_unshown)
        Show_Progress(*m_unshown);
    // Forgetting the time makes the first figure of a later import show without delay.
    m_shownAt.reset();
}

std::chrono::steady_clock::time_point Form1::Now() const
{
    return m_c.now ? m_c.now() : std::chrono::steady_clock::now();
}

} // namespace orva
