#include "gauges/GroundWind.h"

#include "core/SentenceRecords.h"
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
const QString OWN = QStringLiteral("ground_wind");
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
}  // namespace

GroundWind::GroundWind(const InstrumentContext& context)
    : BaseInstrument(context, context.assets.getInstrument(QStringLiteral("ground_wind"))),
      directionField_(*LiveData::field(RecordKey::mwd, QStringLiteral("windDirection"))),
      speedField_(*LiveData::field(RecordKey::mwd, QStringLiteral("windSpeed"))) {}

GroundWind::~GroundWind() = default;

void GroundWind::buildComponents() {
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    if (!atlas) return;
    const TexturePtr basic = context().assets.getAtlas(BASIC);
    const TexturePtr own = context().assets.getAtlas(OWN);

    analogBgGroup_ = std::make_shared<DynamicSprite>();
    atlas->getComponentAsImageWithParent(own, QStringLiteral("analog.instance2"), *analogBgGroup_);
    atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.instance8"),
                                         *analogBgGroup_);
    analogBackgroundBatch_ =
        dials::batchInto(context().textures, *this, QStringLiteral("analogBackground"),
                         analogBgGroup_, QStringLiteral("groundWindAnalogBackground"));

    analog_ = std::make_shared<DynamicSprite>();
    needle_ =
        atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.mutato"), *analog_);
    maxMarker_ =
        atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.max"), *analog_);
    minMarker_ =
        atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.min"), *analog_);
    addChild(analog_);
    setPart(QStringLiteral("analog"), analog_);

    analogi_ = std::make_shared<DynamicSprite>();
    centerGroup_ = std::make_shared<DynamicSprite>();
    atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.instance6"), *centerGroup_);
    analogUnit_ =
        atlas->getComponentAsTextFieldWithParent(QStringLiteral("analog.ulabel"), *centerGroup_);
    analogDigits_ = DigitPair::of(atlas->getTextFieldComponentWithParent(
        basic, QStringLiteral("analog.minidigi"), *analogi_, centerGroup_.get(), VAlign::Top,
        HAlign::Right, 0.9f));
    const Fit centerFit = fitSpriteInPosition(*centerGroup_);
    centerBatch_ = dials::batchInto(context().textures, *this, QStringLiteral("center"),
                                    centerGroup_, QStringLiteral("windAnalogCenter"), centerFit);
    setPart(QStringLiteral("centerParts"), centerGroup_);
    addChild(analogi_);
    setPart(QStringLiteral("analogi"), analogi_);

    digitalGroup_ = std::make_shared<DynamicSprite>();
    digital_ = std::make_shared<DynamicSprite>();
    atlas->getComponentAsImageWithParent(own, QStringLiteral("digital.instance9"), *digitalGroup_);
    pairs_ = dials::WindDigitalPairs(*atlas, basic, *digital_, *digitalGroup_);
    digitalUnit_ =
        atlas->getComponentAsTextFieldWithParent(QStringLiteral("digital.ulabel"), *digitalGroup_);
    digitalBackgroundBatch_ =
        dials::batchInto(context().textures, *this, QStringLiteral("digitalBackground"),
                         digitalGroup_, QStringLiteral("groundWindDigitalBackground"));
    setPart(QStringLiteral("digitalParts"), digitalGroup_);
    addChild(digital_);
    setPart(QStringLiteral("digital"), digital_);

    if (needle_) forgatHandler_ = std::make_unique<ForgatHandler>(needle_, *this);
}

void GroundWind::initMinMax() {
    addMinMax(MIN_MAX_KEY);
}

void GroundWind::constructed() {
    initMinMax();
    if (!analog_ || !forgatHandler_) return;
    showAnalog(true);
    addEventListener(
        TouchEvent::TOUCH,
        [this](Event& e) {
            if (touchIsEnd(static_cast<TouchEvent&>(e))) digitalis();
        },
        this);
    actualState_ = QStringLiteral("analog");
    fillChunks();
    invalid();
    writeUnitLabels();
}

void GroundWind::showAnalog(bool analog) {
    analog_->setVisible(analog);
    analogi_->setVisible(analog);
    centerBatch_->quadBatch()->setVisible(analog);
    digitalBackgroundBatch_->quadBatch()->setVisible(!analog);
    digital_->setVisible(!analog);
}

void GroundWind::digitalis() {
    if (!forgatHandler_) return;
    const bool toDigital = analogShown();
    showAnalog(!toDigital);
    actualState_ = toDigital ? QStringLiteral("digital") : QStringLiteral("analog");
    if (IInstrumentStates* states = context().services.states) states->setState(id(), actualState_);
}

void GroundWind::updateState(const QString& stateType) {
    actualState_ = stateType;
    if (!forgatHandler_) return;
    if (stateType == QLatin1String("digital"))
        showAnalog(false);
    else if (stateType == QLatin1String("analog"))
        showAnalog(true);
}

void GroundWind::updateDatas(const LiveData& datas, bool needTween) {
    if (!forgatHandler_ || datas.freshness(RecordKey::mwd) == Freshness::Invalid) return;
    Blinker& blinker = context().blinker;
    stopBlink(blinker, needle_);
    stopBlink(blinker, analogDigits_.part);
    stopBlink(blinker, pairs_.digi1.part);
    stopBlink(blinker, pairs_.digi2.part);

    const auto* mwd = dynamic_cast<const Mwd*>(&datas.record(RecordKey::mwd));
    lastSpeed_ = mwd ? std::optional<WindSpeed>(*mwd->windSpeed) : std::nullopt;
    const std::optional<double> speed = datas.reading(speedField_);
    if (speed) {
        pairs_.digi2.show(splitter_, *speed);
        analogDigits_.show(splitter_, *speed);
    } else {
        pairs_.digi2.placeholder();
        analogDigits_.placeholder();
    }

    // A malformed sentence may give 360 or more: shown, and swept, on one turn.
    const std::optional<double> reading = datas.reading(directionField_);
    const double d = reading ? dials::foldTurn(*reading) : NONE;
    if (!std::isfinite(d)) {
        forgatHandler_->forgat(NONE);
        pairs_.digi1.placeholder();
        return;
    }
    forgatHandler_->forgat(d, {needTween});
    pairs_.digi1.show(splitter_, d, true);
    storeChunkAngle(d);
    const std::pair<const DisplayObjectPtr*, std::pair<double, const DigitPair*>> ends[] = {
        {&minMarker_, {intMin_, &pairs_.digimin1}}, {&maxMarker_, {intMax_, &pairs_.digimax1}}};
    for (const auto& [marker, end] : ends) {
        if (!std::isfinite(end.first)) continue;
        if (*marker) {
            dials::setDegrees(**marker, end.first);
            (*marker)->setVisible(true);
        }
        end.second->show(splitter_, end.first, true);
    }
}

void GroundWind::dataPreInvalidated(RecordKey key) {
    if (key != RecordKey::mwd || !forgatHandler_) return;
    Blinker& blinker = context().blinker;
    startBlink(blinker, needle_);
    startBlink(blinker, analogDigits_.part);
    startBlink(blinker, pairs_.digi1.part);
    startBlink(blinker, pairs_.digi2.part);
}

void GroundWind::dataInvalidated(RecordKey key) {
    if (key != RecordKey::mwd || !forgatHandler_) return;
    Blinker& blinker = context().blinker;
    stopBlink(blinker, needle_);
    stopBlink(blinker, analogDigits_.part);
    stopBlink(blinker, pairs_.digi1.part);
    stopBlink(blinker, pairs_.digi2.part);
    for (auto& [k, m] : *minMaxVars()) m->reset(m->unitClass());
    invalid();
}

void GroundWind::invalid() {
    lastSpeed_.reset();
    forgatHandler_->forgat(NONE);
    if (minMarker_) minMarker_->setVisible(false);
    if (maxMarker_) maxMarker_->setVisible(false);
    fillChunks();
    for (const DigitPair* p : {&pairs_.digimin1, &pairs_.digimax1, &pairs_.digimin2,
                               &pairs_.digimax2, &analogDigits_, &pairs_.digi1, &pairs_.digi2})
        p->placeholder();
}

void GroundWind::writeUnitLabels() {
    const QString unit = speedUnit_.getUnitShortString();
    dials::setText(analogUnit_, unit);
    dials::setText(digitalUnit_, unit);
    centerBatch_->render();
    digitalBackgroundBatch_->render();
}

void GroundWind::unitChanged() {
    if (!forgatHandler_) return;
    if (lastSpeed_) {
        analogDigits_.show(splitter_, *lastSpeed_);
        pairs_.digi2.show(splitter_, *lastSpeed_);
    }
    writeUnitLabels();
}

void GroundWind::minMaxChanged() {
    if (!forgatHandler_) return;
    pairs_.showSpeedRange(minMaxEntries(), MIN_MAX_KEY, splitter_);
}

}  // namespace ulvar
