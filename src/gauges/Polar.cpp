/*
 * Plots boat speed against true wind angle on a polar diagram that has one layer per whole unit of
 * wind speed. updateDatas() rounds the wind to a layer number, setPointer() turns and cuts the
 * pointer to the boat speed, and switchLayer() moves the highlight from the previous layer to the
 * present one. Samples and newly loaded polar files arrive as events from the polar container and
 * may change maxBoatSpeed_, the common speed scale, after which the ghost images are rebuilt. A
 * tap on the mode controls switches between the ghost and auto views.
 */
#include "gauges/Polar.h"

#include "core/Settings.h"
#include "display/Quad.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "hub/LiveData.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "polar/PolarContainer.h"
#include "shell/AppProperties.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;
const QString ATLAS = QStringLiteral("polar");

QImage emptyPlotBitmap() {
    // A new QImage has undefined pixels, so the fill is required before anything is composed on
    // it.
    QImage image(GhostPolarLayer::SIZE, GhostPolarLayer::SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The raw value (internal unit) of a record's field, when it holds a reading.
std::optional<double> rawReading(const LiveData& datas, RecordKey key, const QString& name) {
    // Gives nothing if the field is unknown, has no reading or has no unit. The result does not
    // follow the display unit, which matters because the wind speed serves as an index into
    // layers_.
    const std::optional<FieldRef> field = LiveData::field(key, name);
    if (!field || !datas.reading(*field)) return std::nullopt;
    const auto unit = datas.record(key).unitField(name);
    if (!unit) return std::nullopt;
    return unit->getPureData();
}

}  // namespace

// services.polar is dereferenced here and must not be null; services.speedToUse may be null, and
// the speed through the water is then used.
Polar::Polar(const InstrumentContext& context, const PolarInstrumentServices& services)
    : BaseInstrument(context, context.assets.getInstrument(ATLAS)),
      services_(services),
      env_{*services.polar, context.properties.screenScaleRatio(),
           context.properties.isJunkIpad()} {}

Polar::~Polar() {
    services_.polar->removeEventListenersOf(this);
    // pointer_ is made by the first updateDatas() call, so it is still null if no record ever
    // came.
    if (pointer_) context().blinker.removeObject(pointer_.get());
    if (marker_) context().blinker.removeObject(marker_.get());
}

void Polar::buildComponents() {
    const auto ratio = static_cast<float>(env_.screenScaleRatio);
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    const TexturePtr picture = context().assets.getAtlas(ATLAS);
    // This size is for a missing atlas; otherwise the atlas frame gives it. Pixel sizes are
    // divided by the screen scale ratio throughout to get display units.
    float width = 400 / ratio, height = 350 / ratio;
    if (atlas)
        if (const InstrumentTextureInfo* frame = atlas->getTextureInfo(QStringLiteral("analog")))
            width = frame->origin.width, height = frame->origin.height;

    auto parts = std::make_shared<DynamicSprite>();
    backgroundParts_ = parts;
    if (atlas)
        for (const char* name : {"instance2", "instance3", "instance4", "instance10"})
            atlas->getComponentAsImageWithParent(picture, QStringLiteral("analog.") + name, *parts);
    if (atlas) {
        auto readout = atlas->getTextFieldComponentWithParent(
            picture, QStringLiteral("analog.maxWind"), *this, parts.get());
        if (readout) wind_ = readout->partAs<TextField>(QStringLiteral("digi_a"));
        name_ = atlas->getComponentAsTextFieldWithParent(QStringLiteral("analog.polar_name"), *this,
                                                         VAlign::Top, HAlign::Left);
    }
    if (name_) name_->setAutoScale(true);
    background_ =
        std::make_unique<InstrumentQuadBatcher>(context().textures, width, height, BACKGROUND);
    background_->addDisplayObject(parts);
    // The text fields are already children of the gauge by now, so the background goes in at index
    // 0 to lie beneath them.
    addChildAt(background_->quadBatch(), 0);

    plot_ = std::make_shared<DynamicSprite>();
    plot_->setPosition(static_cast<float>(PLOT_X) / ratio, static_cast<float>(PLOT_Y) / ratio);
    plot_->setTouchable(false);
    addChild(plot_);
    setPart(QStringLiteral("polar"), plot_);
    if (atlas)
        marker_ =
            atlas->getComponentAsImageWithParent(picture, QStringLiteral("analog.bigyo"), *plot_);
    // An Image without a texture takes the marker's place when the atlas has none, since the
    // pointer code uses marker_ without a null check.
    if (!marker_) {
        marker_ = std::make_shared<Image>(nullptr);
        plot_->addChild(marker_);
        plot_->setPart(QStringLiteral("bigyo"), marker_);
    }
    marker_->setVisible(false);

    if (atlas) {
        for (const char* name : {"switch_btn3", "ico_ghost", "ico_auto"})
            if (auto control = atlas->getComponentAsImageWithParent(
                    picture, QStringLiteral("analog.") + name, *this))
                modeControls_.push_back(control);
        ghostIcon_ = part(QStringLiteral("ico_ghost"));
        autoIcon_ = part(QStringLiteral("ico_auto"));
    }
}

void Polar::constructed() {
    PolarContainer& polar = *services_.polar;
    polar.addEventListener(
        PolarEvent::POLAR_EVENT,
        [this](Event& e) {
            if (auto* event = dynamic_cast<PolarEvent*>(&e)) onSample(*event);
        },
        this);
    polar.addEventListener(
        PolarEvent::POLAR_FILE_LOADED, [this](Event&) { onFileLoaded(); }, this);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        const auto& touch = static_cast<const TouchEvent&>(e);
        // The touch must begin on a control to count. The answer is kept until the touch ends, and
        // where the finger is lifted plays no part.
        if (const Touch* began = touch.getTouch(this, TouchPhase::Began)) {
            tapOnControl_ = false;
            for (const DisplayObjectPtr& control : modeControls_)
                tapOnControl_ = tapOnControl_ || began->isTouching(control.get());
        }
        if (touchIsEnd(touch) && tapOnControl_) switchMode();
    });
    // The layers have to exist before applyMode(), which calls activate() on every entry of
    // layers_.
    createLayers();
    applyMode();
    showWind();
    showPolarName();
}

// Takes the highest speed found in the polar table and in the recorded data of all wind layers, so
// that one scale fits everything: a table peak of 12.4 and a recorded 13.1 give 13.1. Winds
// without recorded data are skipped.
void Polar::computeMaxBoatSpeed() {
    double max = services_.polar->polarTableFromFile().getAbsoluteMax();
    const PolarDataContainer& cloud = services_.polar->dataContainer();
    for (unsigned w = 0; w < LAYERS; ++w)
        if (const PolarDataWindLayer* layer = cloud.getPolarDataWindLayerAtWind(w))
            max = std::max(max, layer->maxSpeed());
    maxBoatSpeed_ = max;
}

void Polar::createLayers() {
    computeMaxBoatSpeed();
    for (int w = 0; w < LAYERS; ++w) {
        auto layer = std::make_shared<PolarLayer>(env_, w, maxBoatSpeed_,
                                                  COLOR_CODES[static_cast<std::size_t>(w)]);
        // Every wind gets a layer object, even one without data, so entries of layers_ can be used
        // without null checks. Those whose exists() is false stay out of the plot.
        layers_[static_cast<std::size_t>(w)] = layer;
        if (layer->exists()) plot_->addChild(layer);
    }
    const auto ratio = static_cast<float>(env_.screenScaleRatio);
    ghostCircles_ = std::make_shared<Image>(Texture::fromImage(emptyPlotBitmap(), ratio));
    ghost_ = std::make_shared<Image>(Texture::fromImage(emptyPlotBitmap(), ratio));
    ghost_->setAlpha(static_cast<float>(PolarLayer::ALPHA));
    ghostCircles_->setTouchable(false);
    ghost_->setTouchable(false);
    // The two shared ghost images are added after the layers and so lie above them; onFileLoaded()
    // keeps that order.
    plot_->addChild(ghostCircles_);
    plot_->addChild(ghost_);
    plot_->setPart(QStringLiteral("ghostCircles"), ghostCircles_);
    plot_->setPart(QStringLiteral("ghost"), ghost_);
    redrawGhostImages(false);
}

void Polar::redrawGhostImages(bool fromFileLoad) {
    ghostBitmap_ = emptyPlotBitmap();
    circlesBitmap_ = emptyPlotBitmap();
    PolarLayer* ringLayer = nullptr;
    {
        // All ghosts are painted into one bitmap, and each layer's own is released as soon as it
        // has been copied. The enclosing block ends this painter before ghostBitmap_ is turned
        // into a texture.
        QPainter composite(&ghostBitmap_);
        for (const PolarLayerPtr& layer : layers_) {
            if (!layer->exists()) continue;
            if (fromFileLoad) {
                layer->reInit();
                if (env_.lowMemory) layer->redrawGhost(maxBoatSpeed_);
            } else {
                layer->redrawGhost(maxBoatSpeed_);
            }
            if (const QImage* bitmap = layer->ghostBitmap()) composite.drawImage(0, 0, *bitmap);
            layer->emptyGhost();
            if (!ringLayer) ringLayer = layer.get();
        }
    }
    if (ringLayer) {
        // Every ghost sublayer carries the same rings: one of them gives them.
        if (env_.lowMemory) ringLayer->redrawGhost(maxBoatSpeed_);
        if (const QImage* rings = ringLayer->ghostLayer().circlesBitmap()) {
            QPainter p(&circlesBitmap_);
            p.drawImage(0, 0, *rings);
        }
        if (env_.lowMemory) ringLayer->ghostLayer().deactivate();
    }
    const auto ratio = static_cast<float>(env_.screenScaleRatio);
    ghost_->setTexture(Texture::fromImage(ghostBitmap_, ratio));
    ghostCircles_->setTexture(Texture::fromImage(circlesBitmap_, ratio));
    ++ghostRebuilds_;
}

void Polar::applyMode() {
    // With windSpeed_ at -1, the value for no wind, no index matches and every layer is made
    // inactive.
    for (int w = 0; w < LAYERS; ++w)
        layers_[static_cast<std::size_t>(w)]->activate(mode_, w == windSpeed_);
    const bool ghost = mode_ == GHOST_MODE;
    ghost_->setVisible(ghost);
    ghostCircles_->setVisible(ghost);
    if (ghostIcon_) ghostIcon_->setVisible(ghost);
    if (autoIcon_) autoIcon_->setVisible(!ghost);
}

void Polar::switchMode() {
    mode_ = mode_ == GHOST_MODE ? AUTO_MODE : GHOST_MODE;
    applyMode();
    if (hasData_) {
        switchLayer();
        // The two modes can have different pixels per speed, so the pointer length is worked out
        // again for the new one.
        setPointer();
    }
}

bool Polar::isSpeedKey(RecordKey key) const {
    const bool stw = !services_.speedToUse || services_.speedToUse->selected() == SpeedToUse::STW;
    return key == (stw ? RecordKey::vhw : RecordKey::positionandspeed);
}

void Polar::updateDatas(const LiveData& datas, bool needTween) {
    (void)needTween;
    if (!pointer_) {
        const auto ratio = static_cast<float>(env_.screenScaleRatio);
        const float r = static_cast<float>(GhostPolarLayer::CENTRE) / ratio;
        pointer_ = std::make_shared<Sprite>();
        // The bar stands on the sprite's origin and reaches up by the plot radius. The origin is
        // placed at the plot's centre, so a rotation of the sprite swings the bar around the
        // centre.
        bar_ = std::make_shared<Quad>(2 / ratio, r, POINTER_COLOR);
        bar_->setPosition(-1 / ratio, -r);
        pointer_->addChild(bar_);
        pointer_->setPosition(r, r);
        pointer_->setTouchable(false);
        pointer_->setVisible(false);
        plot_->addChild(pointer_);
        plot_->setPart(QStringLiteral("pointer"), pointer_);
    }
    static const QString WIND_SPEED = QStringLiteral("windSpeed");
    static const QString WIND_DIRECTION = QStringLiteral("windDirection");
    static const QString WATER_SPEED = QStringLiteral("waterSpeed");
    static const QString SOG = QStringLiteral("sog");
    const bool stw = !services_.speedToUse || services_.speedToUse->selected() == SpeedToUse::STW;
    const RecordKey speedKey = stw ? RecordKey::vhw : RecordKey::positionandspeed;
    const auto tws = rawReading(datas, RecordKey::truewindc, WIND_SPEED);
    const auto twa = rawReading(datas, RecordKey::truewindc, WIND_DIRECTION);
    const auto vhw = rawReading(datas, RecordKey::vhw, WATER_SPEED);
    const auto sog = rawReading(datas, RecordKey::positionandspeed, SOG);
    // Wind and chosen speed must both be fresh and readable. Otherwise the pointer stays as it
    // was, and dataInvalidated() is what hides it.
    hasData_ = datas.freshness(RecordKey::truewindc) == Freshness::Fresh &&
               datas.freshness(speedKey) == Freshness::Fresh && tws && twa &&
               (stw ? vhw.has_value() : sog.has_value());
    if (hasData_) {
        context().blinker.removeObject(pointer_.get());
        context().blinker.removeObject(marker_.get());
        // The old wind must be saved before it is overwritten, because switchLayer() needs it to
        // deactivate the layer being left. Halves round up: 12.4 selects layer 12, and 12.5
        // selects 13.
        prevWindSpeed_ = windSpeed_;
        windSpeed_ = static_cast<int>(std::floor(*tws + 0.5));
        if (vhw) vhw_ = *vhw;
        if (sog) sog_ = *sog;
        speed_ = stw ? vhw_ : sog_;
        direction_ = *twa;
        setPointer();
        switchLayer();
    }
    showWind();
}

float Polar::pointerLength() const {
    if (!pointer_ || !pointer_->clipRect()) return 0;
    return pointer_->clipRect()->height;
}

void Polar::hidePointer() {
    if (pointer_) pointer_->setVisible(false);
    marker_->setVisible(false);
}

void Polar::setPointer() {
    if (!pointer_) return;
    const double ratio = env_.screenScaleRatio;
    // A wind beyond the last layer, or one the polar has no layer for, gives no speed scale, so
    // nothing is drawn. The range test must come first, as it guards the index.
    const bool inRange = windSpeed_ >= 0 && windSpeed_ < LAYERS;
    if (!inRange || !layers_[static_cast<std::size_t>(windSpeed_)]->exists()) {
        hidePointer();
        return;
    }
    const PolarLayer& layer = *layers_[static_cast<std::size_t>(windSpeed_)];
    const double p = mode_ == GHOST_MODE ? layer.ghostLayer().pixelPerSpeed()
                                         : layer.autoLayer().pixelPerSpeed();
    const double r = GhostPolarLayer::CENTRE / ratio;
    // A speed of 6 at 20 pixels per unit and a screen ratio of 2 gives a length of 60. An
    // infinite, NaN or negative result counts as 0.
    double length = speed_ * p / ratio;
    if (!std::isfinite(length) || length < 0) length = 0;
    // A speed beyond the plot's edge is cut to the radius, and the marker is set on the rim in the
    // same direction. Angle 0 is straight up, hence the 90 degrees taken off: 0 gives the top of
    // the circle and 90 its right side.
    if (length > r) {
        length = r;
        const double c = GhostPolarLayer::CENTRE;
        marker_->setPosition(
            static_cast<float>((c + c * std::cos((direction_ - 90) * DEG)) / ratio),
            static_cast<float>((c + c * std::sin((direction_ - 90) * DEG)) / ratio));
        marker_->setRotation(static_cast<float>(direction_ * DEG));
        marker_->setVisible(true);
    } else {
        marker_->setVisible(false);
    }
    pointer_->setVisible(true);
    pointer_->setRotation(static_cast<float>(direction_ * DEG));
    const auto w = static_cast<float>(2 / ratio);
    // The bar keeps its full height and the clip shows its lowest part, from the centre outwards.
    // pointerLength() reads the length back from this rectangle.
    pointer_->setClipRect(Rect{-w / 2, static_cast<float>(-length), w, static_cast<float>(length)});
}

// With activationOnly the present layer is activated again after a redraw, even though the wind
// has not changed. Otherwise the highlight moves, and an unchanged wind is left alone; winds
// outside the layers are skipped on either side.
void Polar::switchLayer(bool activationOnly) {
    const auto inRange = [](int w) { return w >= 0 && w < LAYERS; };
    if (activationOnly) {
        if (inRange(windSpeed_))
            layers_[static_cast<std::size_t>(windSpeed_)]->activate(mode_, true);
        return;
    }
    if (windSpeed_ == prevWindSpeed_) return;
    if (inRange(prevWindSpeed_))
        layers_[static_cast<std::size_t>(prevWindSpeed_)]->activate(mode_, false);
    if (inRange(windSpeed_)) layers_[static_cast<std::size_t>(windSpeed_)]->activate(mode_, true);
}

void Polar::showWind() {
    if (!wind_) return;
    if (windSpeed_ < 0)
        setTextIfChanged(wind_.get(), QLatin1String("--"));
    else
        setTextIfChanged(wind_.get(), splitter_.withValue(windSpeed_).a02().view());
}

void Polar::showPolarName() {
    if (!name_) return;
    const QString& name = services_.polar->polarTableName();
    QFont font(name_->fontName());
    // QFont accepts pixel sizes above zero only, hence the lower bound of 1.
    font.setPixelSize(std::max(1, static_cast<int>(name_->fontSize())));
    font.setBold(name_->bold());
    const QFontMetricsF metrics(font);
    const double room = name_->boxWidth();
    QString shown = name;
    // Looks for the shortest beginning of the name that no longer fits. If that is 15 characters,
    // the first 11 are kept and three dots added, 14 in all; if it is 4 or fewer, the dots stand
    // alone. A name that fits is shown whole.
    for (qsizetype n = 1; n <= name.size(); ++n) {
        if (metrics.horizontalAdvance(name.left(n)) <= room) continue;
        // Full: the face would shrink from here on.
        shown = (n > 4 ? name.left(n - 4) : QString()) + QStringLiteral("...");
        break;
    }
    name_->setText(shown);
}

void Polar::onSample(const PolarEvent& event) {
    if (!event.polarData) return;
    const double wind = std::floor(event.polarData->windSpeed + 0.5);
    // Written as a negated range so that NaN is refused too, before the cast to an index.
    if (!(wind >= 0 && wind < LAYERS)) return;
    const auto w = static_cast<std::size_t>(wind);
    if (!layers_[w]->exists()) return;
    const double before = maxBoatSpeed_;
    computeMaxBoatSpeed();
    // A new top speed changes the scale of every layer, so all ghosts are rebuilt and the present
    // layer is activated again. Otherwise the sample affects its own layer and just that one's
    // dots are drawn.
    if (maxBoatSpeed_ > before) {
        redrawGhostImages(false);
        switchLayer(true);
    } else {
        layers_[w]->drawAllDots();
    }
}

void Polar::onFileLoaded() {
    computeMaxBoatSpeed();
    // The plot holds exactly the layers the new table has, beneath the ghost images.
    for (const PolarLayerPtr& layer : layers_) {
        // reset() comes before exists() is asked, so that the answer is for the new table. A layer
        // that joins the plot is inserted at the index of ghostCircles_, which keeps it below both
        // ghost images.
        layer->reset(maxBoatSpeed_);
        const bool inPlot = layer->parent() == plot_.get();
        if (layer->exists() && !inPlot)
            plot_->addChildAt(layer, plot_->getChildIndex(ghostCircles_.get()));
        else if (!layer->exists() && inPlot)
            plot_->removeChild(layer.get());
    }
    redrawGhostImages(true);
    applyMode();
    showPolarName();
    switchLayer(true);
}

void Polar::dataInvalidated(RecordKey key) {
    if (key != RecordKey::truewindc && !isSpeedKey(key)) return;
    if (pointer_) context().blinker.removeObject(pointer_.get());
    context().blinker.removeObject(marker_.get());
    hidePointer();
    hasData_ = false;
    // Both winds go to -1, so the next valid record counts as a change and switchLayer() activates
    // its layer.
    windSpeed_ = prevWindSpeed_ = -1;
    for (const PolarLayerPtr& layer : layers_) layer->activate(mode_, false);
    showWind();
}

void Polar::dataPreInvalidated(RecordKey key) {
    if (key != RecordKey::truewindc && !isSpeedKey(key)) return;
    // Nothing is added if the pointer is already blinking, or if the rounded wind is 0 or unknown.
    // Hidden parts are left out as well.
    if (!pointer_ || context().blinker.containsObject(pointer_.get()) || windSpeed_ <= 0) return;
    if (pointer_->visible()) context().blinker.addObject(pointer_);
    if (marker_->visible()) context().blinker.addObject(marker_);
}

}  // namespace ulvar
