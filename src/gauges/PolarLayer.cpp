/*
 * Draws the polar of one wind speed twice: by the ghost sublayer at the common maximum, and by the
 * auto sublayer at the wind's own. draw() turns the loaded table into a scale, rings, a path and
 * mark positions; bitmaps are painted from these, and activate() wraps the curve bitmap in a
 * texture for display. The sublayers read wind speed, colour, maxima and small textures from their
 * owner, so those must be settled before draw() runs. Finished bitmaps are cached, so a new scale
 * or table shows only when reset() comes before draw().
 */
#include "gauges/PolarLayer.h"

#include "polar/PolarContainer.h"
#include "ui/FontFactory.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;

// Takes 0xRRGGBB and ignores the top byte: 0xE0E0E0 gives 224, 224, 224, fully opaque.
QColor rgb(std::uint32_t c) {
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>(c & 0xFF));
}

// The fill is needed because a new QImage holds uninitialised pixels.
QImage transparent(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The small pictures of a layer are drawn at twice their shown size.
constexpr float SMALL_PICTURE_SCALE = 2;

// The disc fills the 4-pixel picture; at a screen ratio of 2 the texture scale is 4, so the dot
// shows 1 point wide.
TexturePtr dotTexture(std::uint32_t color, double ratio) {
    QImage image = transparent(4, 4);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(color));
    p.drawEllipse(QPointF(2, 2), 2, 2);
    // The painter must let go of the image before the texture is made from it.
    p.end();
    return Texture::fromImage(image, SMALL_PICTURE_SCALE * static_cast<float>(ratio));
}

// A white disc of radius 4 with a 2-pixel ring of the colour; the ring reaches
// one pixel beyond the disc, so the picture is 10 across.
TexturePtr markTexture(std::uint32_t color, double ratio) {
    QImage image = transparent(10, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rgb(color), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5, 5), 4, 4);
    p.end();
    return Texture::fromImage(image, SMALL_PICTURE_SCALE * static_cast<float>(ratio));
}

// A size in pixels, not points, keeps the labels in proportion to the fixed-size bitmap whatever
// the screen's resolution.
QFont labelFont() {
    QFont font(FontFactory::arialText);
    font.setPixelSize(GhostPolarLayer::LABEL_SIZE);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

// --- GhostPolarLayer -------------------------------------------------------

GhostPolarLayer::GhostPolarLayer(PolarLayer& owner, const PolarLayerEnv& env)
    : owner_(owner), env_(env) {}

GhostPolarLayer::~GhostPolarLayer() = default;

std::vector<int> GhostPolarLayer::ringsFor(double ringMax) {
    std::vector<int> rings;
    // Written as a negation so that NaN, like zero and negative maxima, gives no rings; the step
    // below is then at least 1 and the loop ends.
    if (!(ringMax > 0)) return rings;
    // A maximum of 13 gives ceil(2.17) = 3, so the rings are 3, 6, 9 and 12; rounding the step up
    // keeps them to six at most.
    const int step = static_cast<int>(std::ceil(ringMax / 6));
    for (int r = step; r <= ringMax; r += step) rings.push_back(r);
    return rings;
}

// The common maximum lands exactly on the rim: at 13 knots a knot is 164 / 13 = 12.6 plot pixels.
// Must run before anything that uses pixelPerSpeed_: path, marks, dots and rings.
void GhostPolarLayer::calculatePixelDimensions() {
    pixelPerSpeed_ = CENTRE / owner_.maxBoatSpeed();
}

double GhostPolarLayer::getMaxForCircles() const {
    return std::floor(owner_.maxBoatSpeed());
}

// Polar angles count clockwise from the top while cos and sin start at the right, hence the 90
// degrees taken off. Since y grows downwards, the turn stays clockwise: direction 90 lies to the
// right of the centre, 180 below it.
float GhostPolarLayer::getX(double speed, double direction) const {
    return static_cast<float>((CENTRE + speed * pixelPerSpeed_ * std::cos((direction - 90) * DEG)) /
                              env_.screenScaleRatio);
}

float GhostPolarLayer::getY(double speed, double direction) const {
    return static_cast<float>((CENTRE + speed * pixelPerSpeed_ * std::sin((direction - 90) * DEG)) /
                              env_.screenScaleRatio);
}

ImagePtr GhostPolarLayer::makeImage(const TexturePtr& texture) const {
    auto image = std::make_shared<Image>(texture);
    // With the pivot in the middle, setPosition() puts the centre of the picture, not its corner,
    // on the plotted point.
    image->setPivot(image->width() / 2, image->height() / 2);
    return image;
}

// The validity test also protects the scale, which divides by a maximum speed, and the table
// lookup, which gets a wind of 0 to 29. The scale comes first because the path and marks are
// measured with it.
void GhostPolarLayer::draw(bool withBitmap) {
    if (!owner_.isPolarValid()) return;
    calculatePixelDimensions();
    rings_ = ringsFor(getMaxForCircles());
    path_.clear();
    path_.emplace_back(CENTRE, CENTRE);
    const PolarTable& table = env_.polar.polarTableFromFile();
    const int w = owner_.windSpeed();
    for (int angle = 0; angle < 360; ++angle) {
        const PolarBoatSpeed* cell = table.getValueForWSpeedAndDirection(w, angle);
        // An angle without a value adds no point, so the curve runs straight from the previous
        // point to the next one.
        if (!cell) continue;
        const double s = cell->cardinalHardCalculated * pixelPerSpeed_;
        path_.emplace_back(CENTRE + s * std::cos((angle - 90) * DEG),
                           CENTRE + s * std::sin((angle - 90) * DEG));
    }
    // On the low-memory device the path alone is kept, and activate() paints the bitmap from it
    // when the layer is shown.
    if (!env_.lowMemory || withBitmap) createPolarBitmapData();
    placeMarks();
}

void GhostPolarLayer::placeMarks() {
    const auto& rows = env_.polar.polarTableFromFile().bestVmg();
    const int w = owner_.windSpeed();
    // The row is optional as well as bounded, so a wind without best-VMG values moves no mark.
    if (w < 0 || w >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(w)]) return;
    const auto& row = *rows[static_cast<std::size_t>(w)];
    for (std::size_t q = 0; q < row.size(); ++q) {
        // Marks are made the first time a quadrant needs one and only moved later, which is why
        // reset() can leave them in place.
        if (marks_.size() <= q) {
            marks_.push_back(makeImage(owner_.vmgTexture()));
            addChild(marks_.back());
        }
        marks_[q]->setPosition(getX(row[q].boatSpeed, row[q].angle),
                               getY(row[q].boatSpeed, row[q].angle));
    }
}

void GhostPolarLayer::createPolarShape(QImage& into) const {
    // One point is just the centre, with no value to draw a line to.
    if (path_.size() < 2) return;
    QPainter p(&into);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape(path_.front());
    for (std::size_t i = 1; i < path_.size(); ++i) shape.lineTo(path_[i]);
    p.setPen(QPen(rgb(owner_.color()), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// Does nothing while a bitmap exists. Here the rings go into their own bitmap, apart from the
// curve; the auto variant merges the two.
void GhostPolarLayer::createPolarBitmapData() {
    if (polarBitmap_) return;
    polarBitmap_ = std::make_unique<QImage>(transparent(SIZE, SIZE));
    createPolarShape(*polarBitmap_);
    drawCircles();
}

void GhostPolarLayer::drawCircles() {
    if (circlesBitmap_) return;
    // Made before the test for empty rings, so circlesBitmap_ is never null after this call and
    // the auto variant can dereference it.
    circlesBitmap_ = std::make_unique<QImage>(transparent(SIZE, SIZE));
    if (rings_.empty()) return;
    QPainter p(circlesBitmap_.get());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(rgb(RING_COLOR), 1));
    p.setBrush(Qt::NoBrush);
    for (auto it = rings_.rbegin(); it != rings_.rend(); ++it) {
        // Cut to whole pixels, and in the same way for the labels below, so both agree: ring 12 at
        // 12.6 pixels a knot has radius 151.
        const int radius = static_cast<int>(*it * pixelPerSpeed_);
        p.drawEllipse(QPointF(CENTRE, CENTRE), radius, radius);
    }
    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    p.setFont(font);
    p.setPen(rgb(LABEL_COLOR));
    for (int ring : rings_) {
        const int radius = static_cast<int>(ring * pixelPerSpeed_);
        const QString text = QString::number(ring);
        // The label starts at the vertical centre line, 8 pixels above the top of its ring: for
        // radius 151 its top is at 164 - 151 - 8 = 5.
        const QRect box(static_cast<int>(CENTRE), static_cast<int>(CENTRE) - radius - 8,
                        metrics.horizontalAdvance(text) + 2, metrics.height());
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void GhostPolarLayer::disposePolars() {
    if (!curve_) return;
    curve_->removeFromParent(true);
    curve_.reset();
}

// The old curve goes first, so that repeated calls never stack two. A bitmap freed by deactivate()
// is painted again from path_, which survives that call. Adding the curve last puts it over the
// marks and dots.
void GhostPolarLayer::activate() {
    disposePolars();
    if (!polarBitmap_) createPolarBitmapData();
    curve_ = std::make_shared<Image>(
        Texture::fromImage(*polarBitmap_, static_cast<float>(env_.screenScaleRatio)));
    curve_->setTouchable(false);
    addChild(curve_);
    active_ = true;
    setVisible(true);
}

void GhostPolarLayer::deactivate() {
    disposePolars();
    // Only the pixels are given up; path_, rings_ and the scale stay, and they are enough to paint
    // both bitmaps again.
    if (env_.lowMemory) {
        polarBitmap_.reset();
        circlesBitmap_.reset();
    }
    active_ = false;
    setVisible(false);
}

// With the path gone, draw() has to run before the next activate(): otherwise an empty bitmap
// would be painted and then kept by the cache.
void GhostPolarLayer::reset() {
    disposePolars();
    polarBitmap_.reset();
    circlesBitmap_.reset();
    path_.clear();
    for (const ImagePtr& dot : dots_) dot->removeFromParent(true);
    dots_.clear();
}

void GhostPolarLayer::addWind(int index, double speed, double direction, double alpha) {
    // The limit is the whole-knot ring maximum, not the exact one: with a maximum of 12.7, a dot
    // at 12.3 is left out.
    if (index < 0 || speed > getMaxForCircles()) {
        // Left out: its image, if it has one, must not show a dot of earlier data.
        if (index >= 0 && static_cast<std::size_t>(index) < dots_.size())
            dots_[static_cast<std::size_t>(index)]->setVisible(false);
        return;
    }
    const auto n = static_cast<std::size_t>(index);
    // Number 5 with three images present adds slots 3, 4 and 5, hidden until their own number is
    // placed.
    while (dots_.size() <= n) {
        // A slot for each number, so that a dot keeps its image from one
        // drawing to the next even when the ones before it are left out.
        dots_.push_back(makeImage(owner_.windDotTexture()));
        dots_.back()->setVisible(false);
        dots_.back()->setTouchable(false);
        // The dots lie beneath the curve image.
        if (curve_)
            addChildAt(dots_.back(), getChildIndex(curve_.get()));
        else
            addChild(dots_.back());
    }
    const ImagePtr& dot = dots_[n];
    dot->setAlpha(static_cast<float>(alpha));
    dot->setPosition(getX(speed, direction), getY(speed, direction));
    dot->setVisible(true);
}

// --- AutoPolarLayer --------------------------------------------------------

void AutoPolarLayer::calculatePixelDimensions() {
    pixelPerSpeed_ = (CENTRE - PolarLayer::MARGIN) / owner_.maxPolarSpeed();
}

// addWind() uses this limit too, so the auto sublayer can leave out a dot that the ghost sublayer
// shows.
double AutoPolarLayer::getMaxForCircles() const {
    return std::floor(owner_.maxPolarSpeed());
}

void AutoPolarLayer::createPolarBitmapData() {
    if (polarBitmap_) return;
    polarBitmap_ = std::make_unique<QImage>(transparent(SIZE, SIZE));
    // The rings are copied in before the curve is painted, so the curve lies over them.
    drawCircles();
    QPainter p(polarBitmap_.get());
    p.drawImage(0, 0, *circlesBitmap_);
    // Qt allows one active painter on an image at a time, and createPolarShape() opens its own.
    p.end();
    createPolarShape(*polarBitmap_);
}

// --- PolarLayer ------------------------------------------------------------

PolarLayer::PolarLayer(const PolarLayerEnv& env, int windSpeed, double maxBoatSpeed,
                       std::uint32_t color)
    : env_(env), windSpeed_(windSpeed), maxBoatSpeed_(maxBoatSpeed), color_(color) {
    setVisible(false);
    setTouchable(false);
    // Both textures must exist before the sublayers draw, since placeMarks() and addWind() fetch
    // them from this owner.
    vmgTexture_ = markTexture(color, env.screenScaleRatio);
    windDotTexture_ = dotTexture(color, env.screenScaleRatio);
    ghost_ = std::make_shared<GhostPolarLayer>(*this, env);
    auto_ = std::make_shared<AutoPolarLayer>(*this, env);
    ghost_->setVisible(false);
    auto_->setVisible(false);
    addChild(ghost_);
    addChild(auto_);
    testExistence();
    if (exists_) {
        ghost_->draw();
        auto_->draw();
    }
    if (!env.lowMemory) drawAllDots();
}

PolarLayer::~PolarLayer() = default;

// A maximum of zero or infinity counts as no polar, because the auto scale divides by it.
// maxPolarSpeed_ keeps its former value when the test fails, so it means something only while
// exists_ is true.
void PolarLayer::testExistence() {
    const auto max = env_.polar.polarTableFromFile().findMaxForWind(windSpeed_);
    exists_ = max && max->maxSpeed != 0 && std::isfinite(max->maxSpeed);
    if (exists_) maxPolarSpeed_ = max->maxSpeed;
}

void PolarLayer::activate(int mode, bool active) {
    if (!exists_) return;
    mode_ = mode;
    setVisible(active);
    // Both are switched off before one is switched on, so a change of mode never leaves two
    // showing. Any mode other than GHOST_MODE selects the auto sublayer.
    ghost_->deactivate();
    auto_->deactivate();
    if (!active) return;
    if (mode == GHOST_MODE)
        ghost_->activate();
    else
        auto_->activate();
}

void PolarLayer::reInit() {
    testExistence();
    if (exists_) {
        ghost_->draw();
        auto_->draw();
    }
    drawAllDots();
}

void PolarLayer::drawAllDots() {
    // A negative wind would turn into a huge index in the unsigned cast below.
    if (windSpeed_ < 0) return;
    const PolarDataWindLayer* layer =
        env_.polar.dataContainer().getPolarDataWindLayerAtWind(static_cast<unsigned>(windSpeed_));
    if (!layer) return;
    int n = 0;
    const auto& angles = layer->container();
    for (std::size_t angle = 0; angle < angles.size(); ++angle) {
        const auto& bins = angles[angle];
        for (std::size_t bin = 0; bin < bins.size(); ++bin) {
            // The cell's number sets the opacity: bin 63 of angle 40 holding 3 becomes a dot at
            // 6.3 knots, 40 degrees, alpha 0.3.
            const int k = bins[bin];
            if (k == 0) continue;
            const double speed = static_cast<double>(bin) / 10;
            const auto direction = static_cast<double>(angle);
            ghost_->addWind(n, speed, direction, k * 0.1);
            auto_->addWind(n, speed, direction, k * 0.1);
            // Counts each filled cell, even one a sublayer leaves out, so a dot has the same
            // number in both.
            ++n;
        }
    }
    // Slots beyond the last dot keep nothing of an earlier cloud.
    for (GhostPolarLayer* sub :
         {static_cast<GhostPolarLayer*>(ghost_.get()), static_cast<GhostPolarLayer*>(auto_.get())})
        for (std::size_t i = static_cast<std::size_t>(n); i < sub->dots().size(); ++i)
            sub->dots()[i]->setVisible(false);
}

// Draws nothing itself; reInit() builds the sublayers again from the new table and maximum.
void PolarLayer::reset(double maxBoatSpeed) {
    maxBoatSpeed_ = maxBoatSpeed;
    testExistence();
    ghost_->reset();
    auto_->reset();
}

void PolarLayer::redrawGhost(double maxBoatSpeed) {
    maxBoatSpeed_ = maxBoatSpeed;
    ghost_->reset();
    // The bitmap is forced even on the low-memory device, so that ghostBitmap() has something to
    // hand out until emptyGhost() frees it.
    ghost_->draw(true);
}

void PolarLayer::emptyGhost() {
    if (env_.lowMemory) ghost_->deactivate();
}

}  // namespace ulvar
