#pragma once

#include <QRasterWindow>

namespace ulvar {

class DisplayRuntime;

// The desktop host: a window that shows the stage scaled to the window, turns the
// mouse into a single touch (id 0) and real touch points into touches, passes keys
// and input-method text to the focused input, repaints after every frame, and
// maps the window's state to activate / deactivate (minimised or hidden is the
// background; losing focus is not). Drawing goes through QPainter, so a
// QOpenGLWindow host can take its place later.
class DisplayWindow : public QRasterWindow {
  public:
    explicit DisplayWindow(DisplayRuntime& runtime);
    ~DisplayWindow() override;

    DisplayRuntime& runtime() { return runtime_; }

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
    bool mouseDown_ = false;
    bool active_ = true;
};

}  // namespace ulvar
