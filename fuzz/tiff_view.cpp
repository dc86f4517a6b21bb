// The imaging view over any drawing file: decoded by the toolkit's image
// plugins, then zoomed, fitted, scrolled and selected as the input says.
#include "ImagingView.h"
#include "fuzz_input.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The last 16 bytes drive the view and the rest is the picture: 100 bytes give 84 and 16. With
    // 16 bytes or fewer all is picture and the operations get an empty range.
    const std::size_t imageSize = size > 16 ? size - 16 : size;
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(imageSize));
    fuzz::Input ops(data + imageSize, size - imageSize);
    // Decodes the bytes in memory whatever path it is given, so "drawing.tif" need not exist.
    orva::ImagingView view([&](const std::filesystem::path &) -> std::optional<orva::ImageSize> {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "tiff");
        // The limit is in megabytes: a header claiming huge dimensions gives a null image, not a
        // huge allocation.
        reader.setAllocationLimit(64);
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        return orva::ImageSize{image.width(), image.height()};
    });
    view.setViewport(1 + ops.byte() * 4, 1 + ops.byte() * 4);
    view.setImageFile("drawing.tif");
    view.Show_Image();
    // A byte of 0 gives -100 and one of 255 gives 920, so zero and negative zooms are tried too.
    view.setZoom(static_cast<float>(ops.byte()) * 4 - 100);
    view.Show_Image();
    view.Fit_To_Window(0, true);
    view.zoomAbout(static_cast<float>(ops.byte()) * 8, ops.byte(), ops.byte());
    view.setScroll(ops.byte() * 16, ops.byte() * 16);
    view.mousePress(orva::kLeftButton, ops.byte(), ops.byte());
    view.mouseMove(ops.byte() * 4, ops.byte() * 4);
    view.mouseRelease(orva::kLeftButton, 0, ops.byte() * 4, ops.byte() * 4);
    view.Apply_Rect();
    view.viewToImage({double(ops.byte()), double(ops.byte())});
    return 0;
}
