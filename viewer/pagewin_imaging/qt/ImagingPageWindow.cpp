/*
 * Puts an ImgEditWidget into a FrmPageWindow and hands over a callback that makes the ImagingPane
 * driving it. The process-wide window comes from the same factory through one PageWindowInstance,
 * which gives out both the window and its form.
 */
#include "ImagingPageWindow.h"

#include "ImagingPane.h"
#include "ImgEditWidget.h"

namespace orva {

std::unique_ptr<FrmPageWindow> Make_Imaging_Page_Window(QWidget *owner, frmPageServices services)
{
    auto *view = new ImgEditWidget;
    DrawingPaneParts drawing;
    drawing.widget = view;
    // A callback, since the pane needs the window's toolbar and form; it refers to window and view
    // and must not outlive either.
    drawing.make = [view](FrmPageWindow &window) {
        return std::make_unique<ImagingPane>(ImagingPaneControls{view->control(), window.toolbar(), window},
                                             [&window](const std::string &Source, const std::string &Target) {
                                                 window.form().Convert_Drawing(Source, Target);
                                             });
    };
    return std::make_unique<FrmPageWindow>(owner, std::move(services), std::move(drawing));
}

namespace {

PageWindowInstance &imagingWindow()
{
    static PageWindowInstance instance(
        [](QWidget *owner, frmPageServices services) { return Make_Imaging_Page_Window(owner, std::move(services)); });
    return instance;
}

} // namespace

std::shared_ptr<platform::ModalWindow> Imaging_Page_Window(frmPageServices services)
{
    return imagingWindow().window(std::move(services));
}

frmPage &Imaging_Page_Window_Form()
{
    return imagingWindow().form();
}

} // namespace orva
