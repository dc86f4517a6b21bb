/*
 * Drives the installer's main window: it loads the language, keeps the tick boxes consistent, and
 * runs the chosen setups and the application's copy. Form_Load starts tmrLaunch, whose single tick
 * checks the configuration once loading is over. The install button runs Install_Sequence, which
 * keeps handling window events during its waits. Quitting meanwhile goes through End_Program, and
 * EndingLoop then throws ProgramEnded to unwind the sequence up to cmdInstall_Click.
 */
#include "Form1.h"

#include "Messages.h"
#include "Module.h"
#include "end.h"
#include "files.h"
#include "process.h"
#include "sub_Commun_files.h"
#include "sub_Commun_ini.h"
#include "vbstring.h"

namespace {
const std::string CR = "\r";
} // namespace

Form1::Form1(const Form1Controls &controls, const Form1Services &services) : c(controls), s(services) {}

// The order matters: the language code selects the messages, and Apply_Texts shows what was
// loaded.
void Form1::Form_Load()
{
    DiscVersion = "9999";
    HtmlViewer4 = false;
    c.Timer1.setEnabled(false);
    c.StatusFile.setText({});
    Messages::LangCode = sub_Commun::Get_Default_Lang();
    Messages::Load_Messages();
    Apply_Texts();
    c.tmrLaunch.setEnabled(true);
}

void Form1::tmrLaunch_Timer()
{
    // Stopped first, so that the check runs once even if it lasts longer than the timer's
    // interval.
    c.tmrLaunch.setEnabled(false);
    Check_Configuration();
    Uncheck_Launch();
}

// Ticking a setup clears the launch box; unticking it does not tick the box again.
void Form1::chkIE_Click()
{
    if (c.chkIE.ticked())
        c.chkLaunch.setTicked(false);
}

void Form1::chkDAO_Click()
{
    if (c.chkDAO.ticked())
        c.chkLaunch.setTicked(false);
}

void Form1::chkWang_Click()
{
    if (c.chkWang.ticked()) {
        c.chkLaunch.setTicked(false);
    } else if (!HasImaging) {
        // Imaging is neither present nor about to be installed, so the second option is chosen.
        // Both buttons are set explicitly.
        c.optORVA[1]->setTicked(true);
        c.optORVA[0]->setTicked(false);
    }
}

void Form1::Frame3_DblClick()
{
    c.frmPLUS.setVisible(!c.frmPLUS.visible());
}

void Form1::cmdChangeLang_Click()
{
    // Show has to return only after the choice is made, as the messages are reloaded right after
    // it.
    s.languageDialog.Show();
    Messages::Load_Messages();
    Apply_Texts();
    Check_Configuration();
}

void installer::EndingLoop::doEvents()
{
    // The flag is tested after the events are handled, because it is one of those events that may
    // set it.
    m_loop.doEvents();
    if (m_ended)
        throw ProgramEnded{};
}

void Form1::End_Program()
{
    // Raised before anything else, so that a wait or copy still on the stack stops at its next
    // doEvents if control comes back to it.
    m_ended = true;
    // Ending the process may skip the copier's destructor, so its temporary file is removed here.
    if (FileCopier)
        FileCopier->discardPartial();
    platform::endProcess(0);
}

void Form1::cmdQuit_Click()
{
    End_Program();
}

void Form1::Form_Unload()
{
    End_Program();
}

void Form1::Timer1_Timer()
{
    // There is no copier until a copy has been set up; a tick before that changes nothing.
    if (!FileCopier)
        return;
    c.ProgressBar1.setValue(FileCopier->PercentREady());
    c.StatusFile.setText(FileCopier->FileInCopy());
}

void Form1::Apply_Texts()
{
    c.Frame1.setCaption(Messages::TxtYourConfiguration);
    c.Frame3.setCaption(Messages::TxtItemsToInstall);
    c.chkIE.setCaption(Messages::TxtHtmlViewer);
    c.chkWang.setCaption(Messages::TxtImaging);
    c.chkDAO.setCaption(Messages::TxtDataAccess);
    c.chkLaunch.setCaption(Messages::TxtLaunchApplication);
    c.cmdQuit.setCaption(Messages::TxtQuit);
    c.cmdInstall.setCaption(Messages::TxtLaunch);
    c.cmdChangeLang.setToolTip(Messages::TxtChooseLanguage);
}

void Form1::Uncheck_Launch()
{
    if (c.chkWang.ticked() || c.chkIE.ticked() || c.chkDAO.ticked())
        c.chkLaunch.setTicked(false);
}

void Form1::cmdInstall_Click()
{
    try {
        Install_Sequence();
    } catch (const installer::ProgramEnded &) {
        // closed or quit during a copy or a wait: nothing more is done
    }
}

// All questions come before the first change, so a refusal returns with nothing installed and the
// button still enabled.
void Form1::Install_Sequence()
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    using platform::MessageIcon;
    // Gathers the ticked items that are already present, for a single reinstall question. With
    // imaging and the application both ticked and present, it holds two lines; when it stays
    // empty, nothing is asked.
    std::string list;
    if (c.chkIE.ticked() && HtmlViewer4) {
        if (platform::messageBox().show(Messages::TxtWarning + " : " + CR + Messages::TxtViewer5Over4,
                                        MessageButtons::OkCancel, MessageIcon::Information,
                                        Messages::TxtMessageToDevelopers) == MessageAnswer::Cancel)
            return;
        list += " - " + Messages::TxtHtmlViewer + CR;
    }
    if (c.chkWang.ticked() && HasImaging)
        list += " - " + Messages::TxtImaging + CR;
    if (c.chkDAO.ticked() && HasDataAccess)
        list += " - " + Messages::TxtDataAccess + CR;
    if (c.chkORVA.ticked() && ViewerUpToDate)
        list += " - ORVA" + CR;
    if (!list.empty() &&
        platform::messageBox().show(Messages::TxtReinstallModules + CR + list + CR + CR + Messages::TxtContinue,
                                    MessageButtons::YesNo, MessageIcon::Question, Caption) == MessageAnswer::No)
        return;
    if ((c.chkIE.ticked() || c.chkWang.ticked() || c.chkDAO.ticked()) &&
        platform::messageBox().show(Messages::TxtCloseOtherApplications, MessageButtons::OkCancel,
                                    MessageIcon::Information, Messages::TxtWarning + " !") == MessageAnswer::Cancel)
        return;

    // The waits below handle window events, so a second click could otherwise start the sequence
    // again inside itself.
    c.cmdInstall.setEnabled(false);
    // Once the viewer's setup has started, Install_Html_Viewer ends the program; the later steps
    // are reached only when it is unticked or its setup is not found.
    if (c.chkIE.ticked())
        Install_Html_Viewer();
    if (c.chkWang.ticked())
        Install_Imaging();
    if (c.chkDAO.ticked())
        Install_Data_Access();
    if (c.chkORVA.ticked()) {
        Copy_Application();
        if (CopyFailures.empty()) {
            c.StatusFile.setText("Ok.");
        } else {
            // What could not be copied is said, never shown as done.
            std::string text;
            for (const std::string &failure : CopyFailures)
                text += (text.empty() ? "" : CR) + failure;
            // The status line has room for the first failure; the message box lists them all, one
            // per line.
            c.StatusFile.setText(CopyFailures.front());
            platform::messageBox().show(text, MessageButtons::Ok, MessageIcon::Exclamation, Caption);
        }
        c.StatusFile.refresh();
    }
    c.cmdInstall.setEnabled(true);
    if (c.chkLaunch.ticked()) {
        platform::startDetached(platform::pathFromText(s.InstallFolder + "/Quarvel"), {});
        Module::Wait_Seconds(1, m_loop);
        platform::endProcess(0);
    }
}

// Paired with setupDone, which restores the pointer and the bold text; an early exit between them
// leaves the wait pointer showing.
void Form1::setupStarting()
{
    c.pointer.setShape(platform::CursorShape::Wait);
    c.StatusFile.setBold(true);
    c.StatusFile.setText(Messages::TxtPleaseWait);
    c.StatusFile.refresh();
}

void Form1::setupDone()
{
    c.StatusFile.setBold(false);
    c.StatusFile.setText("Ok.");
    c.StatusFile.refresh();
    c.pointer.setShape(platform::CursorShape::Normal);
}

void Form1::Show_Setup_Not_Found(const std::string &commandLine, const std::string &title)
{
    platform::messageBox().show(Messages::TxtSetupNotFound + CR + CR + commandLine, platform::MessageButtons::Ok,
                                platform::MessageIcon::Exclamation, title);
}

// True means that the setup was launched, not that it succeeded. Only the program part of the
// command line is looked up as a file, since the whole line may carry arguments.
bool Form1::runSetup(const platform::TextBoxControl &box, const std::string &title, bool wait)
{
    const std::string commandLine = platform::trim(box.text());
    if (!sub_Commun::File_Exists(platform::trim(Module::Get_Program_Path(commandLine)))) {
        Show_Setup_Not_Found(commandLine, title);
        return false;
    }
    if (wait)
        Exec::Run_And_Wait(commandLine);
    else
        Exec::Start(commandLine);
    return true;
}

void Form1::Install_Html_Viewer()
{
    setupStarting();
    // Not waited for: the setup goes on by itself while this program ends a second later.
    if (runSetup(c.txtIE, Messages::TxtHtmlViewer, false)) {
        Module::Wait_Seconds(1, m_loop);
        platform::endProcess(0);
        // Keeps setupDone from running if endProcess returns.
        return;
    }
    setupDone();
}

void Form1::Install_Imaging()
{
    setupStarting();
    if (runSetup(c.txtWANG, Messages::TxtImaging, true))
        Module::Wait_Seconds(1, m_loop);
    setupDone();
}

void Form1::Install_Data_Access()
{
    setupStarting();
    // The first setup is waited for, so the two do not overlap. The second is tried even when the
    // first was not found; it is only started, then given ten seconds.
    if (runSetup(c.txtDAO1, Messages::TxtDataAccess + " (1)", true))
        Module::Wait_Seconds(1, m_loop);
    if (runSetup(c.txtDAO2, Messages::TxtDataAccess + " (2)", false))
        Module::Wait_Seconds(10, m_loop);
    setupDone();
}
