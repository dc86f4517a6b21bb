#pragma once

#include "ImagingView.h"

#include <QAbstractScrollArea>
#include <QImage>

namespace orva {

// The imaging view ImgEdit1 on Qt: reads the TIFF drawing through Qt's image
// plugins, paints it at the zoom with scroll bars, and draws a rectangle
// while the left button is held. control() is what the page window drives.
class ImgEditWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ImgEditWidget(QWidget *parent = nullptr);

    ImagingView &control() { return m_view; }
    // The drawing read; null when none could be.
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::optional<ImageSize> decode(const std::filesystem::path &file);
    void changed();

    QImage m_image;
    ImagingView m_view;
    bool m_syncing = false;
};

} // namespace orva
