#include "sub_Commun_busy.h"

#include "sub_Commun_files.h"
#include "sub_Declare.h"

#include "database.h"
#include "failures.h"
#include "files.h"

namespace sub_Commun {

std::map<const platform::WindowCaption *, std::string> SavedCaption;

void Begin_Busy(const BusyWindow &window)
{
    window.pointer.setShape(platform::CursorShape::Wait);
    // A second Begin_Busy must not save the busy caption as the window's own.
    SavedCaption.try_emplace(&window.caption, window.caption.caption());
    window.caption.setCaption(sub_Declare.WAIT);
}

void End_Busy(const BusyWindow &window)
{
    const auto saved = SavedCaption.find(&window.caption);
    if (saved != SavedCaption.end()) {
        window.caption.setCaption(saved->second);
        SavedCaption.erase(saved);
    }
    window.pointer.setShape(platform::CursorShape::Normal);
}

BusyWhileConverting::BusyWhileConverting(const BusyWindow &window, std::function<void()> repaint)
{
    platform::setConversionObserver([window, repaint = std::move(repaint)](bool converting) {
        if (converting)
            Begin_Busy(window);
        else
            End_Busy(window);
        if (repaint)
            repaint();
    });
}

BusyWhileConverting::~BusyWhileConverting()
{
    platform::setConversionObserver({});
}

void Show_Vehicle_Picture(PictureControl *picVehi, const std::string &CODMOD)
{
    if (!picVehi)
        return;
    // The code comes from the data: it must name one file of the badge folder.
    const std::string name = "bt" + CODMOD + ".BMP";
    const bool usable = !CODMOD.empty() && platform::isSafeComponent(name) && !platform::hasWildcard(name);
    const std::string path = sub_Declare.HtmlDir_Local + "/Images/vehi/" + name;
    if (!usable || !File_Exists(path)) {
        picVehi->setVisible(false);
        return;
    }
    picVehi->setVisible(true);
    const auto file = platform::resolveCaseBlind(platform::pathFromText(path));
    if (file)
        picVehi->loadPicture(*file);
}

BusySpan::BusySpan(const BusyWindow &window) : m_window(window)
{
    platform::Ignore([&] { Begin_Busy(m_window); });
}

BusySpan::~BusySpan()
{
    platform::Ignore([&] { End_Busy(m_window); });
}

} // namespace sub_Commun
