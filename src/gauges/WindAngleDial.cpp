/*
 * Turns wind readings into a bow-up dial with an analog and a digital face; one class serves both
 * wind kinds through a table that swaps the main and the second record. An update takes the signed
 * angle, scales it if the zoom is on, hands it to the pointer handlers and remembers it, so a zoom
 * or unit change can redraw without new data. One zoom flag governs needle, second pointer and
 * range markers alike. The parts must be built before the start state is set; without artwork
 * nothing is drawn and updates return early.
 */
#include "gauges/WindAngleDial.h"

#include "core/DerivedRecords.h"
#include "display/Touch.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"

#include <cmath>

namespace ulvar {

using dials::startBlink;
using dials::stopBlink;

namespace {

const QString BASIC = QStringLiteral("basic_common");
const QString WIND = QStringLiteral("wind_common");
// Passed to a pointer handler when there is no angle to point at.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// Where a pointer stands with the zoom on, and whether the angle lies outside
// the spread sector (the main needle then shows at half opacity).
struct ZoomTurn {
    double angle;
    bool outside;
};
// Stretches 10..70 degrees on either side to 0..180: 10 gives 0, 40 gives 90, 70 gives 180 and -40
// gives -90. Angles nearer the bow or farther aft are pinned at 0 or 180 and flagged. The input
// must be signed: -30 gives -60, but the same direction written as 330 would be pinned at 180.
ZoomTurn zoomTurn(double a) {
    const double m = std::fabs(a);
    if (m < 10) return {0, true};
    if (m > 70) return {180, true};
    return {a < 0 ? 3 * a + 30 : 3 * a - 30, false};
}

}  // namespace

// The two tables mirror each other: the main record of one is the second record of the other, so
// each dial shows both winds with the roles exchanged.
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

// Resolves the field names once, so updates read through stored references. The results are
// dereferenced unchecked, so both records of a kind must have a windAngle field and the main one a
// windSpeed field.
WindAngleDial::WindAngleDial(const InstrumentContext& context, const WindAngleKind& kind)
    : BaseInstrument(context, context.assets.getInstrument(kind.atlas)),
      kind_(kind),
      angleField_(*LiveData::field(kind.main, QStringLiteral("windAngle"))),
      speedField_(*LiveData::field(kind.main, QStringLiteral("windSpeed"))),
      secondAngleField_(*LiveData::field(kind.second, QStringLiteral("windAngle"))) {}

WindAngleDial::~WindAngleDial() = default;

// The two record types are matched separately to copy out angle and speed. The speed stays a unit
// object rather than a bare number, so it can be shown again after a unit change. Another record
// type gives no value, which updateDatas treats like a missing angle.
std::optional<WindAngleDial::Wind> WindAngleDial::windOf(const BaseSailData& record) {
    if (const auto* r = dynamic_cast<const ApparentWind*>(&record))
        return Wind{r->windAngle->value(), *r->windSpeed};
    if (const auto* r = dynamic_cast<const TrueWindC*>(&record))
        return Wind{r->windAngle->value(), *r->windSpeed};
    return std::nullopt;
}

// Children are drawn in the order they are added, so the sequence here sets what covers what:
// backdrop, pointers, range markers, hub, then the live digits. Returning before startAnalog
// leaves faces_.analog null, the sign the other methods test for a dial without artwork.
void WindAngleDial::buildComponents() {
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    if (!atlas) return;
    const TexturePtr basic = context().assets.getAtlas(BASIC);
    const TexturePtr wind = context().assets.getAtlas(WIND);

    faces_.analogBackgroundBatch = dials::batchAnalogBackground(
        *this, *atlas, wind, basic, QStringLiteral("analog.instance11"), kind_.analogBackground);

    faces_.startAnalog();
    DynamicSprite& analog = *faces_.analog;
    anim_ =
        atlas->getComponentAsAnimatedSpriteWithParent(wind, QStringLiteral("analog.anim"), analog);
    // Takes the layer as a parameter because the controls go either under the pointers or, after
    // the centre is built, over the live digits.
    const auto buildZoom = [&](DynamicSprite& layer) {
        zoomBtn_ =
            atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.zoom_btn"), layer);
        if (zoomBtn_) zoomBtn_->setScaleX(-zoomBtn_->scaleX());  // drawn mirrored
        zoomIn_ =
            atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.ico_zoomin"), layer);
        zoomOut_ =
            atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.ico_zoomout"), layer);
    };
    if (!kind_.zoomOnTop) buildZoom(analog);
    faces_.needle =
        atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.mutato"), analog);
    second_ = atlas->getComponentAsImageWithParent(wind, QStringLiteral("analog.mutato1"), analog);
    faces_.finishAnalog(*this, *atlas, basic);

    faces_.buildCentre(*this, *atlas, wind, QStringLiteral("analog.instance7"), basic,
                       QStringLiteral("analog.digi"), fitSpriteInPivot);
    if (kind_.zoomOnTop) buildZoom(*faces_.analogi);

    faces_.buildDigital(*this, *atlas, wind, QStringLiteral("digital.instance12"), basic,
                        kind_.digitalBackground, [&](DynamicSprite& backdrop) {
                            // The side label goes into the backdrop group, which is drawn once
                            // into a texture. A new text therefore appears only after
                            // digitalBackgroundBatch is rendered again.
                            sideLabel_ = atlas->getComponentAsTextFieldWithParent(
                                QStringLiteral("digital.sidelabel"), backdrop, VAlign::Bottom,
                                HAlign::Center, 0.85f);
                        });

    if (faces_.needle) forgatMutato_ = std::make_unique<ForgatHandler>(faces_.needle, *this);
    if (second_) forgatMutato1_ = std::make_unique<ForgatHandler>(second_, *this);
}

void WindAngleDial::initMinMax() {
    addMinMax(kind_.minMaxKey);
}

// Runs after buildComponents, whose parts it uses. The range entry is registered even without
// artwork; the rest sets the start state: analog face, zoom off, no readings, unit labels printed.
void WindAngleDial::constructed() {
    initMinMax();
    if (!faces_.analog) return;
    if (zoomIn_) zoomIn_->setVisible(true);
    if (zoomOut_) zoomOut_->setVisible(false);
    vanzoom_ = false;
    if (anim_) {
        anim_->setDuration(ZOOM_SECONDS);
        anim_->setCurrentFrame(0);
    }
    faces_.showAnalog(true);
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); }, this);
    actualState_ = QStringLiteral("analog_apparentw_nincszoom");
    fillChunks();
    mainInvalid();
    secondInvalid();
    writeUnitLabels();
}

// Acts when a touch ends. The zoom controls are tested first and return at once, so a tap on one
// never flips the face as well.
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

// Handles the two records independently, so one can be missing while the other still moves its
// pointer. Any freshness but Invalid is drawn.
void WindAngleDial::updateDatas(const LiveData& datas, bool needTween) {
    if (!faces_.analog) return;
    Blinker& blinker = context().blinker;
    if (datas.freshness(kind_.main) != Freshness::Invalid) {
        faces_.stopBlinks(blinker);
        // The speed is shown before the angle is checked, so it stays readable when the record has
        // no usable angle.
        faces_.showSpeed(splitter_, datas.reading(speedField_));
        const std::optional<double> angle = datas.reading(angleField_);
        const std::optional<Wind> wind = windOf(datas.record(kind_.main));
        if (!angle || !std::isfinite(*angle) || !wind) {
            // No angle to show: no needle, no side, the range as it was.
            lastMain_.reset();
            forgatMutato_->forgat(NONE);
            faces_.pairs.digi1.placeholder();
            if (!sideText_.isEmpty()) {
                sideText_.clear();
                dials::setText(sideLabel_, sideText_);
                faces_.digitalBackgroundBatch->render();
            }
        } else {
            double a = *angle;
            // Keeps the signed angle, not the zoomed one, so that zoomBtnHandler can map it afresh
            // in either direction.
            lastMain_ = Wind{a, wind->speed};
            // Exactly 0 counts as PORT, since only angles above 0 are STBD.
            const QLatin1String side = a > 0 ? QLatin1String("STBD") : QLatin1String("PORT");
            // Rendering the backdrop is needed only when the word changes, so an unchanged side
            // skips it.
            if (sideText_ != side) {
                sideText_ = side;
                dials::setText(sideLabel_, sideText_);
                faces_.digitalBackgroundBatch->render();
            }
            turnMain(a, needTween);
            faces_.pairs.digi1.show(splitter_, std::fabs(a));
            // The swept range is kept on a 0..360 turn, so -30 is stored as 330. This must follow
            // turnMain and the read-out, which need the signed angle: unfolded, the digits show
            // 30.
            if (a < 0) a += 360;
            storeChunkAngle(a);
            if (std::isfinite(intMin_)) faces_.pairs.digimin1.show(splitter_, intMin_);
            if (std::isfinite(intMax_)) faces_.pairs.digimax1.show(splitter_, intMax_);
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

// Unzoomed, the opacity is set back to 1 because an earlier zoomed reading may have left the
// needle at half.
void WindAngleDial::turnMain(double angle, bool needTween) {
    if (!vanzoom_) {
        faces_.needle->setAlpha(1);
        forgatMutato_->forgat(angle, {needTween});
        return;
    }
    const ZoomTurn t = zoomTurn(angle);
    faces_.needle->setAlpha(t.outside ? 0.5f : 1.f);
    forgatMutato_->forgat(t.angle, {needTween});
}

// Uses the same zoom mapping as the needle but ignores the outside flag, so this pointer keeps its
// opacity even when pinned.
void WindAngleDial::turnSecond(double angle, bool needTween) {
    forgatMutato1_->forgat(vanzoom_ ? zoomTurn(angle).angle : angle, {needTween});
}

// Places the markers from the range ends, which lie on the 0..360 turn. An end that is not finite
// leaves its marker as it was.
void WindAngleDial::minMaxRotate() {
    const std::pair<DisplayObjectPtr, double> ends[] = {{faces_.minMarker, intMin_},
                                                        {faces_.maxMarker, intMax_}};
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
        // Brings the end back to a signed angle before stretching it: 330 becomes -30 and is drawn
        // at -60, while 50 is drawn at 120.
        double s;
        if (isMin)
            s = end == 0 ? -180 : end > 180 ? end - 360 : end;
        else
            s = end == 360 ? 180 : end > 180 ? end - 360 : end;
        const double m = std::fabs(s);
        // Outside the spread sector a marker is hidden, where the needle would be pinned at 0 or
        // 180 instead.
        if (m < 10 || m > 70) {
            marker->setVisible(false);
            continue;
        }
        marker->setVisible(true);
        dials::setDegrees(*marker, s < 0 ? 3 * s + 30 : 3 * s - 30);
    }
}

// Redraws from the remembered angles, so the pointers move to the new scale at once rather than at
// the next reading. setZoom comes first because the turning methods read its flag.
void WindAngleDial::zoomBtnHandler() {
    if (!faces_.analog) return;
    setZoom(!vanzoom_, true);
    storeState();
    if (lastMain_) {
        turnMain(lastMain_->angle, true);
        minMaxRotate();
    }
    if (lastSecondAngle_) turnSecond(*lastSecondAngle_, true);
}

// Sets the flag, the animation and the icons together, but turns no pointer; that is left to the
// caller or the next reading. A tap plays the animation to its end frame, a restored state jumps
// there.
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
    if (!faces_.analog) return;
    faces_.showAnalog(!analogShown());
    storeState();
}

// Composes strings such as "digital_apparentw_vanzoom". The middle part is the same for both wind
// kinds, and updateState does not look at it.
void WindAngleDial::storeState() {
    actualState_ = QString::fromLatin1(analogShown() ? "analog_" : "digital_") +
                   QStringLiteral("apparentw_") +
                   QString::fromLatin1(vanzoom_ ? "vanzoom" : "nincszoom");
    if (IInstrumentStates* states = context().services.states) states->setState(id(), actualState_);
}

// Looks for words inside the string, face and zoom separately; a string without either word of a
// pair leaves that setting alone. Nothing is written back to the state store.
void WindAngleDial::updateState(const QString& stateType) {
    actualState_ = stateType;
    if (!faces_.analog) return;
    if (stateType.contains(QLatin1String("digital")))
        faces_.showAnalog(false);
    else if (stateType.contains(QLatin1String("analog")))
        faces_.showAnalog(true);
    if (stateType.contains(QLatin1String("vanzoom")))
        setZoom(true, false);
    else if (stateType.contains(QLatin1String("nincszoom")))
        setZoom(false, false);
}

// Starts the blink on the parts fed by the record that is going stale. A fresh reading or the
// final invalidation ends it.
void WindAngleDial::dataPreInvalidated(RecordKey key) {
    if (!faces_.analog) return;
    Blinker& blinker = context().blinker;
    if (key == kind_.main) {
        faces_.startBlinks(blinker);
    } else if (key == kind_.second) {
        startBlink(blinker, second_);
    }
}

// Losing the main record also resets the tracked minimum and maximum, so the next readings start a
// new range. Losing the second one clears just its pointer.
void WindAngleDial::dataInvalidated(RecordKey key) {
    if (!faces_.analog) return;
    Blinker& blinker = context().blinker;
    if (key == kind_.main) {
        faces_.stopBlinks(blinker);
        for (auto& [k, m] : *minMaxVars()) m->reset(m->unitClass());
        mainInvalid();
    } else if (key == kind_.second) {
        stopBlink(blinker, second_);
        secondInvalid();
    }
}

// Forgets the reading before anything else can redraw it: with lastMain_ empty, a later zoom or
// unit change has no old value to bring back. The backdrop is rendered last, once the side text is
// empty.
void WindAngleDial::mainInvalid() {
    lastMain_.reset();
    forgatMutato_->forgat(NONE);
    fillChunks();
    faces_.clear();
    sideText_.clear();
    dials::setText(sideLabel_, sideText_);
    faces_.digitalBackgroundBatch->render();
}

void WindAngleDial::secondInvalid() {
    lastSecondAngle_.reset();
    forgatMutato1_->forgat(NONE);
}

void WindAngleDial::writeUnitLabels() {
    faces_.writeUnit(speedUnit_.getUnitShortString());
}

// The remembered speed is a unit object, so showing it again gives the figure in the new unit
// without waiting for data.
void WindAngleDial::unitChanged() {
    if (!faces_.analog) return;
    if (lastMain_) faces_.showSpeed(splitter_, lastMain_->speed);
    writeUnitLabels();
}

// Refreshes the speed range only; the angle range is written by updateDatas from its own limits.
void WindAngleDial::minMaxChanged() {
    if (!faces_.analog) return;
    faces_.pairs.showSpeedRange(minMaxEntries(), kind_.minMaxKey, splitter_);
}

}  // namespace ulvar
