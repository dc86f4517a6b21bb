#include "ImagingPane.h"

#include "failures.h"

#include "VBUnzBas.h"
#include "files.h"
#include "sub_Commun_files.h"
#include "sub_Declare.h"
#include "sub_Page_imaging.h"

#include <filesystem>
#include <system_error>

using platform::Ignore;
namespace fs = std::filesystem;

namespace {

// Change of Zoom by one key or button.
constexpr float kImagingZoomStep = 1.0f;

void Clear_Error()
{
    sub_Declare.LastErrNumber = 0;
    sub_Declare.LastErrText.clear();
}

// The file as it is named on disk, so that the converter finds it too; the
// text itself when there is none.
std::string On_Disk(const std::string &file)
{
    const auto found = platform::resolveCaseBlind(platform::pathFromText(file));
    return found ? platform::textFromPath(*found) : file;
}

// Makes the file writable and deletes it; failures ignored.
void Delete_File(const std::string &file)
{
    const auto found = platform::resolveCaseBlind(platform::pathFromText(file));
    if (!found)
        return;
    std::error_code ec;
    fs::permissions(*found, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove(*found, ec);
}

} // namespace

namespace orva {

ImagingPane::ImagingPane(ImagingPaneControls controls, ConvertDrawing convert)
    : c(controls), m_convert(std::move(convert))
{
    // The callbacks hold this pane's address and c holds references, so the pane must stay in
    // place while the view can raise events, and the controls must outlive the pane.
    c.ImgEdit1.setMouseUp(
        [this](int16_t &Button, int16_t Shift, int32_t X, int32_t Y) { ImgEdit1_MouseUp(Button, Shift, X, Y); });
    c.ImgEdit1.setRectEvent([this](int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
        ImgEdit1_Rect_Event(Left, Top, Width, Height);
    });
}

void ImagingPane::Form_Load()
{
    m_fitMode = true;
    // The window's widgets outlive an unload: each load starts a new view.
    Ignore([&] { c.ImgEdit1.Clear(); });
}

bool ImagingPane::Show_File(const std::string &file)
{
    Ignore([&] { c.ImgEdit1.setImageFile(On_Disk(file)); });
    bool shown = false;
    Ignore([&] {
        c.ImgEdit1.Show_Image();
        shown = c.ImgEdit1.hasImage();
    });
    return shown;
}

// A drawing counts as shown once the view has read it: one that exists but
// cannot be read (a damaged file) gives way to the no-drawing picture, with
// the zoom buttons off as for a loose drawing that cannot be converted.
void ImagingPane::Show_Drawing(const DrawingLookup &lookup)
{
    auto &d = sub_Declare;
    sub_Page::DrawingFromZip = false;
    bool shown = false;
    if (lookup.safe && sub_Commun::File_Exists(lookup.candidate)) {
        shown = Show_File(lookup.candidate);
        for (const char *key : {"btZoomP", "btZoomM", "btZoomEch"})
            Ignore([&] { c.tbMenu.setEnabled(key, shown); });
    } else if (lookup.safe && VBUnzBas::Unzip_Available() &&
               sub_Commun::File_Exists(d.DrawingsDir + "/" + lookup.SMOD + ".zip")) {
        std::string extracted;
        Ignore([&] { extracted = VBUnzBas::Extract_Drawing(lookup.NUMIMG, lookup.SMOD); });
        if (!extracted.empty() && sub_Commun::File_Exists(extracted)) {
            // The previous page's copy must not stand for this drawing at print.
            const std::string copy = d.TempDir + "/tmpDessin.TIF";
            Delete_File(copy);
            bool copied = false;
            Ignore([&] { copied = sub_Commun::Copy_File(extracted, copy) == 0; });
            shown = Show_File(extracted);
            Delete_File(extracted);
            sub_Page::DrawingFromZip = copied && shown;
        }
    }
    if (!shown)
        Show_File(d.DrawingsDir + "/Nodessin.tif");
    Clear_Error();
}

void ImagingPane::Step_Zoom(float step)
{
    // setZoom alone does not redraw; the Show_Image that follows puts the new zoom into effect.
    Ignore([&] { c.ImgEdit1.setZoom(c.ImgEdit1.Zoom() + step); });
    Ignore([&] { c.ImgEdit1.Show_Image(); });
}

void ImagingPane::Fit()
{
    Ignore([&] { c.ImgEdit1.Fit_To_Window(0, true); });
}

void ImagingPane::Form_KeyPress(char &KeyAscii)
{
    if (KeyAscii == '+')
        Step_Zoom(kImagingZoomStep);
    else if (KeyAscii == '-')
        Step_Zoom(-kImagingZoomStep);
    KeyAscii = 0;
    Clear_Error();
}

void ImagingPane::Zoom_Button(bool in)
{
    Step_Zoom(in ? kImagingZoomStep : -kImagingZoomStep);
    // Set before the events are processed: a resize handled there would otherwise fit the image
    // again and undo the zoom.
    m_fitMode = false;
    Ignore([&] { c.window.processEvents(); });
    Clear_Error();
}

void ImagingPane::Fit_Button()
{
    Fit();
    m_fitMode = true;
    Ignore([&] { c.window.processEvents(); });
    Clear_Error();
}

void ImagingPane::Resize()
{
    if (m_fitMode)
        Fit();
    Ignore([&] { c.ImgEdit1.Refresh_View(); });
    Clear_Error();
}

void ImagingPane::ImgEdit1_MouseUp(int16_t &Button, int16_t, int32_t, int32_t)
{
    if (Button == 2) {
        Fit();
        m_fitMode = true;
        Ignore([&] { c.ImgEdit1.Reset_Rect(0, 0, 0, 0); });
    }
    Clear_Error();
}

void ImagingPane::ImgEdit1_Rect_Event(int32_t, int32_t, int32_t, int32_t)
{
    // The view keeps the rectangle itself, so the event's arguments are not needed. Leaving fit
    // mode stops the next resize from undoing this zoom.
    Ignore([&] { c.ImgEdit1.Apply_Rect(); });
    m_fitMode = false;
    Ignore([&] { c.ImgEdit1.Refresh_View(); });
    Clear_Error();
}

void ImagingPane::Print_Drawing()
{
    auto &d = sub_Declare;
    const std::string target = d.TempDir + "/tmpPrt.gif";
    Delete_File(target);
    // The old picture is already deleted, and LastPage names the target even if no conversion
    // follows, so whoever reads it has to check that the file exists.
    d.LastPage = target;
    std::string source;
    Ignore([&] { source = sub_Page::DrawingFromZip ? d.TempDir + "/tmpDessin.TIF" : c.ImgEdit1.ImageFile(); });
    if (m_convert)
        Ignore([&] { m_convert(source, target); });
    Clear_Error();
}

} // namespace orva
