#include "display/Renderer.h"

#include "display/DisplayObject.h"
#include "display/Stage.h"

#include <QImage>
#include <QPainter>

namespace ulvar {

RenderSupport::RenderSupport(QPainter& painter, const Matrix& base, float alpha)
    : painter_(painter), matrix_(base), alpha_(alpha) {}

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
    if (clip) {
        if (clip->isEmpty()) return;
        painter_.save();
        applyState();
        painter_.setClipRect(QRectF(clip->x, clip->y, clip->width, clip->height),
                             Qt::IntersectClip);
    }
    for (const auto& child : container.children()) renderObject(*child);
    if (clip) painter_.restore();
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
