/*
 * Draws a waypoint instrument with an analog face, where a card, pointers and a boat symbol move,
 * and a digital face of number readouts. buildComponents makes the layers and must run before
 * constructed, which adds the rotation handlers, sets the no-data state and notes the boat's
 * resting place. From then on updateDatas fills both faces from live records, dataPreInvalidated
 * makes the parts of a record blink, and dataInvalidated ends the blinking and hides parts or
 * shows dashes. The last distance and cross-track error are kept so that unitChanged can redraw
 * them. Two layers are drawn through batches, which need a new render when their text changes.
 */
#include "gauges/WaypointHU.h"

#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/UnitKinds.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "shell/AppProperties.h"
#include "ui/FontFactory.h"

#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

// Angles are handled in degrees, as the rotation handlers take them; this factor is for direct
// setRotation calls, which take radians.
constexpr double RADIANS = std::numbers::pi / 180;
const QString NO_WAYPOINT = QStringLiteral("NO WAYPOINT");

// Leaves the field untouched when it already shows the text, so callers can use it on every
// update.
void setText(TextField& field, const QString& text) {
    if (field.text() != text) field.setText(text);
}

// A container part placed by its record, without a picture of its own.
DynamicSpritePtr containerIn(const InstrumentAtlas* atlas, const QString& path,
                             DynamicSprite& parent) {
    // The result is never null: without an atlas, or without a record for the path, a plain sprite
    // stands in. The part is registered with its parent under the last section of the path, so
    // "analog.boat" becomes "boat".
    DynamicSpritePtr s;
    if (atlas) s = atlas->getComponentAsDynamicSprite(TexturePtr(), path, false, false);
    if (!s) s = std::make_shared<DynamicSprite>();
    parent.addChild(s);
    parent.setPart(path.section(QLatin1Char('.'), -1), s);
    return s;
}

// Allocates on the first call and afterwards overwrites the same object. The pure value is copied,
// not the pointer, so later changes to the live record do not reach the held distance.
std::shared_ptr<SmallDistance> copyOf(std::shared_ptr<SmallDistance> held,
                                      const SmallDistance& source) {
    if (!held) held = std::make_shared<SmallDistance>();
    held->setValue(source.getPureData());
    return held;
}

}  // namespace

WaypointHU::WaypointHU(const InstrumentContext& context)
    : TwoFaceInstrument(context, context.assets.getInstrument(QStringLiteral("waypoint_hu"))),
      heading_(fieldOf(RecordKey::heading, "heading")),
      cog_(fieldOf(RecordKey::positionandspeed, "cog")),
      bearing_(fieldOf(RecordKey::bwc, "waypointBearing")),
      eta_(fieldOf(RecordKey::eta, "eta")) {}

// The blinker belongs to the context and is shared, so whatever dataPreInvalidated or placeBoat
// may have handed to it has to be taken out before the members are destroyed. A new blinking part
// needs an entry here too.
WaypointHU::~WaypointHU() {
    for (const DisplayObjectPtr& o : {card_, wpt_, course_, boat_}) unblink(o);
    Blinker& blinker = context().blinker;
    for (auto* r : {&dtw_, &distance_, &bearingOut_, &rbearing_, &xteA_, &xteB_})
        r->stopBlink(blinker);
    for (auto& r : digitalNumbers_) r.stopBlink(blinker);
    for (auto& f : analogNumbers_) blinker.removeObject(f.get());
    for (auto* f : {analogName_.get(), digitalName_.get(), side_.get()}) blinker.removeObject(f);
}

// Wraps once, so the input must lie within -540 to 540. Both -180 and 180 are left as they are;
// 350 becomes -10.
double WaypointHU::to180(double a) {
    if (a > 180) return a - 360;
    if (a < -180) return a + 360;
    return a;
}

void WaypointHU::buildComponents() {
    const InstrumentAtlas* atlas = instrumentAtlas_.get();
    const TexturePtr basic = context().assets.getAtlas(QStringLiteral("basic_common"));
    const TexturePtr wp = context().assets.getAtlas(QStringLiteral("waypoint_common"));
    background_ = gaugeLayer(*this, "background");
    center_ = gaugeLayer(*this, "center");
    analog_ = gaugeLayer(*this, "analog");
    digitalBackground_ = gaugeLayer(*this, "digitalBackground");
    digital_ = gaugeLayer(*this, "digital");
    // Falls back to gaugeImage without an atlas when there is no atlas or it yields no image for
    // the path.
    const auto scaled = [&](const char* path, DynamicSprite& parent) -> DisplayObjectPtr {
        if (atlas)
            if (auto i =
                    atlas->getComponentAsImageWithParent(wp, QLatin1String(path), parent, true))
                return i;
        return gaugeImage(nullptr, wp, QLatin1String(path), parent);
    };

    gaugeImage(atlas, wp, QStringLiteral("analog.instance2"), *background_);
    card_ = scaled("analog.forgo", *background_);
    wpt_ = scaled("analog.WPT", *background_);

    for (const char* p : {"analog.instance4", "analog.instance6", "analog.instance9"})
        gaugeImage(atlas, wp, QLatin1String(p), *center_);
    gaugeImage(atlas, basic, QStringLiteral("analog.instance14"), *center_);
    const char* letters[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        // These letters sit in center_, which is batched, while the numbers go to analog_, which
        // is not. The numbers can therefore change without a render, but the letters cannot.
        analogLetters_[i] =
            gaugeText(atlas, QStringLiteral("analog.harom_") + letters[i], *center_);
        analogNumbers_[i] =
            gaugeText(atlas, QStringLiteral("analog.ketto_") + letters[i], *analog_);
    }
    gaugeReadout(atlas, basic, QStringLiteral("analog.dtw_value"), *analog_, *center_, dtw_);
    dtwUnit_ =
        gaugeText(atlas, QStringLiteral("analog.dtw_unit"), *analog_, VAlign::Center, HAlign::Left);
    analogName_ = gaugeText(atlas, QStringLiteral("analog.wpname"), *analog_);
    auto boat = containerIn(atlas, QStringLiteral("analog.boat"), *analog_);
    boat_ = boat;
    gaugeImage(atlas, wp, QStringLiteral("analog.boat.boatc"), *boat);
    boatCourse_ = gaugeImage(atlas, wp, QStringLiteral("analog.boat.course"), *boat);
    auto course = containerIn(atlas, QStringLiteral("analog.course"), *analog_);
    course_ = course;
    courseVissza_ = gaugeImage(atlas, wp, QStringLiteral("analog.course.course_vissza"), *course);
    steerLeft_ = scaled("analog.steer_left", *analog_);
    steerRight_ = scaled("analog.steer_right", *analog_);

    for (const char* p : {"digital.instance17", "digital.instance19", "digital.instance29"})
        gaugeImage(atlas, wp, QLatin1String(p), *digitalBackground_);
    digitalName_ = gaugeText(atlas, QStringLiteral("digital.wpname"), *digital_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.distanceto"), *digital_, *digitalBackground_,
                 distance_);
    distanceUnit_ = gaugeText(atlas, QStringLiteral("digital.distance_unit"), *digitalBackground_,
                              VAlign::Center, HAlign::Left);
    gaugeReadout(atlas, basic, QStringLiteral("digital.bearing"), *digital_, *digitalBackground_,
                 bearingOut_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.rbearing"), *digital_, *digitalBackground_,
                 rbearing_);
    side_ = gaugeText(atlas, QStringLiteral("digital.side"), *digital_);
    const char* numbers[] = {"digital.day", "digital.hour", "digital.minute"};
    for (int i = 0; i < 3; ++i) {
        gaugeReadout(atlas, basic, QLatin1String(numbers[i]), *digital_, *digitalBackground_,
                     digitalNumbers_[i]);
        digitalLetters_[i] =
            gaugeText(atlas, QStringLiteral("digital.time_") + letters[i], *digitalBackground_);
    }
    gaugeReadout(atlas, basic, QStringLiteral("digital.xte_a"), *digital_, *digitalBackground_,
                 xteA_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.xte_b"), *digital_, *digitalBackground_,
                 xteB_);
    ctUnit_ = gaugeText(atlas, QStringLiteral("digital.ct_unit"), *digitalBackground_,
                        VAlign::Center, HAlign::Left);

    // The batches take their size from the "analog" record; -1 is passed for both sides when there
    // is none.
    const InstrumentTextureInfo* frame =
        atlas ? atlas->getTextureInfo(QStringLiteral("analog")) : nullptr;
    const float w = frame ? frame->origin.width : -1, h = frame ? frame->origin.height : -1;
    centerBatch_ = std::make_unique<InstrumentQuadBatcher>(context().textures, w, h);
    digitalBatch_ = std::make_unique<InstrumentQuadBatcher>(
        context().textures, w, h, QStringLiteral("waypointDigitalBackground"));
    // center_ and digitalBackground_ are handed to the batches and are not added as children
    // themselves; the batch quads take their place below. The order of the addChild calls is the
    // stacking order, so each face's moving parts and numbers lie over its batched background.
    centerBatch_->addDisplayObject(center_);
    digitalBatch_->addDisplayObject(digitalBackground_);

    addChild(background_);
    addChild(centerBatch_->quadBatch());
    addChild(analog_);
    addChild(digitalBatch_->quadBatch());
    addChild(digital_);
}

void WaypointHU::constructed() {
    headingHandler_ = std::make_unique<ForgatHandler>(card_, *this);
    courseHandler_ = std::make_unique<ForgatHandler>(course_, *this);
    bearingHandler_ = std::make_unique<ForgatHandler>(wpt_, *this);
    // The same quads that were added as children are assigned to the two faces here, analog first.
    // A layer left out of both lists would not belong to either face.
    setFaces({background_, centerBatch_->quadBatch(), analog_},
             {digitalBatch_->quadBatch(), digital_});
    const double ratio = context().properties.screenScaleRatio();
    // The travel of the boat symbol, cut to whole units: a ratio of 2 gives 58 and 6. A ratio of
    // zero or less counts as 1, which avoids dividing by zero.
    xteWidth_ = static_cast<int>(117 / (ratio > 0 ? ratio : 1));
    xteHeight_ = static_cast<int>(12 / (ratio > 0 ? ratio : 1));
    // No record has been kept yet, so this call returns early from showDistance and showCrossTrack
    // and just renders the digital batch.
    unitChanged();
    setHeadingInvalid();
    setPASInvalid();
    setBwcInvalid();
    setEtaInvalid();
    setCTInvalid();
    // The resting place must be read before the first placeBoat, which moves the symbol and
    // measures its offsets from this point.
    boatX_ = boat_->x();
    boatY_ = boat_->y();
}

void WaypointHU::blink(const DisplayObjectPtr& o) const {
    if (o) context().blinker.addObject(o);
}

void WaypointHU::unblink(const DisplayObjectPtr& o) const {
    if (o) context().blinker.removeObject(o.get());
}

void WaypointHU::updateDatas(const LiveData& datas, bool needTween) {
    const auto valid = [&](RecordKey k) { return datas.freshness(k) != Freshness::Invalid; };
    // The casts give null when the record is of another type, which is then treated like a missing
    // one.
    const auto* bwc = dynamic_cast<const Bwc*>(&datas.record(RecordKey::bwc));
    const auto* ct = dynamic_cast<const CrossTrack*>(&datas.record(RecordKey::crosstrack));
    const bool bwcPresent = bwc && valid(RecordKey::bwc);
    const bool ctPresent = ct && valid(RecordKey::crosstrack);
    const std::optional<double> bearing = datas.reading(bearing_);

    // 1. The card and the pointers, relative to the heading.
    if (valid(RecordKey::heading)) {
        const std::optional<double> heading = datas.reading(heading_);
        if (!heading) {
            // A heading record without a heading: nothing can be drawn relative to it.
            unblink(card_);
            // The waypoint's own bearing, distance and name do not depend on the heading and are
            // still updated in step 2.
            card_->setVisible(false);
            hideCourse();
            hideBearing();
            hideRelativeBearing();
        } else {
            unblink(card_);
            card_->setVisible(true);
            // The card turns against the heading, so that the current heading comes to stand at
            // the top.
            headingHandler_->forgat(-*heading, {needTween});
            if (valid(RecordKey::positionandspeed)) {
                if (const std::optional<double> cog = datas.reading(cog_)) {
                    // Each angle is first brought to -180 to 180, so their difference is within
                    // 360 either way and one more wrap is enough. A course of 10 with a heading of
                    // 350 gives 10 - (-10) = 20.
                    const double rc = to180(to180(*cog) - to180(*heading));
                    unblink(course_);
                    course_->setVisible(true);
                    isCourseValid_ = true;
                    courseHandler_->forgat(rc, {needTween});
                    // This image is a child of course_, so the opposite angle cancels the
                    // container's turn and keeps it upright. boatCourse_ is a child of boat_
                    // instead, and its angle adds to the rotation set in placeBoat.
                    courseVissza_->setRotation(static_cast<float>(-rc * RADIANS));
                    boatCourse_->setRotation(static_cast<float>(rc * RADIANS));
                } else {
                    hideCourse();
                }
            }
            if (bwcPresent) {
                if (bearing) {
                    // The sign chooses the side and the size is shown as the number. With a
                    // bearing of 350 and a heading of 20 this is -10 - 20 = -30, shown as 30 with
                    // "L". Rounding comes first, so a difference that rounds to 0 gets no letter.
                    const double rb = roundHalfUp(to180(to180(*bearing) - to180(*heading)));
                    unblink(wpt_);
                    wpt_->setVisible(true);
                    isBearingValid_ = true;
                    // The pointer takes the unwrapped difference, 330 in the same example, which
                    // is the same direction as -30.
                    bearingHandler_->forgat(*bearing - *heading, {needTween});
                    rbearing_.stopBlink(context().blinker);
                    unblink(side_);
                    rbearing_.showA(splitter_.withValue(std::fabs(rb)).a3().view());
                    setText(*side_, rb <= -1  ? QStringLiteral("L")
                                    : rb >= 1 ? QStringLiteral("R")
                                              : QString());
                    // The boat is placed from here because its rotation needs the relative
                    // bearing. It therefore moves only when heading, bearing and cross track are
                    // all present.
                    if (ctPresent) placeBoat(*ct, rb);
                } else {
                    hideBearing();
                    hideRelativeBearing();
                }
            }
        }
    }

    // 2. The waypoint's name, distance and bearing.
    if (bwcPresent) {
        removeBwcBlinker();
        // Kept as a copy so that unitChanged can show the distance again without waiting for a new
        // record.
        lastBwc_ = copyOf(lastBwc_, *bwc->waypointDistance);
        hasLastBwc_ = true;
        const QString name = bwc->waypointId.value_or(QString());
        setText(*analogName_, name);
        setText(*digitalName_, name);
        showDistance();
        if (bearing)
            bearingOut_.showA(splitter_.withValue(*bearing).a3().view());
        else
            bearingOut_.showA(QLatin1String("---"));
    }

    // 3. The time to go.
    if (valid(RecordKey::eta)) {
        for (auto& f : analogNumbers_) unblink(f);
        for (auto& r : digitalNumbers_) r.stopBlink(context().blinker);
        if (const std::optional<double> eta = datas.reading(eta_))
            showEta(*eta);
        else
            for (int i = 0; i < 3; ++i) {
                setText(*analogNumbers_[i], QStringLiteral("--"));
                digitalNumbers_[i].showA(QLatin1String("--"));
            }
    }

    // 4. The cross track.
    if (ctPresent) {
        xteA_.stopBlink(context().blinker);
        xteB_.stopBlink(context().blinker);
        // placeBoat, run earlier in this update, clears the flag when the boat is beyond the scale
        // and must go on blinking. Stopping the blinker without this test would end that warning
        // at once.
        if (isCTValid_) unblink(boat_);
        lastCT_ = copyOf(lastCT_, *ct->crossTrackError);
        hasLastCT_ = true;
        showCrossTrack();
        // Any value other than "L" or "R", including a missing one, hides both arrows.
        const QString steer = ct->directionToSteer.value_or(QString());
        steerLeft_->setVisible(steer == QLatin1String("L"));
        steerRight_->setVisible(steer == QLatin1String("R"));
    }
}

// Moves the boat sideways in proportion to the cross-track error and turns it to suit. An invalid
// error or a missing steering side hides it, because the side to draw it on would be unknown.
void WaypointHU::placeBoat(const CrossTrack& ct, double rb) {
    const double error = ct.crossTrackError->getPureData();
    const QString steer = ct.directionToSteer.value_or(QString());
    if (error == Unit::INVALID_VALUE || steer.isEmpty()) {
        unblink(boat_);
        boat_->setVisible(false);
        isCTValid_ = false;
        return;
    }
    const double w = xteWidth_, l = xteHeight_;
    double d = std::fabs(error);
    // The boat is drawn on the side opposite to the steering direction: steering "R" puts it at a
    // smaller x, "L" at a larger one. An error of half XTE_WIDTH_IN_NM with "R" gives x = boatX_ -
    // w / 2.
    if (steer == QLatin1String("R")) d = -d;
    double x = boatX_ + d / XTE_WIDTH_IN_NM * w;
    // Beyond the scale the boat is held at its end and blinks. An error exactly at the limit still
    // counts as on the scale.
    if (x > boatX_ + w || x < boatX_ - w) {
        x = x > boatX_ + w ? boatX_ + w : boatX_ - w;
        blink(boat_);
        isCTValid_ = false;
    } else {
        unblink(boat_);
        boat_->setVisible(true);
        isCTValid_ = true;
    }
    // The height changes in a straight line with the sideways offset, from 0 at the middle to l at
    // either end; in the half-way example it is l / 2.
    const double y = boatY_ - std::fabs(boatX_ - x) / w * l;
    boat_->setPosition(static_cast<float>(x), static_cast<float>(y));
    // -rb is the heading measured from the bearing. The second term leans the symbol by up to
    // XTE_END_ANGLE degrees at the ends, with opposite signs on the two sides.
    const double rotation = -rb + XTE_END_ANGLE * (boatX_ - x) / w;
    boat_->setRotation(static_cast<float>(rotation * RADIANS));
}

void WaypointHU::showDistance() {
    if (!hasLastBwc_) return;
    // b1 refers to the value last given to withValue, so nothing else may use the splitter between
    // these two lines.
    const DigitText a = splitter_.withValue(lastBwc_->getDynamicValue()).a4();
    const DigitText b = splitter_.b1();
    dtw_.show(a, b);
    distance_.show(a, b);
    const QString unit = lastBwc_->getDynamicShortString();
    setText(*dtwUnit_, unit);
    // This unit lies in the batched background, unlike dtwUnit_, so a change is not seen until the
    // batch is rendered. Comparing first avoids a render on every update.
    if (distanceUnit_->text() != unit) {
        distanceUnit_->setText(unit);
        digitalBatch_->render();
    }
}

void WaypointHU::showCrossTrack() {
    if (!hasLastCT_) return;
    // The test uses the pure value, since the marker for an invalid error has to be caught before
    // the conversion to the display unit.
    if (lastCT_->getPureData() == Unit::INVALID_VALUE) {
        xteA_.showA(QLatin1String("----"));
        xteB_.showA(QLatin1String("--"));
    } else {
        const DigitText a = splitter_.withValue(lastCT_->getDynamicValue()).a4();
        xteA_.showA(a.view());
        xteB_.showA(splitter_.b2().view());
    }
    const QString unit = lastCT_->getDynamicShortString();
    if (ctUnit_->text() != unit) {
        ctUnit_->setText(unit);
        digitalBatch_->render();
    }
}

// Splits a time in seconds into three fields. From 24 hours up they are days, hours and minutes,
// and the seconds are dropped: 93784 s is 26 full hours, shown as 1 d, 2 h, 3 m. Below that they
// are hours, minutes and seconds: 3784 s is 1 h, 3 m, 4 s.
void WaypointHU::showEta(double t) {
    const double h = std::floor(t / 3600);
    double n[3];
    bool changed;
    if (h >= 24) {
        changed = setLetters("d", "h", "m");
        const double days = std::floor(h / 24);
        n[0] = days;
        n[1] = h - days * 24;
        n[2] = std::floor((t - h * 3600) / 60);
    } else {
        changed = setLetters("h", "m", "s");
        n[0] = h;
        n[1] = std::floor((t - h * 3600) / 60);
        n[2] = std::floor(t - h * 3600 - n[1] * 60);
    }
    // Both sets of letters are in batched layers. They change when the time crosses 24 hours or
    // returns after being invalid, so most updates need no render.
    if (changed) {
        centerBatch_->render();
        digitalBatch_->render();
    }
    for (int i = 0; i < 3; ++i) {
        const DigitText text = splitter_.withValue(n[i]).a02();
        setText(*analogNumbers_[i], text.toString());
        digitalNumbers_[i].showA(text.view());
    }
}

// Sets the letters on both faces and reports whether at least one differed. It does not render;
// that is left to the caller.
bool WaypointHU::setLetters(const char* a, const char* b, const char* c) {
    const char* letters[] = {a, b, c};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        const QString l = QLatin1String(letters[i]);
        for (auto* f : {analogLetters_[i].get(), digitalLetters_[i].get()})
            if (f->text() != l) {
                f->setText(l);
                changed = true;
            }
    }
    return changed;
}

void WaypointHU::hideCourse() {
    unblink(course_);
    course_->setVisible(false);
    isCourseValid_ = false;
}

void WaypointHU::hideBearing() {
    unblink(wpt_);
    wpt_->setVisible(false);
    isBearingValid_ = false;
}

void WaypointHU::hideRelativeBearing() {
    rbearing_.stopBlink(context().blinker);
    unblink(side_);
    rbearing_.showA(QLatin1String("---"));
    setText(*side_, QString());
}

// A pointer that blinks because of ageing data has its flag cleared, so it is left alone here. Its
// blinking ends where it is shown afresh in updateDatas or hidden by hideBearing.
void WaypointHU::removeBwcBlinker() {
    if (isBearingValid_) unblink(wpt_);
    unblink(analogName_);
    unblink(digitalName_);
    dtw_.stopBlink(context().blinker);
    distance_.stopBlink(context().blinker);
    bearingOut_.stopBlink(context().blinker);
}

void WaypointHU::dataPreInvalidated(RecordKey key) {
    Blinker& blinker = context().blinker;
    // The flag is true while the pointer is shown steadily. A hidden pointer is thus not made to
    // blink, and a second call for one that already blinks does nothing.
    const auto blinkPointer = [this](const DisplayObjectPtr& p, bool& steady) {
        if (!steady) return;
        blink(p);
        steady = false;
    };
    const auto blinkRelative = [&] {
        // Dashes mean there is no relative bearing, so there is nothing to mark as ageing.
        if (rbearing_.a() == QLatin1String("---")) return;
        rbearing_.blink(blinker);
        blink(side_);
    };
    switch (key) {
        case RecordKey::heading:
            // The course and waypoint pointers and the relative bearing are computed from the
            // heading, so they age with it.
            blink(card_);
            blinkPointer(course_, isCourseValid_);
            blinkPointer(wpt_, isBearingValid_);
            blinkRelative();
            break;
        case RecordKey::positionandspeed:
            blinkPointer(course_, isCourseValid_);
            break;
        case RecordKey::bwc:
            blinkPointer(wpt_, isBearingValid_);
            blink(analogName_);
            blink(digitalName_);
            dtw_.blink(blinker);
            distance_.blink(blinker);
            bearingOut_.blink(blinker);
            blinkRelative();
            break;
        case RecordKey::eta:
            for (auto& f : analogNumbers_) blink(f);
            for (auto& r : digitalNumbers_) r.blink(blinker);
            break;
        case RecordKey::crosstrack:
            // A boat symbol that is not shown stays hidden: blinking would bring
            // back a stale picture of the track.
            if (boat_->visible() || blinker.containsObject(boat_.get())) blink(boat_);
            // Set even if the boat was beyond the scale, so that the next cross-track record stops
            // this blinking in updateDatas when placeBoat does not run.
            isCTValid_ = true;
            xteA_.blink(blinker);
            xteB_.blink(blinker);
            break;
        default:
            break;
    }
}

void WaypointHU::dataInvalidated(RecordKey key) {
    switch (key) {
        case RecordKey::heading:
            setHeadingInvalid();
            break;
        case RecordKey::positionandspeed:
            setPASInvalid();
            break;
        case RecordKey::bwc:
            // The readouts stop blinking before their text is replaced. setBwcInvalid does not do
            // this for them, as it also serves constructed, where nothing blinks yet.
            removeBwcBlinker();
            hideRelativeBearing();
            setBwcInvalid();
            break;
        case RecordKey::eta:
            for (auto& f : analogNumbers_) unblink(f);
            for (auto& r : digitalNumbers_) r.stopBlink(context().blinker);
            setEtaInvalid();
            break;
        case RecordKey::crosstrack:
            unblink(boat_);
            xteA_.stopBlink(context().blinker);
            xteB_.stopBlink(context().blinker);
            setCTInvalid();
            break;
        default:
            break;
    }
}

void WaypointHU::setHeadingInvalid() {
    unblink(card_);
    card_->setVisible(false);
    hideCourse();
    hideBearing();
    hideRelativeBearing();
}

void WaypointHU::setPASInvalid() {
    hideCourse();
}

void WaypointHU::setBwcInvalid() {
    // With the flag cleared, a unit change cannot write the old distance over the dashes.
    hasLastBwc_ = false;
    hideBearing();
    setText(*analogName_, NO_WAYPOINT);
    setText(*digitalName_, NO_WAYPOINT);
    dtw_.show(QLatin1String("----"), QLatin1String("--"));
    distance_.show(QLatin1String("----"), QLatin1String("-"));
    bearingOut_.showA(QLatin1String("---"));
    rbearing_.showA(QLatin1String("---"));
    setText(*side_, QString());
}

void WaypointHU::setEtaInvalid() {
    // Clearing the letters also makes the next showEta find them changed and render the batches
    // again.
    setLetters("", "", "");
    for (int i = 0; i < 3; ++i) {
        setText(*analogNumbers_[i], QStringLiteral("--"));
        digitalNumbers_[i].showA(QLatin1String("--"));
    }
    centerBatch_->render();
    digitalBatch_->render();
}

void WaypointHU::setCTInvalid() {
    // Keeps unitChanged from bringing back the old error. The caller must already have stopped the
    // boat and both readouts from blinking.
    hasLastCT_ = false;
    isCTValid_ = false;
    boat_->setVisible(false);
    xteA_.showA(QLatin1String("----"));
    xteB_.showA(QLatin1String("--"));
    steerLeft_->setVisible(false);
    steerRight_->setVisible(false);
}

// Shows the kept values in the new unit at once. After an invalidation the two calls return early
// and the dashes stay.
void WaypointHU::unitChanged() {
    showDistance();
    showCrossTrack();
    digitalBatch_->render();
}

}  // namespace ulvar
