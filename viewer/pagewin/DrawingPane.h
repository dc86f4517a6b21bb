#pragma once

#include <string>

namespace orva {

// What the page window found for the drawing of the page it shows.
struct DrawingLookup {
    std::string NUMIMG;
    std::string SMOD;
    // The loose drawing's path (<SMOD> folder, else the folder of NUMIMG's
    // first 3 characters).
    std::string candidate;
    // NUMIMG and SMOD stay inside their folders; otherwise nothing is looked up.
    bool safe = false;
};

// The drawing pane of the page window, as the window's procedures call it.
class DrawingPane {
public:
    virtual ~DrawingPane() = default;

    // At the window's load.
    virtual void Form_Load() = 0;
    // Show_Page, once the page's texts are written: shows the page's drawing.
    virtual void Show_Drawing(const DrawingLookup &lookup) = 0;
    // Every key the window sees; KeyAscii is 0 on return when it is consumed.
    virtual void Form_KeyPress(char &KeyAscii) = 0;
    // btZoomP (in) and btZoomM.
    virtual void Zoom_Button(bool in) = 0;
    // btZoomEch.
    virtual void Fit_Button() = 0;
    // The window's or a splitter's resize, once the panes are laid out and
    // before the shortcut panel is placed at the pane's bottom.
    virtual void Resize() = 0;
    // Print_Page before its print page is written: the drawing converted into
    // <TempDir>/tmpPrt.gif, which sub_Declare.LastPage names.
    virtual void Print_Drawing() = 0;
    virtual bool FitMode() const = 0;
};

} // namespace orva
