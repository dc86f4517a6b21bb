#pragma once

#include "DrawingPane.h"
#include "ImgEdit.h"
#include "frmPage.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orva {

struct ImagingPaneControls {
    ImgEdit &ImgEdit1;
    platform::ToolbarControl &tbMenu;
    PageWindowHost &window;
};

// The page window's Convert_Drawing(Source, Target): the image converter run
// on a drawing into a GIF picture.
using ConvertDrawing = std::function<void(const std::string &Source, const std::string &Target)>;

// The drawing pane of the standard edition: the imaging view reads the TIFF
// drawing itself, zooms in steps of 1, fits and zooms onto a drawn rectangle;
// the drawing is converted only for the print.
class ImagingPane : public DrawingPane {
public:
    ImagingPane(ImagingPaneControls controls, ConvertDrawing convert);

    void Form_Load() override;
    void Show_Drawing(const DrawingLookup &lookup) override;
    void Form_KeyPress(char &KeyAscii) override;
    void Zoom_Button(bool in) override;
    void Fit_Button() override;
    void Resize() override;
    void Print_Drawing() override;
    bool FitMode() const override { return m_fitMode; }

    // The view's events.
    void ImgEdit1_MouseUp(int16_t &Button, int16_t Shift, int32_t X, int32_t Y);
    void ImgEdit1_Rect_Event(int32_t Left, int32_t Top, int32_t Width, int32_t Height);

private:
    // Shows the drawing of file; true when the view could read it.
    bool Show_File(const std::string &file);
    void Step_Zoom(float step);
    void Fit();

    ImagingPaneControls c;
    ConvertDrawing m_convert;
    bool m_fitMode = true;
};

} // namespace orva
