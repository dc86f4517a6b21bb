/*
 * Builds the import window and connects it to Form1, which holds the behaviour. The constructor
 * creates the gauge and two picture buttons, wraps the controls in adapters and passes these to
 * Form1; timer and button signals then call its handlers. start runs the form's load, and closing
 * the window asks the form first.
 */
#include "Form1Window.h"

#include "sgGaugeWidget.h"

#include "qt_twips.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>

namespace orva {

namespace {

// A button picture on magenta, the colour that stays transparent.
QPixmap picture(QSize size, bool go)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Keeps the middle third of the width and two thirds of the height: 90 by 60 leaves a box of
    // 30 by 40, and the square then has a side of 30.
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(size.width() / 3.0, size.height() / 6.0,
                                                                    -size.width() / 3.0, -size.height() / 6.0);
    if (go) {
        p.setBrush(QColor(0x20, 0xA0, 0x20));
        const QPointF triangle[] = {box.topLeft(), box.bottomLeft(), QPointF(box.right(), box.center().y())};
        p.drawPolygon(triangle, 3);
    } else {
        p.setBrush(QColor(0xC0, 0x20, 0x20));
        const qreal side = std::min(box.width(), box.height());
        p.drawRect(QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side));
    }
    // Painting must end before the mask is set on the same pixmap.
    p.end();
    pixmap.setMask(pixmap.createMaskFromColor(QColor(0xFF, 0x00, 0xFF)));
    return pixmap;
}

QPushButton *pictureButton(QWidget *parent, const QRect &place, bool go)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(place);
    button->setIcon(QIcon(picture(place.size() * 3 / 4, go)));
    button->setIconSize(place.size() * 3 / 4);
    // A child hidden explicitly stays hidden when its parent is shown.
    button->hide();
    return button;
}

} // namespace

Form1Window::Form1Window()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setFixedSize(platform::twipsRect(0, 0, 4695, 2535).size());
    m_gaugeModel.ReadProperties({{"Font", "MS Sans Serif,8.25"}}, sgGauge::StdFont{});
    m_gauge = new sgGaugeWidget(m_gaugeModel, this);
    m_gauge->setGeometry(platform::twipsRect(0, 120, 4695, 495));
    // The go button lies wholly inside the stop button's rectangle. Being created later, it is
    // stacked on top and stays clickable when both are visible.
    m_stop = pictureButton(this, platform::twipsRect(360, 720, 3975, 1695), false);
    m_go = pictureButton(this, platform::twipsRect(1320, 1080, 2175, 1095), true);

    m_goControl = std::make_unique<platform::QtButton>(m_go);
    m_stopControl = std::make_unique<platform::QtButton>(m_stop);
    m_timerControl = std::make_unique<platform::QtTimer>(m_timer);
    m_caption = std::make_unique<platform::QtWindowCaption>(*this);
    platform::setMessageBox(&m_messageBox);
    // The adapters are dereferenced here, so they must exist by now. The signals are connected
    // afterwards, because their handlers use m_form.
    m_form = std::make_unique<Form1>(Form1Controls{*m_goControl, *m_stopControl, *m_timerControl, *m_caption,
                                                   m_gaugeModel, m_events});

    connect(&m_timer, &QTimer::timeout, this, [this] { m_form->tmrLoad_Timer(); });
    connect(m_go, &QPushButton::clicked, this, [this] { m_form->cmdGO_Click(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_form->cmdSTOP_Click(); });
}

Form1Window::~Form1Window()
{
    // The registered message box is a member and dies with this window.
    platform::setMessageBox(nullptr);
}

void Form1Window::start()
{
    showMinimized();
    m_form->Form_Load();
}

void Form1Window::closeEvent(QCloseEvent *event)
{
    // A true answer from the form cancels the close.
    if (m_form->Form_QueryUnload())
        event->ignore();
    else
        event->accept();
}

} // namespace orva
