/*
 * Turns the parts of a compass dial from live records: the card by the heading, the course,
 * current and waypoint pointers relative to it, and the wind, laylines and rudder bar by their own
 * records. The constructor binds the record fields, buildComponents makes the parts and their
 * rotators, and constructed hides them and starts listening, in that order. After that updateDatas
 * redraws from each record that is not invalid, dataPreInvalidated starts the blinking and
 * dataInvalidated empties the parts. Layline angles live in the shared settings object: taps and
 * the polar lookup write there, and its change events come back to turn the arms and rewrite the
 * texts. A null cardRot_ marks an instrument with incomplete artwork, and the handlers return
 * early on it.
 */
#include "gauges/TacticalCompass.h"

#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "display/Touch.h"
#include "gauges/WindDialParts.h"
#include "polar/PolarContainer.h"
#include "ui/Assets.h"

#include <cmath>

namespace ulvar {

using dials::startBlink;
using dials::stopBlink;

namespace {
const QString PICTURE = QStringLiteral("durodovuv");
// Stands for "no angle". NaN is unequal even to itself, so the code tests with std::isfinite and
// never compares against this constant.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
// No rudder angle equals it, so the first one is always drawn.
constexpr double NO_RUDDER = std::numeric_limits<double>::infinity();

// The returned function keeps the bare pointer, so the polar container must outlive it. The table
// row is the wind speed rounded to a whole knot, halves away from zero: 7.5 reads row 8. A missing
// polar, a speed that is not finite, a row outside the table or an empty row all give nullopt.
BestVmgLookup polarLookup(const PolarContainer* polar) {
    return [polar](double knots) -> std::optional<std::array<int, 4>> {
        if (!polar || !std::isfinite(knots)) return std::nullopt;
        const PolarTable& table = polar->polarTableFromFile();
        const long w = std::lround(knots);
        // The sign is tested before the size comparison and the cast to size_t, so a negative
        // index cannot turn into a huge one.
        if (w < 0 || w >= long(table.bestVmg().size()) || !table.hasPolarForWind(knots))
            return std::nullopt;
        const auto& row = table.bestVmg()[static_cast<size_t>(w)];
        if (!row) return std::nullopt;
        // The four angles keep the order of the row; setAutoLLN relies on index 0 to 3 being the
        // quadrant of the wind direction.
        std::array<int, 4> angles{};
        for (size_t q = 0; q < 4; ++q) angles[q] = (*row)[q].angle;
        return angles;
    };
}

// Into 0..360 by whole turns; 0 and 360 stay as they are.
double bearingRange(double b) {
    while (b < 0) b += 360;
    while (b > 360) b -= 360;
    // For example 435 becomes 75 and -25 becomes 335. The loops end only for finite input;
    // setLLNText tests the heading and the wind direction before it calls this.
    return b;
}
}  // namespace

// Each field name must be one its record knows, since the lookup result is dereferenced at once.
Durodovuv::Durodovuv(const InstrumentContext& context)
    : BaseInstrument(context, context.assets.getInstrument(QStringLiteral("durodovuv"))),
      laylines_(context.laylines),
      bestVmg_(polarLookup(context.polar)),
      headingField_(*LiveData::field(RecordKey::heading, QStringLiteral("heading"))),
      cogField_(*LiveData::field(RecordKey::positionandspeed, QStringLiteral("cog"))),
      setField_(*LiveData::field(RecordKey::setanddrift, QStringLiteral("angleset"))),
      bearingField_(*LiveData::field(RecordKey::bwc, QStringLiteral("waypointBearing"))),
      twdField_(*LiveData::field(RecordKey::truewindc, QStringLiteral("windDirection"))),
      twsField_(*LiveData::field(RecordKey::truewindc, QStringLiteral("windSpeed"))),
      awdField_(*LiveData::field(RecordKey::apparentwind, QStringLiteral("windDirection"))),
      lastRudder_(NO_RUDDER) {}

// The listeners added in constructed capture this, while the settings object is shared and can
// live on. They were registered with this as their owner, which is what lets one call remove them
// all.
Durodovuv::~Durodovuv() {
    if (laylines_) laylines_->removeEventListenersOf(this);
}

// Parts are added in drawing order, so moving a call changes what covers what; the help picture
// comes last to lie on top. A part may come back null: the code here tests for that before using
// one, and constructed decides whether enough of them exist.
void Durodovuv::buildComponents() {
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    if (!atlas) return;
    const TexturePtr pic = context().assets.getAtlas(PICTURE);
    const auto image = [&](const char* path, bool scaled = false) {
        return atlas->getComponentAsImageWithParent(pic, QString::fromLatin1(path), *this, scaled);
    };
    // The size of the body picture gives the clip rectangles below; with no such picture both are
    // empty.
    const InstrumentTextureInfo* body = atlas->getTextureInfo(QStringLiteral("instance2"));
    const float bodyW = body ? body->region.width : 0, bodyH = body ? body->region.height : 0;

    // Each half-disc turns about the dial centre and shows only on its own side.
    rightHalf_ = atlas->getComponentAsSpriteWithParent(pic, QStringLiteral("instance2"), *this);
    if (rightHalf_) {
        // The clip belongs to the parent and stays put while the child picture turns beneath it.
        // For a body 200 wide, this half shows x from 100 to 200 and the other half 0 to 100.
        rightHalf_->setClipRect(Rect{bodyW / 2, 0, bodyW / 2, bodyH});
        zold_ = atlas->getComponentAsImage(pic, QStringLiteral("zold"), true);
        if (zold_) rightHalf_->addChild(zold_);
        setPart(QStringLiteral("zold"), zold_);
    }
    leftHalf_ = atlas->getComponentAsSpriteWithParent(pic, QStringLiteral("instance2"), *this);
    if (leftHalf_) {
        setPart(QStringLiteral("rightHalf"), rightHalf_);
        setPart(QStringLiteral("leftHalf"), leftHalf_);
        leftHalf_->setClipRect(Rect{0, 0, bodyW / 2, bodyH});
        piros_ = atlas->getComponentAsImage(pic, QStringLiteral("piros"), true);
        if (piros_) {
            // Both halves are built from the same body picture, so the x of one child is valid in
            // the other parent, and the two pictures turn about the same vertical line.
            if (zold_) piros_->setX(zold_->x());
            piros_->setPivotX(piros_->pivotY());
            leftHalf_->addChild(piros_);
        }
        setPart(QStringLiteral("piros"), piros_);
    }
    card_ = image("compass");
    // The laylines are a container with two arms. The container is turned to the wind, and
    // rotateLLN then opens the arms by the layline angle to either side of it.
    lln_ = atlas->getComponentAsDynamicSprite(pic, QStringLiteral("LLN"), false, false);
    if (lln_) {
        lln1_ = atlas->getComponentAsImageWithParent(pic, QStringLiteral("LLN.LLN1"), *lln_);
        lln2_ = atlas->getComponentAsImageWithParent(pic, QStringLiteral("LLN.LLN2"), *lln_);
        addChild(lln_);
        setPart(QStringLiteral("LLN"), lln_);
    }
    twind_ = image("twind");
    wpt_ = atlas->getTextFieldComponent(pic, QStringLiteral("WPT"), VAlign::Center, HAlign::Center);
    if (wpt_) {
        waypointName_ = wpt_->partAs<TextField>(QStringLiteral("waypointname"));
        if (waypointName_) {
            waypointName_->setBoxSize(waypointName_->boxWidth(), waypointName_->boxHeight() * 1.5f);
            waypointName_->setAutoScale(true);
        }
        addChild(wpt_);
        setPart(QStringLiteral("WPT"), wpt_);
    }
    cog_ = atlas->getComponentAsDynamicSprite(pic, QStringLiteral("cog"), false, false);
    if (cog_) {
        cogPointer_ =
            atlas->getComponentAsImageWithParent(pic, QStringLiteral("cog.instance14"), *cog_);
        cogLabel_ = atlas->getComponentAsImageWithParent(pic, QStringLiteral("cog.cog2"), *cog_);
        addChild(cog_);
        setPart(QStringLiteral("cog"), cog_);
    }
    rudderScale_ = image("instance9");
    rudderBar_ = image("rudder_bar");
    if (auto bar = std::dynamic_pointer_cast<Image>(rudderBar_)) bar->setSmoothing(false);
    image("instance11");
    image("instance12");
    current_ = image("current", true);
    minusBtn_ = image("minus_btn");
    plusBtn_ = image("plus_btn");
    modeBtn_ = image("btn_rec");
    modeLetter_ = atlas->getComponentAsTextFieldWithParent(QStringLiteral("angle"), *this);
    port_ = atlas->getComponentAsTextFieldWithParent(QStringLiteral("port"), *this, VAlign::Center,
                                                     HAlign::Right);
    starboard_ = atlas->getComponentAsTextFieldWithParent(QStringLiteral("starboard"), *this,
                                                          VAlign::Center, HAlign::Right);
    rudderText_ = atlas->getComponentAsTextFieldWithParent(QStringLiteral("rudder"), *this,
                                                           VAlign::Center, HAlign::Right);
    image("instance18");
    helpBtn_ = image("help_btn");
    helpOver_ = image("help_over", true);

    // Both widths are measured here, before rudder() stretches the bar, because the scale is
    // computed from the unstretched width. A zero width is not taken over, as barWidth_ is a
    // divisor.
    if (rudderScale_) fullLength_ = rudderScale_->width() / 2;
    if (rudderBar_ && rudderBar_->width() > 0) barWidth_ = rudderBar_->width();

    // A missing part gives a null rotator, which constructed looks for.
    const auto rotator = [this](const DisplayObjectPtr& part) {
        return part ? std::make_unique<ForgatHandler>(part, *this) : nullptr;
    };
    cardRot_ = rotator(card_);
    twindRot_ = rotator(twind_);
    cogRot_ = rotator(cog_);
    cogLabelRot_ = rotator(cogLabel_);
    llnRot_ = rotator(lln_);
    wptRot_ = rotator(wpt_);
    currentRot_ = rotator(current_);
    zoldRot_ = rotator(zold_);
    pirosRot_ = rotator(piros_);
}

// Runs on the finished parts. The later methods use the rotators checked here without testing them
// again, so a rotator added to the class belongs in this condition too.
void Durodovuv::constructed() {
    if (!cardRot_ || !twindRot_ || !cogRot_ || !cogLabelRot_ || !llnRot_ || !wptRot_ ||
        !currentRot_ || !zoldRot_ || !pirosRot_ || !helpOver_) {
        cardRot_.reset();  // artwork incomplete: the instrument stays inert
        return;
    }
    // Nothing is known yet, so these parts start hidden. The laylines, the rudder bar and the
    // texts get their empty state from the three calls at the end.
    for (const DisplayObjectPtr& p :
         {card_, twind_, DisplayObjectPtr(cog_), current_, zold_, piros_})
        p->setVisible(false);
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); }, this);
    helpOver_->setVisible(false);
    if (laylines_) {
        llnAngle_ = laylines_->llnUpAngle();
        laylines_->addEventListener(
            LLNAngle::UP_CHANGE, [this](Event&) { onAngleChange(); }, this);
        laylines_->addEventListener(
            LLNAngle::DOWN_CHANGE, [this](Event&) { onAngleChange(); }, this);
        laylines_->addEventListener(
            LLNAngle::TYPE_CHANGE, [this](Event&) { onTypeChange(); }, this);
    }
    // These share the code used when data is lost, so the start looks the same as a loss.
    // trueWindInvalid also leaves trueWindValid_ false, which makes the angle and mode taps do
    // nothing until wind data arrives.
    waypointInvalid();
    trueWindInvalid();
    rudderInvalid();
}

// Acts on the end of a touch, so one tap counts once. The mode letter is tested along with its
// button, so a tap on either switches the mode.
void Durodovuv::onTouch(TouchEvent& event) {
    const Touch* end = touchIsEnd(event);
    if (!end || !cardRot_) return;
    if (helpOver_->visible()) {
        // The help picture lies over everything and takes every tap.
        helpTap();
        return;
    }
    if (end->isTouching(helpBtn_.get()))
        helpTap();
    else if (end->isTouching(minusBtn_.get()))
        minusTap();
    else if (end->isTouching(plusBtn_.get()))
        plusTap();
    else if (end->isTouching(modeBtn_.get()) || end->isTouching(modeLetter_.get()))
        modeTap();
}

// Any data change redraws every record that is not invalid, including stale ones, and so ends
// their blinking as well. A record that is present but has no usable reading passes NONE to its
// rotator.
void Durodovuv::updateDatas(const LiveData& datas, bool needTween) {
    if (!cardRot_) return;
    Blinker& blinker = context().blinker;
    // The layline settings events carry no tween flag, so their handlers reuse this one.
    lastNeedTween_ = needTween;
    anyData_ = true;
    const auto valid = [&datas](RecordKey k) { return datas.freshness(k) != Freshness::Invalid; };
    const auto direction = [&datas](const FieldRef& f) {
        const std::optional<double> v = datas.reading(f);
        return v ? dials::foldTurn(*v) : NONE;
    };
    const ForgatTurn turn{needTween};

    // trueWindValid_ and heading_ are set before the drawing starts, because setAutoLLN below can
    // change the settings, and onAngleChange then reads both.
    trueWindValid_ = valid(RecordKey::truewindc);
    const double heading = valid(RecordKey::heading) ? direction(headingField_) : NONE;
    const bool headingValid = std::isfinite(heading);
    heading_ = heading;

    if (valid(RecordKey::heading)) {
        stopBlink(blinker, card_);
        // The card turns against the heading: a heading of 90 puts it at -90.
        cardRot_->forgat(headingValid ? -heading : NONE, turn);
    }
    if (headingValid && valid(RecordKey::positionandspeed)) {
        stopBlink(blinker, cog_);
        const double cog = direction(cogField_);
        if (std::isfinite(cog)) {
            cogShown_ = true;
            // The pointer is placed relative to the bow: course 10 on heading 350 gives -340, the
            // same place as 20. The label is a child of the pointer's sprite, so the opposite turn
            // of 340 keeps it upright.
            cogRot_->forgat(cog - heading, turn);
            cogLabelRot_->forgat(-(cog - heading), turn);
        } else {
            cogShown_ = false;
            cogRot_->forgat(NONE);
        }
    }
    if (headingValid && valid(RecordKey::setanddrift)) {
        stopBlink(blinker, current_);
        const double set = direction(setField_);
        currentShown_ = std::isfinite(set);
        currentRot_->forgat(currentShown_ ? set - heading : NONE, turn);
    }
    if (headingValid && valid(RecordKey::bwc)) {
        stopBlink(blinker, wpt_);
        const double bearing = direction(bearingField_);
        waypointShown_ = std::isfinite(bearing);
        const auto* bwc = dynamic_cast<const Bwc*>(&datas.record(RecordKey::bwc));
        // A record without a waypoint id clears the name, so that the previous waypoint's name
        // does not stay on the pointer.
        dials::setText(waypointName_, bwc && bwc->waypointId ? *bwc->waypointId : QString());
        wptRot_->forgat(waypointShown_ ? bearing - heading : NONE, turn);
    }
    if (trueWindValid_) {
        stopBlink(blinker, twind_);
        stopBlink(blinker, lln_);
        stopBlink(blinker, modeLetter_);
        stopBlink(blinker, port_);
        stopBlink(blinker, starboard_);
        showMode();
        const double twd = direction(twdField_);
        const auto* tw = dynamic_cast<const TrueWindC*>(&datas.record(RecordKey::truewindc));
        const double knots =
            tw && tw->windSpeed->isValidValue() ? tw->windSpeed->getPureData() : NONE;
        // Stored even when it is not finite, since setLLNText reads the member and must then write
        // dashes.
        trueWindDirection_ = twd;
        if (!std::isfinite(twd)) {
            // No direction: nothing to place the laylines by.
            twindRot_->forgat(NONE);
            lln_->setVisible(false);
            setLLNText();
        } else {
            lln_->setVisible(true);
            const bool automatic = laylines_ && laylines_->llnType() == LLNAngle::LLN_AUTO;
            // Automatic laylines need polar angles for this wind speed and are hidden without
            // them; manual ones need no polar.
            if (automatic && !bestVmg_(knots)) lln_->setVisible(false);
            lastTws_ = knots;
            // Must come before rotateLLN and setLLNText: it settles whether the upwind or the
            // downwind angle is in use, and both read the result. It runs in manual mode too,
            // where it picks the side without storing polar angles.
            setAutoLLN(automatic);
            if (lln_->visible()) {
                rotateLLN(needTween);
                // The wind direction is used without subtracting the heading, so it counts as
                // relative to the bow; setLLNText adds the heading to get a compass bearing.
                llnRot_->forgat(twd, turn);
            }
            setLLNText();
            twindRot_->forgat(twd, turn);
        }
    }
    if (valid(RecordKey::apparentwind)) {
        stopBlink(blinker, zold_);
        stopBlink(blinker, piros_);
        const double awd = direction(awdField_);
        if (!std::isfinite(awd)) {
            zoldRot_->forgat(NONE);
            // One half is turned and the other gets NONE, so the two never show together. A wind
            // at 40 turns zold_ to -140, one at 300 turns piros_ to 120, and exactly 180 belongs
            // to piros_ at 0.
            pirosRot_->forgat(NONE);
        } else if (awd < 180) {
            zoldRot_->forgat(awd - 180, turn);
            pirosRot_->forgat(NONE);
        } else {
            pirosRot_->forgat(awd - 180, turn);
            zoldRot_->forgat(NONE);
        }
    }
    if (valid(RecordKey::rsa)) {
        const auto* rsa = dynamic_cast<const Rsa*>(&datas.record(RecordKey::rsa));
        if (rsa) rudder(rsa->rudderSensorStarboard, needTween);
    }
}

void Durodovuv::showMode() {
    const bool automatic = laylines_ && laylines_->llnType() == LLNAngle::LLN_AUTO;
    dials::setText(modeLetter_, automatic ? QLatin1String("A") : QLatin1String("M"));
}

// Finds the polar angle of the quadrant the wind lies in and sets llnIsUp_ from it. In automatic
// mode it also writes the polar's upwind and downwind angles to the settings. Without a match
// llnIsUp_ keeps its last value.
void Durodovuv::setAutoLLN(bool automatic) {
    Blinker& blinker = context().blinker;
    const double w = std::isfinite(lastTws_) ? double(std::lround(lastTws_)) : NONE;
    // A direction of 200 gives quadrant 2. With no direction, -1 matches none of the four.
    const int q = std::isfinite(trueWindDirection_)
                      ? static_cast<int>(std::floor(dials::foldTurn(trueWindDirection_) / 90))
                      : -1;
    bool matched = false;
    const std::optional<std::array<int, 4>> points =
        std::isfinite(w) && w >= 0 && w <= 29 ? bestVmg_(w) : std::nullopt;
    if (points) {
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            const int a = (*points)[static_cast<size_t>(quadrant)];
            // Angles within 90 degrees of the bow are upwind and the rest downwind, each folded to
            // one side. Points 42, 150, 210 and 318 give up 42, down 30, down 30 and up 42, before
            // clamping. All four are visited, so where the two sides differ the later quadrant's
            // angle stays.
            if (a <= 90 || a > 270) {
                if (quadrant == q) llnIsUp_ = true, matched = true;
                if (automatic && laylines_) {
                    const double up = LLNAngle::clampUp(a < 180 ? a : 360 - a);
                    // An angle equal to the stored one is not written again, so the second side of
                    // a symmetric polar causes no further change.
                    if (up != laylines_->llnUpAngle()) laylines_->setLlnUpAngle(up);
                }
            } else {
                if (quadrant == q) llnIsUp_ = false, matched = true;
                if (automatic && laylines_) {
                    const double down = LLNAngle::clampDown(std::fabs(180.0 - a));
                    if (down != laylines_->llnDownAngle()) laylines_->setLlnDownAngle(down);
                }
            }
        }
    }
    // Blinking arms mean that automatic mode has no polar angle for the present wind. Manual mode
    // stops the blinking, as it does not depend on the polar.
    if (automatic && !matched)
        blinker.addObject(lln1_), blinker.addObject(lln2_);
    else
        stopBlink(blinker, lln1_), stopBlink(blinker, lln2_);
    if (!laylines_) return;
    // In automatic form the angle in use follows through the settings'
    // announcement; with no change announced it is taken here as well.
    llnAngle_ = llnIsUp_ ? laylines_->llnUpAngle() : laylines_->llnDownAngle();
}

// Sets the arms to minus and plus the angle in use, inside the container already turned to the
// wind. An angle of 40 gives about -0.698 and 0.698 radians.
void Durodovuv::rotateLLN(bool needTween) {
    Juggler& juggler = context().juggler;
    const std::pair<DisplayObjectPtr, double> arms[] = {{lln1_, -llnAngle_}, {lln2_, llnAngle_}};
    for (const auto& [arm, degrees] : arms) {
        if (!arm) continue;
        // A tween still running would go on writing its old target, so it is removed even when the
        // new angle is set directly.
        juggler.removeTweens(arm.get());
        const float radians = static_cast<float>(degrees * std::numbers::pi / 180);
        if (!needTween) {
            arm->setRotation(radians);
            continue;
        }
        DisplayObject* a = arm.get();
        juggler.tween(
            a, LLN_SECONDS, QStringLiteral("linear"), [a] { return a->rotation(); },
            [a](float v) { a->setRotation(v); }, radians);
    }
}

// Writes the two bearings, or dashes when the laylines are hidden or either direction is unknown.
// Before the first data update it leaves the texts as constructed set them.
void Durodovuv::setLLNText() {
    if (!anyData_) return;
    if (!lln_->visible() || !std::isfinite(heading_) || !std::isfinite(trueWindDirection_)) {
        dials::setText(port_, QLatin1String("---"));
        dials::setText(starboard_, QLatin1String("---"));
        return;
    }
    // Heading 350, wind 30 and angle 40 give starboard 340 and port 420, shown as 60. Downwind
    // both are reversed: heading 90, wind 170 and angle 30 give 230 and 290, shown as 50 and 110.
    double stbd = heading_ + trueWindDirection_ - llnAngle_;
    double port = heading_ + trueWindDirection_ + llnAngle_;
    if (!llnIsUp_) stbd -= 180, port -= 180;
    dials::setText(starboard_, splitter_.withValue(bearingRange(stbd)).a03().view());
    dials::setText(port_, splitter_.withValue(bearingRange(port)).a03().view());
}

// Blinking stops before any early return, because even an unchanged angle means that fresh data
// has come.
void Durodovuv::rudder(double a, bool needTween) {
    Blinker& blinker = context().blinker;
    stopBlink(blinker, rudderText_);
    stopBlink(blinker, rudderBar_);
    if (!std::isfinite(a)) {
        rudderInvalid();
        return;
    }
    // Amidships shows no bar, since the formula below would still give 0 a length of 3/47.
    rudderBar_->setVisible(a != 0);
    if (a == lastRudder_) return;
    dials::setText(rudderText_, splitter_.withValue(a).a3().view());
    // The bar's share of its full length, with sign: 22 gives 25/47, about 0.53, and 44 gives
    // exactly 1. Larger angles stay at full length while the text shows the real value.
    const double f = a < -44 ? -1 : a > 44 ? 1 : a >= 0 ? (a + 3) / 47 : (a - 3) / 47;
    // Converts the share to a stretch of the picture: with a half scale of 94 and a bar 10 wide, a
    // share of 0.5 gives 4.7. A negative scale mirrors the bar to the other side of its pivot.
    const float scale = static_cast<float>(f * (fullLength_ / barWidth_));
    Juggler& juggler = context().juggler;
    juggler.removeTweens(rudderBar_.get());
    if (needTween) {
        DisplayObject* bar = rudderBar_.get();
        juggler.tween(
            bar, 0.5, QStringLiteral("linear"), [bar] { return bar->scaleX(); },
            [bar](float v) { bar->setScaleX(v); }, scale);
    } else {
        rudderBar_->setScaleX(scale);
    }
    lastRudder_ = a;
}

// Moves the angle in use, upwind or downwind, by one step in the settings. llnAngle_ is not set
// here but follows through onAngleChange. At a limit the tap is ignored altogether, so it does not
// end automatic mode either.
void Durodovuv::stepAngle(double delta) {
    if (!laylines_ || !trueWindValid_) return;
    const double next = llnAngle_ + delta;
    if (delta < 0 &&
        llnAngle_ <= (llnIsUp_ ? LLNAngle::LLN_UP_MIN_LIMIT : LLNAngle::LLN_DOWN_MIN_LIMIT))
        return;
    if (delta > 0 && llnAngle_ >= LLNAngle::LLN_MAX_LIMIT) return;
    const bool automatic = laylines_->llnType() == LLNAngle::LLN_AUTO;
    if (llnIsUp_)
        laylines_->setLlnUpAngle(next);
    else
        laylines_->setLlnDownAngle(next);
    // A hand on the angle ends the polar's choice; the switch stores all three.
    if (automatic) {
        laylines_->setLlnType(LLNAngle::LLN_MANUAL);
        showMode();
    }
}

void Durodovuv::minusTap() {
    stepAngle(-1);
}
void Durodovuv::plusTap() {
    stepAngle(+1);
}

// Changes only the setting; the letter, the arms and the texts follow in onTypeChange.
void Durodovuv::modeTap() {
    if (!laylines_ || !trueWindValid_) return;
    laylines_->setLlnType(laylines_->llnType() == LLNAngle::LLN_AUTO ? LLNAngle::LLN_MANUAL
                                                                     : LLNAngle::LLN_AUTO);
}

void Durodovuv::helpTap() {
    if (!cardRot_) return;
    helpOver_->setVisible(!helpOver_->visible());
}

// Serves both the upwind and the downwind event. The angle is picked by llnIsUp_, so a change to
// the one not in use leaves the arms where they were.
void Durodovuv::onAngleChange() {
    if (!laylines_ || !cardRot_) return;
    llnAngle_ = llnIsUp_ ? laylines_->llnUpAngle() : laylines_->llnDownAngle();
    showMode();
    if (!trueWindValid_) return;
    rotateLLN(lastNeedTween_);
    setLLNText();
}

void Durodovuv::onTypeChange() {
    if (!laylines_ || !cardRot_ || !trueWindValid_) return;
    const bool automatic = laylines_->llnType() == LLNAngle::LLN_AUTO;
    // The same rule as in updateDatas: a wind direction is needed, and in automatic mode polar
    // angles for the last wind speed too.
    lln_->setVisible(std::isfinite(trueWindDirection_) && !(automatic && !bestVmg_(lastTws_)));
    if (lln_->visible()) rotateLLN(lastNeedTween_);
    setLLNText();
    if (!automatic) {
        Blinker& blinker = context().blinker;
        // The arms' own blinking reports a missing polar angle, which has no meaning in manual
        // mode.
        stopBlink(blinker, lln1_);
        stopBlink(blinker, lln2_);
        llnAngle_ = llnIsUp_ ? laylines_->llnUpAngle() : laylines_->llnDownAngle();
        dials::setText(modeLetter_, QLatin1String("M"));
    } else {
        // The arms were turned above by the angle used so far. If the polar brings another, the
        // settings' change event runs onAngleChange, which turns them again and rewrites the
        // texts.
        setAutoLLN(true);
        dials::setText(modeLetter_, QLatin1String("A"));
    }
}

// Marks stale data by blinking and leaves the last drawn values in place. The shown flags are
// cleared as blinking starts, so a pointer already blinking for a stale heading is not started
// again when its own record goes stale; updateDatas sets them anew.
void Durodovuv::dataPreInvalidated(RecordKey key) {
    if (!cardRot_) return;
    Blinker& blinker = context().blinker;
    switch (key) {
        case RecordKey::heading:
            startBlink(blinker, card_);
            // These pointers are drawn relative to the heading, so they go stale with it even if
            // their own records are fresh.
            if (cogShown_) startBlink(blinker, cog_);
            if (currentShown_) startBlink(blinker, current_);
            if (waypointShown_) startBlink(blinker, wpt_);
            cogShown_ = currentShown_ = waypointShown_ = false;
            break;
        case RecordKey::truewindc:
            startBlink(blinker, twind_);
            startBlink(blinker, lln_);
            startBlink(blinker, port_);
            startBlink(blinker, starboard_);
            // The container blinks as a whole from here, so the arms' separate blinking must end.
            stopBlink(blinker, lln1_);
            stopBlink(blinker, lln2_);
            break;
        case RecordKey::apparentwind:
            if (zold_->visible())
                startBlink(blinker, zold_);
            else
                startBlink(blinker, piros_);
            break;
        case RecordKey::positionandspeed:
            if (cogShown_) startBlink(blinker, cog_);
            cogShown_ = false;
            break;
        case RecordKey::bwc:
            if (waypointShown_) startBlink(blinker, wpt_);
            waypointShown_ = false;
            break;
        case RecordKey::setanddrift:
            if (currentShown_) startBlink(blinker, current_);
            currentShown_ = false;
            break;
        case RecordKey::rsa:
            startBlink(blinker, rudderText_);
            startBlink(blinker, rudderBar_);
            break;
        default:
            break;
    }
}

// Ends the blinking and empties whatever depended on the lost record.
void Durodovuv::dataInvalidated(RecordKey key) {
    if (!cardRot_) return;
    Blinker& blinker = context().blinker;
    switch (key) {
        case RecordKey::heading:
            for (const DisplayObjectPtr& p : {card_, DisplayObjectPtr(cog_), current_})
                stopBlink(blinker, p);
            cardRot_->forgat(NONE);
            cogRot_->forgat(NONE);
            currentRot_->forgat(NONE);
            cogShown_ = currentShown_ = false;
            // Cleared before setLLNText, which then writes dashes. The wind pointer and the
            // laylines themselves stay, since they are placed relative to the bow and need no
            // heading.
            heading_ = NONE;
            waypointInvalid();
            setLLNText();
            break;
        case RecordKey::truewindc:
            trueWindInvalid();
            break;
        case RecordKey::apparentwind:
            stopBlink(blinker, zold_);
            stopBlink(blinker, piros_);
            zoldRot_->forgat(NONE);
            pirosRot_->forgat(NONE);
            break;
        case RecordKey::positionandspeed:
            stopBlink(blinker, cog_);
            cogRot_->forgat(NONE);
            cogShown_ = false;
            break;
        case RecordKey::bwc:
            waypointInvalid();
            break;
        case RecordKey::setanddrift:
            stopBlink(blinker, current_);
            currentRot_->forgat(NONE);
            currentShown_ = false;
            break;
        case RecordKey::rsa:
            rudderInvalid();
            break;
        default:
            break;
    }
}

// Used at the start and when either the waypoint record or the heading is lost, as the pointer
// needs both.
void Durodovuv::waypointInvalid() {
    stopBlink(context().blinker, wpt_);
    wptRot_->forgat(NONE);
    dials::setText(waypointName_, QString());
    waypointShown_ = false;
}

// Hiding the laylines and clearing trueWindValid_ go together: the first removes the arms, the
// second stops taps and type changes from acting on an angle that no longer has a wind.
void Durodovuv::trueWindInvalid() {
    Blinker& blinker = context().blinker;
    for (const DisplayObjectPtr& p :
         {twind_, DisplayObjectPtr(lln_), DisplayObjectPtr(modeLetter_), DisplayObjectPtr(port_),
          DisplayObjectPtr(starboard_), lln1_, lln2_})
        stopBlink(blinker, p);
    dials::setText(modeLetter_, QString());
    lln_->setVisible(false);
    twindRot_->forgat(NONE);
    dials::setText(port_, QLatin1String("---"));
    dials::setText(starboard_, QLatin1String("---"));
    if (laylines_) llnAngle_ = laylines_->llnUpAngle();
    trueWindValid_ = false;
}

// Also reached from rudder() when the sensor gives no finite angle. The running tween is dropped
// along with the bar.
void Durodovuv::rudderInvalid() {
    Blinker& blinker = context().blinker;
    stopBlink(blinker, rudderText_);
    stopBlink(blinker, rudderBar_);
    dials::setText(rudderText_, QLatin1String(" --"));
    context().juggler.removeTweens(rudderBar_.get());
    rudderBar_->setVisible(false);
    // Without this reset, the same angle returning after a gap would count as already drawn and
    // the text would keep its dashes.
    lastRudder_ = NO_RUDDER;
}

}  // namespace ulvar
