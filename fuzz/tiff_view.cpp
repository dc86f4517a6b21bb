// The standard edition's imaging view over any drawing file: read by the
// view's own decoder with the program's limits, painted, then zoomed,
// fitted, scrolled and selected as the last 16 bytes of the input say.
#include "ImgEditWidget.h"
#include "fuzz_input.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Paints the view as the window would.
void paint(orva::ImgEditWidget &widget)
{
    QImage target(widget.size(), QImage::Format_RGB32);
    QPainter painter(&target);
    widget.render(&painter);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const auto file = fuzz::workFolder() / "drawing.tif";
    static orva::ImgEditWidget widget;
    const std::size_t imageSize = size > 16 ? size - 16 : size;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(imageSize));
    fuzz::Input ops(data + imageSize, size - imageSize);
    widget.resize(1 + ops.byte() * 4, 1 + ops.byte() * 4);
    orva::ImagingView &view = widget.control();
    view.setImageFile(file.native());
    view.Show_Image();
    paint(widget);
    view.setZoom(static_cast<float>(ops.byte()) * 4 - 100);
    view.Show_Image();
    view.Fit_To_Window(0, true);
    view.zoomAbout(static_cast<float>(ops.byte()) * 8, ops.byte(), ops.byte());
    view.setScroll(ops.byte() * 16, ops.byte() * 16);
    view.mousePress(orva::kLeftButton, ops.byte(), ops.byte());
    view.mouseMove(ops.byte() * 4, ops.byte() * 4);
    paint(widget);
    view.mouseRelease(orva::kLeftButton, 0, ops.byte() * 4, ops.byte() * 4);
    view.Apply_Rect();
    paint(widget);
    view.viewToImage({double(ops.byte()), double(ops.byte())});
    view.Clear();
    return 0;
}
