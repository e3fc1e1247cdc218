#include "display/Renderer.h"

#include "display/DisplayObject.h"
#include "display/Stage.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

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

QRect toQt(const PixelRect& r) {
    return {r.x0, r.y0, r.width(), r.height()};
}

QTransform toQt(const Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

QPainterPath polygonPath(const std::vector<Point>& polygon) {
    QPolygonF poly;
    for (const Point& pt : polygon) poly << QPointF(pt.x, pt.y);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

bool hasMask(const std::vector<Point>* mask) {
    return mask && mask->size() >= 3;
}

}  // namespace

struct DrawCache::Picture {
    QImage image;
    // Where its top-left pixel lands on the target.
    int x = 0, y = 0;
    bool valid = false;
    // What it was made from: the transform with its translation taken relative to
    // the picture's own top-left, the picture's size, and the content.
    float a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
    int width = 0, height = 0;
    qint64 imageKey = 0;
    std::uint64_t version = 0;
    Rect target, source;
    bool smoothing = true;
    bool fill = false;
    Color color = 0;
    // Local-space mask, and device-space clips relative to the picture's top-left.
    std::vector<Point> mask;
    std::vector<std::vector<Point>> clips;

    bool sameAs(const Picture& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty &&
               width == o.width && height == o.height && imageKey == o.imageKey &&
               version == o.version && target == o.target && source == o.source &&
               smoothing == o.smoothing && fill == o.fill && color == o.color && mask == o.mask &&
               clips == o.clips;
    }
};

DrawCache::DrawCache() = default;
DrawCache::~DrawCache() = default;

void DrawCache::release() {
    picture_.reset();
}

RenderSupport::RenderSupport(QPainter& painter, const Matrix& base, float alpha, Mode mode)
    : painter_(painter),
      matrix_(base),
      alpha_(alpha),
      mode_(mode),
      targetWidth_(painter.device() ? painter.device()->width() : INT_MAX),
      targetHeight_(painter.device() ? painter.device()->height() : INT_MAX),
      clipped_(painter.hasClipping()) {}

RenderSupport::~RenderSupport() = default;

void RenderSupport::applyState() {
    painter_.setTransform(toQt(matrix_));
    painter_.setOpacity(alpha_);
}

void RenderSupport::renderObject(const DisplayObject& object) {
    if (!object.visible() || object.alpha() <= 0 || object.scaleX() == 0 || object.scaleY() == 0)
        return;
    if (cull_ && !object.paintedBounds().intersects(*cull_)) return;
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
    if (clip && clip->isEmpty()) return;
    const bool rotated = clip && (matrix_.b != 0 || matrix_.c != 0);
    const bool onTarget = clip && !(rotated && mode_ == Mode::Composed);
    if (onTarget) {
        painter_.save();
        applyState();
        painter_.setClipRect(toQt(*clip), Qt::IntersectClip);
        clipped_ = true;
        complexClip_ = complexClip_ || rotated;
    } else if (clip) {
        const Rect& r = *clip;
        clipPolygons_.push_back({matrix_.transform(r.x, r.y), matrix_.transform(r.right(), r.y),
                                 matrix_.transform(r.right(), r.bottom()),
                                 matrix_.transform(r.x, r.bottom())});
    }
    for (const auto& child : container.children()) renderObject(*child);
    if (onTarget) {
        painter_.restore();
        clipped_ = savedClipped;
        complexClip_ = savedComplex;
    } else if (clip) {
        clipPolygons_.pop_back();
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

void RenderSupport::copy(const QImage& image, int x, int y, const QRect& region) {
    painter_.setOpacity(alpha_);
    painter_.resetTransform();
    drawInBands(Rect{static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(region.width()), static_cast<float>(region.height())},
                [&] { painter_.drawImage(QPoint(x, y), image, region); });
}

const DrawCache::Picture* RenderSupport::picture(DrawCache& cache, const DrawCache::Picture& wanted,
                                                 const Rect& local,
                                                 const std::function<void(QPainter&)>& paint) {
    // Only what can reach the target is kept (with a pixel around it, so the
    // picture's own edge never cuts what shows).
    const PixelRect whole =
        PixelRect::covering(matrix_.transformRect(local), 1)
            .intersected({-1, -1, targetWidth_ == INT_MAX ? INT_MAX : targetWidth_ + 1,
                          targetHeight_ == INT_MAX ? INT_MAX : targetHeight_ + 1});
    PixelRect area = whole;
    for (const auto& polygon : clipPolygons_) {
        Rect box{polygon[0].x, polygon[0].y, 0, 0};
        for (const Point& p : polygon) box = box.united({p.x, p.y, 0, 0});
        area = area.intersected(PixelRect::covering(box, 1));
    }
    if (area.isEmpty()) return nullptr;
    DrawCache::Picture key = wanted;
    for (const auto& polygon : clipPolygons_) {
        std::vector<Point> relative;
        for (const Point& p : polygon)
            relative.push_back(
                {p.x - static_cast<float>(area.x0), p.y - static_cast<float>(area.y0)});
        key.clips.push_back(std::move(relative));
    }
    key.a = matrix_.a, key.b = matrix_.b, key.c = matrix_.c, key.d = matrix_.d;
    key.tx = matrix_.tx - static_cast<float>(area.x0);
    key.ty = matrix_.ty - static_cast<float>(area.y0);
    key.width = area.width(), key.height = area.height();
    // A reference pass leaves the kept pictures as they are. A tiny picture (a
    // plotted dot) is cheaper to make again than to keep: a plot of thousands
    // of dots would otherwise hold a picture for each of them for the whole run.
    const bool keep = reuseCaches_ && static_cast<std::int64_t>(key.width) * key.height >
                                          DrawCache::KEEP_MIN_PIXELS;
    if (reuseCaches_ && !keep) cache.release();
    std::unique_ptr<DrawCache::Picture>& slot = keep ? cache.picture_ : scratch_;
    if (!slot) slot = std::make_unique<DrawCache::Picture>();
    DrawCache::Picture& pic = *slot;
    pic.x = area.x0, pic.y = area.y0;
    if (keep && pic.valid && pic.sameAs(key)) return &pic;

    QImage image = std::move(pic.image);
    if (image.width() != key.width || image.height() != key.height)
        image = QImage(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        for (const auto& polygon : key.clips)
            p.setClipPath(polygonPath(polygon), Qt::IntersectClip);
        p.setTransform(QTransform(key.a, key.b, key.c, key.d, key.tx, key.ty));
        if (hasMask(&key.mask)) p.setClipPath(polygonPath(key.mask), Qt::IntersectClip);
        // The picture has its own rows: band its drawing the same way.
        RenderSupport inner(p, Matrix{key.a, key.b, key.c, key.d, key.tx, key.ty});
        inner.complexClip_ = p.hasClipping();
        inner.drawInBands(inner.matrix_.transformRect(local), [&] { paint(p); });
    }
    key.image = std::move(image);
    key.x = pic.x, key.y = pic.y;
    key.valid = true;
    pic = std::move(key);
    return &pic;
}

void RenderSupport::drawImage(const Rect& target, const QImage& image, const Rect& source,
                              DrawCache& cache, const ImageStyle& style) {
    const Rect device = matrix_.transformRect(target);
    if (device.right() <= 0 || device.bottom() <= 0 || device.x >= targetWidth_ ||
        device.y >= targetHeight_ || source.isEmpty() || image.isNull())
        return;
    // Unrotated, unmirrored and one source pixel to one device pixel: a plain copy,
    // which the engine does without resampling.
    const bool masked = hasMask(style.mask);
    const bool composed = mode_ == Mode::Composed;
    // Masks and rotated clips are clip paths, which only pictures may hold (see clipPolygons_).
    const bool unclipped = !masked && clipPolygons_.empty();
    if (unclipped && matrix_.b == 0 && matrix_.c == 0 && matrix_.a > 0 && matrix_.d > 0 &&
        std::abs(device.width - source.width) < 1e-3f &&
        std::abs(device.height - source.height) < 1e-3f && isWhole(source.x) && isWhole(source.y) &&
        isWhole(source.width) && isWhole(source.height) &&
        (style.snapToPixels || (isWhole(device.x) && isWhole(device.y)))) {
        const QRect region(static_cast<int>(std::round(source.x)),
                           static_cast<int>(std::round(source.y)),
                           static_cast<int>(std::round(source.width)),
                           static_cast<int>(std::round(source.height)));
        copy(image, static_cast<int>(std::round(device.x)), static_cast<int>(std::round(device.y)),
             region);
        return;
    }
    if (composed) {
        DrawCache::Picture wanted;
        if (masked) wanted.mask = *style.mask;
        wanted.imageKey = image.cacheKey();
        wanted.version = style.version;
        wanted.target = target;
        wanted.source = source;
        wanted.smoothing = style.smoothing;
        const DrawCache::Picture* pic = picture(cache, wanted, target, [&](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, style.smoothing);
            p.drawImage(toQt(target), image, toQt(source));
        });
        if (pic) copy(pic->image, pic->x, pic->y, pic->image.rect());
        return;
    }
    applyState();
    if (painter_.testRenderHint(QPainter::SmoothPixmapTransform) != style.smoothing)
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, style.smoothing);
    if (hasMask(style.mask)) {
        painter_.save();
        painter_.setClipPath(polygonPath(*style.mask), Qt::IntersectClip);
        painter_.drawImage(toQt(target), image, toQt(source));
        painter_.restore();
        return;
    }
    drawInBands(device, [&] { painter_.drawImage(toQt(target), image, toQt(source)); });
}

void RenderSupport::fillRect(const Rect& local, Color color, DrawCache& cache) {
    if (!reachesTarget(local)) return;
    const QColor c = QColor::fromRgb(color);
    // A rotated fill is rasterised along its clipped rows like a resampled picture.
    if (mode_ == Mode::Composed && (matrix_.b != 0 || matrix_.c != 0 || !clipPolygons_.empty())) {
        DrawCache::Picture wanted;
        wanted.fill = true;
        wanted.color = color;
        wanted.target = local;
        const DrawCache::Picture* pic =
            picture(cache, wanted, local, [&](QPainter& p) { p.fillRect(toQt(local), c); });
        if (pic) copy(pic->image, pic->x, pic->y, pic->image.rect());
        return;
    }
    applyState();
    drawInBands(matrix_.transformRect(local), [&] { painter_.fillRect(toQt(local), c); });
}

void RenderSupport::fillDevice(const PixelRect& r, Color color) {
    painter_.resetTransform();
    painter_.setOpacity(1);
    const QColor c = QColor::fromRgb(color);
    drawInBands(Rect{static_cast<float>(r.x0), static_cast<float>(r.y0),
                     static_cast<float>(r.width()), static_cast<float>(r.height())},
                [&] { painter_.fillRect(toQt(r), c); });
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

void Renderer::renderStage(const Stage& stage, QPainter& painter, int pixelWidth, int pixelHeight,
                           const StageRenderOptions& options) {
    const PixelRect whole{0, 0, pixelWidth, pixelHeight};
    const bool partial = !options.rects.empty();
    const std::vector<PixelRect> rects = partial ? options.rects : std::vector{whole};
    const Matrix base = stageMatrix(stage, pixelWidth, pixelHeight);
    for (const PixelRect& wanted : rects) {
        const PixelRect r = wanted.intersected(whole);
        if (r.isEmpty()) continue;
        // Every pass starts from the same kind of clip, so a repaint of part of the
        // target takes the engine's same paths as a full one.
        painter.resetTransform();
        painter.setClipRect(toQt(r), Qt::ReplaceClip);
        RenderSupport support(painter, base, 1, RenderSupport::Mode::Composed);
        support.setReuseCaches(options.reuseCaches);
        if (partial) support.setCullRect(r);
        support.fillDevice(r, stage.color());
        // The stage's own transform is the mapping itself: draw its children directly.
        support.renderChildren(stage);
    }
    painter.setClipping(false);
    painter.resetTransform();
    painter.setOpacity(1);
}

void Renderer::renderStage(const Stage& stage, QImage& target, const StageRenderOptions& options) {
    QPainter painter(&target);
    renderStage(stage, painter, target.width(), target.height(), options);
}

}  // namespace ulvar
