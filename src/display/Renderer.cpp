#include "display/Renderer.h"

#include "display/DisplayObject.h"
#include "display/Stage.h"

#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>

namespace ulvar {

namespace {

// Qt's raster engine hands a fill of 96 or more rows to its thread pool. For the
// sizes the display draws, the hand-over costs more than the fill itself (two to
// three times the CPU time of the same fill on one thread, and a slower frame on a
// busy or single-core device), so tall draws go in bands of fewer rows, each one
// clipped to its rows: every pixel is still drawn exactly once.
constexpr int BAND_ROWS = 64;

bool isWhole(float v) {
    return std::abs(v - std::round(v)) < 1e-3f;
}

QRectF toQt(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

RenderSupport::RenderSupport(QPainter& painter, const Matrix& base, float alpha)
    : painter_(painter),
      matrix_(base),
      alpha_(alpha),
      targetWidth_(painter.device() ? painter.device()->width() : INT_MAX),
      targetHeight_(painter.device() ? painter.device()->height() : INT_MAX),
      clipped_(painter.hasClipping()) {}

void RenderSupport::applyState() {
    painter_.setTransform(
        QTransform(matrix_.a, matrix_.b, matrix_.c, matrix_.d, matrix_.tx, matrix_.ty));
    painter_.setOpacity(alpha_);
}

void RenderSupport::renderObject(const DisplayObject& object) {
    if (!object.visible() || object.alpha() <= 0 || object.scaleX() == 0 || object.scaleY() == 0)
        return;
    const Matrix savedMatrix = matrix_;
    const float savedAlpha = alpha_;
    matrix_ = object.transformationMatrix().concat(matrix_);
    alpha_ *= object.alpha();
    object.render(*this);
    matrix_ = savedMatrix;
    alpha_ = savedAlpha;
}

void RenderSupport::renderChildren(const DisplayObjectContainer& container) {
    const auto& clip = container.clipRect();
    const bool savedClipped = clipped_, savedComplex = complexClip_;
    if (clip) {
        if (clip->isEmpty()) return;
        painter_.save();
        applyState();
        painter_.setClipRect(toQt(*clip), Qt::IntersectClip);
        clipped_ = true;
        complexClip_ = complexClip_ || matrix_.b != 0 || matrix_.c != 0;
    }
    for (const auto& child : container.children()) renderObject(*child);
    if (clip) {
        painter_.restore();
        clipped_ = savedClipped;
        complexClip_ = savedComplex;
    }
}

bool RenderSupport::reachesTarget(const Rect& local) const {
    const Rect d = matrix_.transformRect(local);
    return d.right() > 0 && d.bottom() > 0 && d.x < targetWidth_ && d.y < targetHeight_;
}

void RenderSupport::drawInBands(const Rect& device, const std::function<void()>& draw) {
    const int top = std::max(0, static_cast<int>(std::floor(device.y)));
    const int bottom = std::min(targetHeight_, static_cast<int>(std::ceil(device.bottom())));
    // A rotated clip intersected band by band would cost more than it saves.
    if (bottom - top <= BAND_ROWS || complexClip_ || targetWidth_ == INT_MAX) {
        draw();
        return;
    }
    const QTransform transform = painter_.transform();
    for (int y = top; y < bottom; y += BAND_ROWS) {
        const QRect band(0, y, targetWidth_, std::min(BAND_ROWS, bottom - y));
        if (clipped_) painter_.save();
        painter_.resetTransform();
        painter_.setClipRect(band, clipped_ ? Qt::IntersectClip : Qt::ReplaceClip);
        painter_.setTransform(transform);
        draw();
        if (clipped_) painter_.restore();
    }
    if (!clipped_) painter_.setClipping(false);
}

void RenderSupport::drawImage(const Rect& target, const QImage& image, const Rect& source,
                              bool snapToPixels) {
    const Rect device = matrix_.transformRect(target);
    if (device.right() <= 0 || device.bottom() <= 0 || device.x >= targetWidth_ ||
        device.y >= targetHeight_ || source.isEmpty())
        return;
    // Unrotated, unmirrored and one source pixel to one device pixel: a plain copy,
    // which the engine does without resampling.
    if (matrix_.b == 0 && matrix_.c == 0 && matrix_.a > 0 && matrix_.d > 0 &&
        std::abs(device.width - source.width) < 1e-3f &&
        std::abs(device.height - source.height) < 1e-3f && isWhole(source.x) && isWhole(source.y) &&
        isWhole(source.width) && isWhole(source.height) &&
        (snapToPixels || (isWhole(device.x) && isWhole(device.y)))) {
        const QTransform transform = painter_.transform();
        painter_.resetTransform();
        painter_.drawImage(
            QPoint(static_cast<int>(std::round(device.x)), static_cast<int>(std::round(device.y))),
            image,
            QRect(static_cast<int>(std::round(source.x)), static_cast<int>(std::round(source.y)),
                  static_cast<int>(std::round(source.width)),
                  static_cast<int>(std::round(source.height))));
        painter_.setTransform(transform);
        return;
    }
    drawInBands(device, [&] { painter_.drawImage(toQt(target), image, toQt(source)); });
}

void RenderSupport::fillRect(const Rect& local, Color color) {
    if (!reachesTarget(local)) return;
    const QColor c = QColor::fromRgb(color);
    drawInBands(matrix_.transformRect(local), [&] { painter_.fillRect(toQt(local), c); });
}

void Renderer::render(const DisplayObject& object, QPainter& painter, const Matrix& base,
                      float alpha) {
    RenderSupport support(painter, base, alpha);
    support.renderObject(object);
}

Matrix Renderer::stageMatrix(const Stage& stage, int pixelWidth, int pixelHeight) {
    const float sx = stage.stageWidth() > 0 ? pixelWidth / stage.stageWidth() : 1;
    const float sy = stage.stageHeight() > 0 ? pixelHeight / stage.stageHeight() : 1;
    return Matrix::scaling(sx, sy);
}

void Renderer::renderStage(const Stage& stage, QPainter& painter, int pixelWidth, int pixelHeight) {
    painter.resetTransform();
    painter.setOpacity(1);
    painter.fillRect(QRect(0, 0, pixelWidth, pixelHeight), QColor::fromRgb(stage.color()));
    RenderSupport support(painter, stageMatrix(stage, pixelWidth, pixelHeight));
    // The stage's own transform is the mapping itself: draw its children directly.
    support.renderChildren(stage);
}

void Renderer::renderStage(const Stage& stage, QImage& target) {
    QPainter painter(&target);
    renderStage(stage, painter, target.width(), target.height());
}

}  // namespace ulvar
