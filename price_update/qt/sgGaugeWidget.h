#pragma once

#include "sgGauge.h"

#include <QImage>
#include <QWidget>

namespace orva {

// Paints an sgGauge: its surface keeps what was last drawn, redrawn when a
// setting changes, on resize and on paint.
class sgGaugeWidget : public QWidget {
    Q_OBJECT
public:
    explicit sgGaugeWidget(sgGauge &model, QWidget *parent = nullptr);

    // The drawing surface (inside the border) after a draw at its current size.
    QImage surface();
    const sgGauge &model() const { return m_model; }

    // A stored colour (blue, green, red bytes, or 800000nn for a system colour).
    static QColor colour(std::uint32_t value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void draw();
    QRect inner() const;

    sgGauge &m_model;
    QImage m_surface;
};

} // namespace orva
