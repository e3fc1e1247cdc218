#pragma once

#include <QRasterWindow>
#include <QRegion>

namespace ulvar {

class DisplayRuntime;

// The desktop host: a window that shows the runtime's frame buffer scaled to the
// window, turns the mouse into a single touch (id 0) and real touch points into
// touches, passes keys and input-method text to the focused input, and maps the
// window's state to activate / deactivate (minimised or hidden is the background;
// losing focus is not). After each frame that repainted pixels it marks just those
// pixels of the window for an update, so only they are painted and flushed; a frame
// that repainted nothing leaves the window alone. Drawing goes through QPainter, so
// a QOpenGLWindow host can take its place later. Closing the window deactivates
// first, so the app saves what it saves in the background before it quits.
class DisplayWindow : public QRasterWindow {
  public:
    explicit DisplayWindow(DisplayRuntime& runtime);
    ~DisplayWindow() override;

    DisplayRuntime& runtime() { return runtime_; }

    // Paints done so far, and the window pixels they covered since last taken.
    int paintCount() const { return paintCount_; }
    QRegion takePaintedRegion();
    // Whether frame pixels rendered so far still wait for the window's paint. Qt
    // paints an update a timer's tick later, so a picture taken from the screen
    // as soon as the frame loop rests may miss the last frames; it waits for this
    // to turn false.
    bool paintPending() const { return !unpainted_.isEmpty(); }
    // Window pixels of a region of the frame buffer (rounded out).
    QRegion toWindow(const QRegion& framePixels) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void mouse(QMouseEvent* event, int phase);
    void updateActive();
    float toStageX(double windowX) const;
    float toStageY(double windowY) const;

    DisplayRuntime& runtime_;
    int paintCount_ = 0;
    QRegion painted_;
    QRegion unpainted_;
    bool mouseDown_ = false;
    bool active_ = true;
};

}  // namespace ulvar
