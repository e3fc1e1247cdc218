#include "gauges/WindAngleDial.h"

#include "core/DerivedRecords.h"
#include "display/Touch.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"

#include <cmath>

namespace ulvar {

using dials::DigitPair;
using dials::startBlink;
using dials::stopBlink;

namespace {

const QString BASIC = QStringLiteral("basic_common");
const QString WIND = QStringLiteral("wind_common");
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// Where a pointer stands with the zoom on, and whether the angle lies outside
// the spread sector (the main needle then shows at half opacity).
struct ZoomTurn {
    double angle;
    bool outside;
};
ZoomTurn zoomTurn(double a) {
    const double m = std::fabs(a);
    if (m < 10) return {0, true};
    if (m > 70) return {180, true};
    return {a < 0 ? 3 * a + 30 : 3 * a - 30, false};
}

}  // namespace

const WindAngleKind ApparentWindAngle::KIND{QStringLiteral("app_wind"),
                                            RecordKey::apparentwind,
                                            RecordKey::truewindc,
                                            QStringLiteral("apparentwind.windSpeed"),
                                            QStringLiteral("apparentWindAnalogBackground"),
                                            QStringLiteral("apparentWindDigitalBackground"),
                                            false};
const WindAngleKind TrueWindAngle::KIND{QStringLiteral("true_wind"),
                                        RecordKey::truewindc,
                                        RecordKey::apparentwind,
                                        QStringLiteral("truewindc.windSpeed"),
                                        QStringLiteral("trueWindAnalogBackground"),
                                        QStringLiteral("trueWindDigitalBackground"),
                                        true};

WindAngleDial::WindAngleDial(const InstrumentContext& context, const WindAngleKind& kind)
    : BaseInstrument(context, context.assets.getInstrument(kind.atlas)),
      kind_(kind),
      angleField_(*LiveData::field(kind.main, QStringLiteral("windAngle"))),
      speedField_(*LiveData::field(kind.main, QStringLiteral("windSpeed"))),
      secondAngleField_(*LiveData::field(kind.second, QStringLiteral("windAngle"))) {}

WindAngleDial::~WindAngleDial() = default;

std::optional<WindAngleDial::Wind> WindAngleDial::windOf(const BaseSailData& record) {
    if (const auto* r = dynamic_cast<const ApparentWind*>(&record))
        return Wind{r->windAngle->value(), *r->windSpeed};
    if (const auto* r = dynamic_cast<const TrueWindC*>(&record))
        return Wind{r->windAngle->value(), *r->windSpeed};
    return std::nullopt;
}

void WindAngleDial::buildComponents() {
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    if (!atlas) return;
    const TexturePtr basic = context().assets.getAtlas(BASIC);
    const TexturePtr wind = context().assets.getAtlas(WIND);

    analogBgGroup_ = std::make_shared<DynamicSprite>();
    atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.instance2"), *analogBgGroup_);
    atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.instance11"),
                                         *analogBgGroup_);
    analogBackgroundBatch_ =
        dials::batchInto(context().textures, *this, QStringLiteral("analogBackground"),
                         analogBgGroup_, kind_.analogBackground);

    analog_ = std::make_shared<DynamicSprite>();
    analogi_ = std::make_shared<DynamicSprite>();
    anim_ = atlas->getComponentAsAnimatedSpriteWithParent(wind, QStringLiteral("analog.anim"),
                                                          *analog_);
    const auto buildZoom = [&](DynamicSprite& layer) {
        zoomBtn_ =
            atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.zoom_btn"), layer);
        if (zoomBtn_) zoomBtn_->setScaleX(-zoomBtn_->scaleX());  // drawn mirrored
        zoomIn_ =
            atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.ico_zoomin"), layer);
        zoomOut_ =
            atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.ico_zoomout"), layer);
    };
    if (!kind_.zoomOnTop) buildZoom(*analog_);
    needle_ =
        atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.mutato"), *analog_);
    second_ =
        atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.mutato1"), *analog_);
    maxMarker_ =
        atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.max"), *analog_);
    minMarker_ =
        atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.min"), *analog_);
    addChild(analog_);
    setPart(QStringLiteral("analog"), analog_);

    centerGroup_ = std::make_shared<DynamicSprite>();
    atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.instance7"), *centerGroup_);
    analogUnit_ =
        atlas->getComponentAsTextFieldWithParent(QStringLiteral("analog.ulabel"), *centerGroup_);
    analogDigits_ = DigitPair::of(atlas->getTextFieldComponentWithParent(
        basic, QStringLiteral("analog.digi"), *analogi_, centerGroup_.get(), VAlign::Top,
        HAlign::Right, 0.9f));
    const Fit centerFit = fitSpriteInPivot(*centerGroup_);
    centerBatch_ = dials::batchInto(context().textures, *this, QStringLiteral("center"),
                                    centerGroup_, QStringLiteral("windAnalogCenter"), centerFit);
    setPart(QStringLiteral("centerParts"), centerGroup_);

    if (kind_.zoomOnTop) buildZoom(*analogi_);
    addChild(analogi_);
    setPart(QStringLiteral("analogi"), analogi_);

    digitalGroup_ = std::make_shared<DynamicSprite>();
    digital_ = std::make_shared<DynamicSprite>();
    atlas->getComponentAsImageWithParent(wind, QStringLiteral("digital.instance12"),
                                         *digitalGroup_);
    pairs_ = dials::WindDigitalPairs(*atlas, basic, *digital_, *digitalGroup_);
    sideLabel_ = atlas->getComponentAsTextFieldWithParent(
        QStringLiteral("digital.sidelabel"), *digitalGroup_, VAlign::Bottom, HAlign::Center, 0.85f);
    digitalUnit_ =
        atlas->getComponentAsTextFieldWithParent(QStringLiteral("digital.ulabel"), *digitalGroup_);
    digitalBackgroundBatch_ =
        dials::batchInto(context().textures, *this, QStringLiteral("digitalBackground"),
                         digitalGroup_, kind_.digitalBackground);
    setPart(QStringLiteral("digitalParts"), digitalGroup_);
    addChild(digital_);
    setPart(QStringLiteral("digital"), digital_);

    if (needle_) forgatMutato_ = std::make_unique<ForgatHandler>(needle_, *this);
    if (second_) forgatMutato1_ = std::make_unique<ForgatHandler>(second_, *this);
}

void WindAngleDial::initMinMax() {
    addMinMax(kind_.minMaxKey);
}

void WindAngleDial::constructed() {
    initMinMax();
    if (!analog_) return;
    if (zoomIn_) zoomIn_->setVisible(true);
    if (zoomOut_) zoomOut_->setVisible(false);
    vanzoom_ = false;
    if (anim_) {
        anim_->setDuration(ZOOM_SECONDS);
        anim_->setCurrentFrame(0);
    }
    showAnalog(true);
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); }, this);
    actualState_ = QStringLiteral("analog_apparentw_nincszoom");
    fillChunks();
    mainInvalid();
    secondInvalid();
    writeUnitLabels();
}

bool WindAngleDial::analogShown() const {
    return analog_ && analog_->visible();
}

void WindAngleDial::showAnalog(bool analog) {
    analog_->setVisible(analog);
    analogi_->setVisible(analog);
    centerBatch_->quadBatch()->setVisible(analog);
    digitalBackgroundBatch_->quadBatch()->setVisible(!analog);
    digital_->setVisible(!analog);
}

void WindAngleDial::onTouch(TouchEvent& event) {
    const Touch* end = touchIsEnd(event);
    if (!end) return;
    for (const DisplayObjectPtr& zoom : {zoomBtn_, zoomIn_, zoomOut_}) {
        if (zoom && end->isTouching(zoom.get())) {
            zoomBtnHandler();
            return;
        }
    }
    digitalis();
}

void WindAngleDial::updateDatas(const LiveData& datas, bool needTween) {
    if (!analog_) return;
    Blinker& blinker = context().blinker;
    if (datas.freshness(kind_.main) != Freshness::Invalid) {
        stopBlink(blinker, needle_);
        stopBlink(blinker, analogDigits_.part);
        stopBlink(blinker, pairs_.digi1.part);
        stopBlink(blinker, pairs_.digi2.part);
        const std::optional<double> speed = datas.reading(speedField_);
        if (speed) {
            analogDigits_.show(splitter_, *speed);
            pairs_.digi2.show(splitter_, *speed);
        } else {
            analogDigits_.placeholder();
            pairs_.digi2.placeholder();
        }
        const std::optional<double> angle = datas.reading(angleField_);
        const std::optional<Wind> wind = windOf(datas.record(kind_.main));
        if (!angle || !std::isfinite(*angle) || !wind) {
            // No angle to show: no needle, no side, the range as it was.
            lastMain_.reset();
            forgatMutato_->forgat(NONE);
            pairs_.digi1.placeholder();
            if (!sideText_.isEmpty()) {
                sideText_.clear();
                dials::setText(sideLabel_, sideText_);
                digitalBackgroundBatch_->render();
            }
        } else {
            double a = *angle;
            lastMain_ = Wind{a, wind->speed};
            const QLatin1String side = a > 0 ? QLatin1String("STBD") : QLatin1String("PORT");
            if (sideText_ != side) {
                sideText_ = side;
                dials::setText(sideLabel_, sideText_);
                digitalBackgroundBatch_->render();
            }
            turnMain(a, needTween);
            pairs_.digi1.show(splitter_, std::fabs(a));
            if (a < 0) a += 360;
            storeChunkAngle(a);
            if (std::isfinite(intMin_)) pairs_.digimin1.show(splitter_, intMin_);
            if (std::isfinite(intMax_)) pairs_.digimax1.show(splitter_, intMax_);
            minMaxRotate();
        }
    }
    if (datas.freshness(kind_.second) != Freshness::Invalid) {
        stopBlink(blinker, second_);
        const std::optional<double> angle = datas.reading(secondAngleField_);
        if (angle && std::isfinite(*angle)) {
            lastSecondAngle_ = *angle;
            turnSecond(*angle, needTween);
        } else {
            lastSecondAngle_.reset();
            forgatMutato1_->forgat(NONE);
        }
    }
}

void WindAngleDial::turnMain(double angle, bool needTween) {
    if (!vanzoom_) {
        needle_->setAlpha(1);
        forgatMutato_->forgat(angle, {needTween});
        return;
    }
    const ZoomTurn t = zoomTurn(angle);
    needle_->setAlpha(t.outside ? 0.5f : 1.f);
    forgatMutato_->forgat(t.angle, {needTween});
}

void WindAngleDial::turnSecond(double angle, bool needTween) {
    forgatMutato1_->forgat(vanzoom_ ? zoomTurn(angle).angle : angle, {needTween});
}

void WindAngleDial::minMaxRotate() {
    const std::pair<DisplayObjectPtr, double> ends[] = {{minMarker_, intMin_},
                                                        {maxMarker_, intMax_}};
    for (int i = 0; i < 2; ++i) {
        const auto& [marker, end] = ends[i];
        if (!marker || !std::isfinite(end)) continue;
        const bool isMin = i == 0;
        if (!vanzoom_) {
            marker->setVisible(true);
            // A minimum of 0 is the bow itself.
            dials::setDegrees(*marker, !isMin && end == 360 ? 180 : end);
            continue;
        }
        double s;
        if (isMin)
            s = end == 0 ? -180 : end > 180 ? end - 360 : end;
        else
            s = end == 360 ? 180 : end > 180 ? end - 360 : end;
        const double m = std::fabs(s);
        if (m < 10 || m > 70) {
            marker->setVisible(false);
            continue;
        }
        marker->setVisible(true);
        dials::setDegrees(*marker, s < 0 ? 3 * s + 30 : 3 * s - 30);
    }
}

void WindAngleDial::zoomBtnHandler() {
    if (!analog_) return;
    setZoom(!vanzoom_, true);
    storeState();
    if (lastMain_) {
        turnMain(lastMain_->angle, true);
        minMaxRotate();
    }
    if (lastSecondAngle_) turnSecond(*lastSecondAngle_, true);
}

void WindAngleDial::setZoom(bool on, bool animate) {
    vanzoom_ = on;
    if (anim_) {
        if (animate)
            anim_->playTo(on ? ZOOM_FRAME : 0);
        else
            anim_->setCurrentFrame(on ? ZOOM_FRAME : 0);
    }
    if (zoomIn_) zoomIn_->setVisible(!on);
    if (zoomOut_) zoomOut_->setVisible(on);
}

void WindAngleDial::digitalis() {
    if (!analog_) return;
    showAnalog(!analogShown());
    storeState();
}

void WindAngleDial::storeState() {
    actualState_ = QString::fromLatin1(analogShown() ? "analog_" : "digital_") +
                   QStringLiteral("apparentw_") +
                   QString::fromLatin1(vanzoom_ ? "vanzoom" : "nincszoom");
    if (IInstrumentStates* states = context().services.states) states->setState(id(), actualState_);
}

void WindAngleDial::updateState(const QString& stateType) {
    actualState_ = stateType;
    if (!analog_) return;
    if (stateType.contains(QLatin1String("digital")))
        showAnalog(false);
    else if (stateType.contains(QLatin1String("analog")))
        showAnalog(true);
    if (stateType.contains(QLatin1String("vanzoom")))
        setZoom(true, false);
    else if (stateType.contains(QLatin1String("nincszoom")))
        setZoom(false, false);
}

void WindAngleDial::dataPreInvalidated(RecordKey key) {
    if (!analog_) return;
    Blinker& blinker = context().blinker;
    if (key == kind_.main) {
        startBlink(blinker, needle_);
        startBlink(blinker, analogDigits_.part);
        startBlink(blinker, pairs_.digi1.part);
        startBlink(blinker, pairs_.digi2.part);
    } else if (key == kind_.second) {
        startBlink(blinker, second_);
    }
}

void WindAngleDial::dataInvalidated(RecordKey key) {
    if (!analog_) return;
    Blinker& blinker = context().blinker;
    if (key == kind_.main) {
        stopBlink(blinker, needle_);
        stopBlink(blinker, analogDigits_.part);
        stopBlink(blinker, pairs_.digi1.part);
        stopBlink(blinker, pairs_.digi2.part);
        for (auto& [k, m] : *minMaxVars()) m->reset(m->unitClass());
        mainInvalid();
    } else if (key == kind_.second) {
        stopBlink(blinker, second_);
        secondInvalid();
    }
}

void WindAngleDial::mainInvalid() {
    lastMain_.reset();
    forgatMutato_->forgat(NONE);
    if (minMarker_) minMarker_->setVisible(false);
    if (maxMarker_) maxMarker_->setVisible(false);
    fillChunks();
    for (const DigitPair* p : {&analogDigits_, &pairs_.digi1, &pairs_.digi2, &pairs_.digimin1,
                               &pairs_.digimax1, &pairs_.digimin2, &pairs_.digimax2})
        p->placeholder();
    sideText_.clear();
    dials::setText(sideLabel_, sideText_);
    digitalBackgroundBatch_->render();
}

void WindAngleDial::secondInvalid() {
    lastSecondAngle_.reset();
    forgatMutato1_->forgat(NONE);
}

void WindAngleDial::writeUnitLabels() {
    const QString unit = speedUnit_.getUnitShortString();
    dials::setText(analogUnit_, unit);
    dials::setText(digitalUnit_, unit);
    digitalBackgroundBatch_->render();
    centerBatch_->render();
}

void WindAngleDial::unitChanged() {
    if (!analog_) return;
    if (lastMain_) {
        analogDigits_.show(splitter_, lastMain_->speed);
        pairs_.digi2.show(splitter_, lastMain_->speed);
    }
    writeUnitLabels();
}

void WindAngleDial::minMaxChanged() {
    if (!analog_) return;
    pairs_.showSpeedRange(minMaxEntries(), kind_.minMaxKey, splitter_);
}

}  // namespace ulvar
