#include "display/DisplayWindow.h"

#include "display/DisplayRuntime.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

#include <cmath>

namespace ulvar {

DisplayWindow::DisplayWindow(DisplayRuntime& runtime) : runtime_(runtime) {
    // update() marks the pixels dirty; a bare requestUpdate() would reach a raster
    // window with nothing to paint, and nothing would show.
    runtime_.onRender = [this](const QRegion& repainted) {
        const QRegion pixels = toWindow(repainted);
        unpainted_ += pixels;
        update(pixels);
    };
    connect(this, &QWindow::visibilityChanged, this, [this] { updateActive(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] { updateActive(); });
}

DisplayWindow::~DisplayWindow() {
    // The base class still reports visibility while it is torn down: nothing may reach us then.
    QObject::disconnect(this, nullptr, this, nullptr);
    QObject::disconnect(qGuiApp, nullptr, this, nullptr);
    runtime_.onRender = nullptr;
}

void DisplayWindow::updateActive() {
    // The background on the desktop: minimised or hidden, or the platform says
    // the app is suspended. A window that merely lost focus stays active.
    const bool background = visibility() == QWindow::Minimized || visibility() == QWindow::Hidden ||
                            QGuiApplication::applicationState() == Qt::ApplicationSuspended ||
                            QGuiApplication::applicationState() == Qt::ApplicationHidden;
    if (background == !active_) return;
    active_ = !background;
    if (active_)
        runtime_.activate();
    else
        runtime_.deactivate();
}

float DisplayWindow::toStageX(double windowX) const {
    return width() > 0 ? static_cast<float>(windowX * runtime_.stage().stageWidth() / width()) : 0;
}

float DisplayWindow::toStageY(double windowY) const {
    return height() > 0 ? static_cast<float>(windowY * runtime_.stage().stageHeight() / height())
                        : 0;
}

QRegion DisplayWindow::toWindow(const QRegion& framePixels) const {
    const int fw = runtime_.pixelWidth(), fh = runtime_.pixelHeight();
    if (fw <= 0 || fh <= 0 || (fw == width() && fh == height())) return framePixels;
    const double sx = static_cast<double>(width()) / fw, sy = static_cast<double>(height()) / fh;
    QRegion out;
    // One window pixel more on each side: scaling blends neighbouring pixels in.
    for (const QRect& r : framePixels) {
        const int x0 = static_cast<int>(std::floor(r.x() * sx)) - 1;
        const int y0 = static_cast<int>(std::floor(r.y() * sy)) - 1;
        const int x1 = static_cast<int>(std::ceil((r.x() + r.width()) * sx)) + 1;
        const int y1 = static_cast<int>(std::ceil((r.y() + r.height()) * sy)) + 1;
        out += QRect(x0, y0, x1 - x0, y1 - y0).intersected(QRect(0, 0, width(), height()));
    }
    return out;
}

QRegion DisplayWindow::takePaintedRegion() {
    QRegion r = painted_;
    painted_ = {};
    return r;
}

void DisplayWindow::paintEvent(QPaintEvent* event) {
    // A window shown before the first frame gets the first repaint now.
    if (runtime_.frameBuffer().isNull()) runtime_.renderFrame();
    const QImage& frame = runtime_.frameBuffer();
    const QRegion region = event->region().intersected(QRect(0, 0, width(), height()));
    ++paintCount_;
    painted_ += region;
    unpainted_ -= event->region();
    QPainter painter(this);
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (frame.isNull()) {
        painter.fillRect(QRect(0, 0, width(), height()), Qt::black);
        return;
    }
    if (frame.width() == width() && frame.height() == height()) {
        for (const QRect& r : region) painter.drawImage(r.topLeft(), frame, r);
        return;
    }
    // The stage is stretched over the window on each axis, as over a full screen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width(), height()), frame);
}

void DisplayWindow::mouse(QMouseEvent* event, int phase) {
    // Synthesised mouse events from touches are left to touchEvent.
    if (event->source() != Qt::MouseEventNotSynthesized) return;
    const QPointF p = event->position();
    runtime_.processTouches(
        {{0, static_cast<TouchPhase>(phase), toStageX(p.x()), toStageY(p.y())}});
}

void DisplayWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || mouseDown_) return;
    mouseDown_ = true;
    mouse(event, static_cast<int>(TouchPhase::Began));
}

void DisplayWindow::mouseMoveEvent(QMouseEvent* event) {
    if (mouseDown_) mouse(event, static_cast<int>(TouchPhase::Moved));
}

void DisplayWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouseDown_) return;
    mouseDown_ = false;
    mouse(event, static_cast<int>(TouchPhase::Ended));
}

void DisplayWindow::touchEvent(QTouchEvent* event) {
    if (event->type() == QEvent::TouchCancel) {
        // A cancel may name no points at all: every touch on the screen ends where it last was.
        runtime_.touchProcessor().cancelAll();
        event->accept();
        return;
    }
    std::vector<TouchInput> changes;
    for (const QEventPoint& pt : event->points()) {
        TouchPhase phase = TouchPhase::Stationary;
        if (pt.state() == QEventPoint::Pressed)
            phase = TouchPhase::Began;
        else if (pt.state() == QEventPoint::Updated)
            phase = TouchPhase::Moved;
        else if (pt.state() == QEventPoint::Released)
            phase = TouchPhase::Ended;
        if (phase == TouchPhase::Stationary) continue;
        // Touch ids start above the mouse's id 0.
        changes.push_back(
            {pt.id() + 1, phase, toStageX(pt.position().x()), toStageY(pt.position().y())});
    }
    runtime_.processTouches(changes);
    event->accept();
}

void DisplayWindow::keyPressEvent(QKeyEvent* event) {
    runtime_.keyPress(event->key(), event->text());
}

bool DisplayWindow::event(QEvent* event) {
    if (event->type() == QEvent::Close && active_) {
        // Closing on the desktop is the last trip to the background: what is
        // saved there is saved here, once, before the app quits.
        active_ = false;
        runtime_.deactivate();
    }
    if (event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (!im->commitString().isEmpty()) runtime_.commitText(im->commitString());
        return true;
    }
    if (event->type() == QEvent::InputMethodQuery) {
        auto* q = static_cast<QInputMethodQueryEvent*>(event);
        q->setValue(Qt::ImEnabled, runtime_.focus() != nullptr);
        q->accept();
        return true;
    }
    return QRasterWindow::event(event);
}

}  // namespace ulvar
