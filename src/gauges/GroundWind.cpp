/*
 * Runs a ground wind instrument with an analog and a digital face, fed by the mwd record. Building
 * the parts also creates the needle's handler, and the later methods use that handler's presence
 * as the sign that the faces exist. Each update writes the speed first, then the direction with
 * its swept ends. When the record goes stale the faces blink, and when it becomes invalid the
 * values and ranges are cleared. A touch switches the face and saves the choice.
 */
#include "gauges/GroundWind.h"

#include "core/SentenceRecords.h"
#include "display/Touch.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"

#include <cmath>

namespace ulvar {

using dials::DigitPair;

namespace {
const QString BASIC = QStringLiteral("basic_common");
const QString OWN = QStringLiteral("ground_wind");
// Stands for a missing direction; it fails the isfinite tests below.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// The mwd record must have both fields, because the results of the lookups are dereferenced at
// once.
GroundWind::GroundWind(const InstrumentContext& context)
    : BaseInstrument(context, context.assets.getInstrument(QStringLiteral("ground_wind"))),
      directionField_(*LiveData::field(RecordKey::mwd, QStringLiteral("windDirection"))),
      speedField_(*LiveData::field(RecordKey::mwd, QStringLiteral("windSpeed"))) {}

GroundWind::~GroundWind() = default;

void GroundWind::buildComponents() {
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    // With no atlas nothing is built, forgatHandler_ stays null, and the other methods return
    // early.
    if (!atlas) return;
    const TexturePtr basic = context().assets.getAtlas(BASIC);
    const TexturePtr own = context().assets.getAtlas(OWN);

    faces_.analogBackgroundBatch =
        dials::batchAnalogBackground(*this, *atlas, own, basic, QStringLiteral("analog.instance8"),
                                     QStringLiteral("groundWindAnalogBackground"));
    faces_.startAnalog();
    faces_.needle = atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.mutato"),
                                                         *faces_.analog);
    faces_.finishAnalog(*this, *atlas, basic);
    faces_.buildCentre(*this, *atlas, basic, QStringLiteral("analog.instance6"), basic,
                       QStringLiteral("analog.minidigi"), fitSpriteInPosition);
    faces_.buildDigital(*this, *atlas, own, QStringLiteral("digital.instance9"), basic,
                        QStringLiteral("groundWindDigitalBackground"));

    // Needs the needle, so it comes after the analog face is built.
    if (faces_.needle) forgatHandler_ = std::make_unique<ForgatHandler>(faces_.needle, *this);
}

void GroundWind::initMinMax() {
    // Only the speed gets an entry here; the ends of the direction come from intMin_ and intMax_.
    addMinMax(MIN_MAX_KEY);
}

// Starts on the analog face with no data. The check comes before invalid(), which uses the handler
// without testing it.
void GroundWind::constructed() {
    initMinMax();
    if (!faces_.analog || !forgatHandler_) return;
    faces_.showAnalog(true);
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

// Flips the face and stores the new state under this instrument's id, if there is a state service.
void GroundWind::digitalis() {
    if (!forgatHandler_) return;
    // Asks the face itself and not actualState_, since updateState may have put any text there.
    const bool toDigital = analogShown();
    faces_.showAnalog(!toDigital);
    actualState_ = toDigital ? QStringLiteral("digital") : QStringLiteral("analog");
    if (IInstrumentStates* states = context().services.states) states->setState(id(), actualState_);
}

// Restores a saved state without saving it again. The text is kept even if it is unknown, but then
// the face stays as it is.
void GroundWind::updateState(const QString& stateType) {
    actualState_ = stateType;
    if (!forgatHandler_) return;
    if (stateType == QLatin1String("digital"))
        faces_.showAnalog(false);
    else if (stateType == QLatin1String("analog"))
        faces_.showAnalog(true);
}

void GroundWind::updateDatas(const LiveData& datas, bool needTween) {
    // An invalid record changes nothing here; dataInvalidated does the clearing.
    if (!forgatHandler_ || datas.freshness(RecordKey::mwd) == Freshness::Invalid) return;
    faces_.stopBlinks(context().blinker);

    const auto* mwd = dynamic_cast<const Mwd*>(&datas.record(RecordKey::mwd));
    // Kept as a copy so that unitChanged can rewrite the speed without waiting for new data.
    lastSpeed_ = mwd ? std::optional<WindSpeed>(*mwd->windSpeed) : std::nullopt;
    faces_.showSpeed(splitter_, datas.reading(speedField_));

    // A malformed sentence may give 360 or more: shown, and swept, on one turn.
    const std::optional<double> reading = datas.reading(directionField_);
    const double d = reading ? dials::foldTurn(*reading) : NONE;
    // The speed may be present without a direction, so only the needle and the direction digits
    // are emptied.
    if (!std::isfinite(d)) {
        forgatHandler_->forgat(NONE);
        faces_.pairs.digi1.placeholder();
        return;
    }
    forgatHandler_->forgat(d, {needTween});
    faces_.pairs.digi1.show(splitter_, d, true);
    // Stored before the table below copies intMin_ and intMax_ by value.
    storeChunkAngle(d);
    const std::pair<const DisplayObjectPtr*, std::pair<double, const DigitPair*>> ends[] = {
        {&faces_.minMarker, {intMin_, &faces_.pairs.digimin1}},
        {&faces_.maxMarker, {intMax_, &faces_.pairs.digimax1}}};
    for (const auto& [marker, end] : ends) {
        // An end not yet known is skipped, leaving its marker and digits as they were.
        if (!std::isfinite(end.first)) continue;
        if (*marker) {
            dials::setDegrees(**marker, end.first);
            (*marker)->setVisible(true);
        }
        end.second->show(splitter_, end.first, true);
    }
}

// Values stay on show while they blink; the next valid update or dataInvalidated stops it.
void GroundWind::dataPreInvalidated(RecordKey key) {
    if (key != RecordKey::mwd || !forgatHandler_) return;
    faces_.startBlinks(context().blinker);
}

void GroundWind::dataInvalidated(RecordKey key) {
    if (key != RecordKey::mwd || !forgatHandler_) return;
    faces_.stopBlinks(context().blinker);
    // Each range is reset with its own unit class, so it keeps its kind of unit.
    for (auto& [k, m] : *minMaxVars()) m->reset(m->unitClass());
    invalid();
}

// Callers must have checked forgatHandler_. Dropping lastSpeed_ keeps a later unit change from
// bringing the old speed back.
void GroundWind::invalid() {
    lastSpeed_.reset();
    forgatHandler_->forgat(NONE);
    fillChunks();
    faces_.clear();
}

void GroundWind::writeUnitLabels() {
    faces_.writeUnit(speedUnit_.getUnitShortString());
}

// Without a held speed only the unit labels change, and the digits keep their placeholder.
void GroundWind::unitChanged() {
    if (!forgatHandler_) return;
    if (lastSpeed_) faces_.showSpeed(splitter_, *lastSpeed_);
    writeUnitLabels();
}

void GroundWind::minMaxChanged() {
    if (!forgatHandler_) return;
    faces_.pairs.showSpeedRange(minMaxEntries(), MIN_MAX_KEY, splitter_);
}

}  // namespace ulvar
