/*
 * Draws heading and course over ground as two rotating parts and two digital read-outs, with one
 * set of update rules for both dials. buildComponents() creates the parts and the rotators,
 * constructed() then puts them in the "no data" state, and from there updateDatas(),
 * dataPreInvalidated() and dataInvalidated() move, blink or blank them. On the heading dial the
 * COG pointer is drawn relative to the heading, so changes to either record affect it;
 * headingShown_ and cogShown_ carry that dependency between calls. A null headingRotator_ means
 * the dial was not built, and the update methods then leave the parts alone.
 */
#include "gauges/CompassDial.h"

#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/Assets.h"

#include <cmath>

namespace ulvar {

using dials::DigitPair;
using dials::startBlink;
using dials::stopBlink;

namespace {
const QString BASIC = QStringLiteral("basic_common");
const QString OWN = QStringLiteral("compass_common");
constexpr Color MIN_MAX_TINT = 0xFFEEA3;
// A missing angle. std::isfinite rejects it, which is how the COG branch of updateDatas() learns
// that there is no heading to subtract.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
constexpr double HEADING_HUB_PIVOT_Y = 76;
}  // namespace

// Both fields are looked up once here and dereferenced directly, so LiveData must know these two
// names.
CompassDial::CompassDial(const InstrumentContext& context, bool headingUp)
    : BaseInstrument(context, context.assets.getInstrument(headingUp ? QStringLiteral("heading")
                                                                     : QStringLiteral("compass"))),
      headingUp_(headingUp),
      headingField_(*LiveData::field(RecordKey::heading, QStringLiteral("heading"))),
      cogField_(*LiveData::field(RecordKey::positionandspeed, QStringLiteral("cog"))) {}

CompassDial::~CompassDial() = default;

// Sorts the parts by how often they change: fixed art goes into groups that are batched, while the
// turning parts and the digits stay separate objects. Without an atlas nothing is created and the
// rotators stay null.
void CompassDial::buildComponents() {
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    if (!atlas) return;
    const TexturePtr basic = context().assets.getAtlas(BASIC);
    const TexturePtr own = context().assets.getAtlas(OWN);

    analogBackgroundBatch_ =
        dials::batchAnalogBackground(*this, *atlas, own, basic, QStringLiteral("analog.instance7"),
                                     headingUp_ ? QStringLiteral("headingAnalogBackground")
                                                : QStringLiteral("compassAnalogBackground"));

    analog_ = std::make_shared<DynamicSprite>();
    // "analog.mutato" plays a different role on each dial: it is the COG pointer on the heading
    // dial and the heading pointer on the compass.
    if (headingUp_) {
        headingPart_ =
            atlas->getComponentAsImageWithParent(own, QStringLiteral("analog.forgo"), *analog_);
        cogPointer_ =
            atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.mutato"), *analog_);
    } else {
        headingPart_ =
            atlas->getComponentAsImageWithParent(basic, QStringLiteral("analog.mutato"), *analog_);
        cogPointer_ =
            atlas->getComponentAsImageWithParent(own, QStringLiteral("analog.cogmutato"), *analog_);
    }
    addChild(analog_);
    setPart(QStringLiteral("analog"), analog_);

    centerGroup_ = std::make_shared<DynamicSprite>();
    const ImagePtr hub = atlas->getComponentAsImageWithParent(
        own, QStringLiteral("analog.instance5"), *centerGroup_);
    // The pivot constant is divided by the screen scale ratio: at a ratio of 2, 76 becomes 38.
    if (hub && headingUp_)
        hub->setPivotY(
            static_cast<float>(HEADING_HUB_PIVOT_Y / context().properties.screenScaleRatio()));
    centerDigits_ = atlas->getTextFieldComponentWithParent(basic, QStringLiteral("analog.digi"),
                                                           *this, centerGroup_.get());
    const Fit centerFit = fitSpriteInPosition(*centerGroup_);
    centerBatch_ = dials::batchInto(context().textures, *this, QStringLiteral("center"),
                                    centerGroup_, QStringLiteral("compassAnalogCenter"), centerFit);
    // The read-out above its hub.
    if (centerDigits_) {
        // Adding the digits again moves them behind the centre batch in the child order, so they
        // are drawn after it. The member keeps them alive while they have no parent.
        removeChild(centerDigits_.get());
        addChild(centerDigits_);
        centre_ = centerDigits_->partAs<TextField>(QStringLiteral("digi_a"));
        setPart(QStringLiteral("centre"), centerDigits_);
    }

    digitalGroup_ = std::make_shared<DynamicSprite>();
    digital_ = std::make_shared<DynamicSprite>();
    atlas->getComponentAsImageWithParent(own, QStringLiteral("digital.instance8"), *digitalGroup_);
    digi1_ = DigitPair::of(atlas->getTextFieldComponentWithParent(
        basic, QStringLiteral("digital.digi1"), *digital_, digitalGroup_.get()));
    digi2_ = DigitPair::of(atlas->getTextFieldComponentWithParent(
        basic, QStringLiteral("digital.digi2"), *digital_, digitalGroup_.get()));
    // The minimum and maximum fields are printed once, with their placeholders.
    for (const char* path :
         {"digital.digimin1", "digital.digimax1", "digital.digimin2", "digital.digimax2"}) {
        // No member keeps these fields, so later updates cannot change them. They have to join the
        // group before it is batched below.
        if (auto fixed = atlas->getTextFieldComponent(
                basic, QString::fromLatin1(path), InstrumentAtlas::COMPONENT_VALIGN,
                InstrumentAtlas::COMPONENT_HALIGN, 1, MIN_MAX_TINT))
            digitalGroup_->addChild(fixed);
    }
    digitalBackgroundBatch_ =
        dials::batchInto(context().textures, *this, QStringLiteral("digitalBackground"),
                         digitalGroup_, QStringLiteral("compassDigitalBackground"));
    addChild(digital_);
    setPart(QStringLiteral("digital"), digital_);

    if (headingPart_) headingRotator_ = std::make_unique<ForgatHandler>(headingPart_, *this);
    if (cogPointer_) cogRotator_ = std::make_unique<ForgatHandler>(cogPointer_, *this);
}

// Runs after buildComponents(), since headingInvalid() and cogInvalid() use the rotators. The dial
// starts on its analog face with placeholders until the first update arrives.
void CompassDial::constructed() {
    if (!headingRotator_ || !cogRotator_) return;
    showAnalog(true);
    addEventListener(
        TouchEvent::TOUCH,
        [this](Event& e) {
            if (touchIsEnd(static_cast<TouchEvent&>(e))) digitalis();
        },
        this);
    actualState_ = QStringLiteral("analog_magnetic");
    headingInvalid();
    cogInvalid();
}

// The centre digits are a child of the dial and not part of the centre batch, so they need a
// switch of their own.
void CompassDial::showAnalog(bool analog) {
    analog_->setVisible(analog);
    centerBatch_->quadBatch()->setVisible(analog);
    if (centerDigits_) centerDigits_->setVisible(analog);
    digitalBackgroundBatch_->quadBatch()->setVisible(!analog);
    digital_->setVisible(!analog);
}

// Flips the face and reports the new state, if there is a state service. With the analog face
// visible, toDigital is true and the state becomes "digital_magnetic".
void CompassDial::digitalis() {
    if (!headingRotator_) return;
    const bool toDigital = analogShown();
    showAnalog(!toDigital);
    actualState_ =
        toDigital ? QStringLiteral("digital_magnetic") : QStringLiteral("analog_magnetic");
    if (IInstrumentStates* states = context().services.states) states->setState(id(), actualState_);
}

// Applies a given state without reporting it back through setState(). The text is stored even when
// the dial was not built; one that names neither face leaves the visible face as it is.
void CompassDial::updateState(const QString& stateType) {
    actualState_ = stateType;
    if (!headingRotator_) return;
    if (stateType.contains(QLatin1String("digital")))
        showAnalog(false);
    else if (stateType.contains(QLatin1String("analog")))
        showAnalog(true);
}

// Redraws each record that is not Invalid; clearing an invalid one is left to dataInvalidated().
// The heading comes first because the heading dial needs it to place the COG pointer.
void CompassDial::updateDatas(const LiveData& datas, bool needTween) {
    if (!headingRotator_) return;
    Blinker& blinker = context().blinker;
    const bool headingValid = datas.freshness(RecordKey::heading) != Freshness::Invalid;
    const bool cogValid = datas.freshness(RecordKey::positionandspeed) != Freshness::Invalid;
    double heading = NONE;
    if (headingValid) {
        stopBlink(blinker, headingPart_);
        stopBlink(blinker, centerDigits_);
        stopBlink(blinker, digi1_.part);
        // A COG that is still stale keeps its pointer blinking.
        if (headingUp_ && cogShown_) stopBlink(blinker, cogPointer_);
        const std::optional<double> reading = datas.reading(headingField_);
        heading = reading ? dials::foldTurn(*reading) : NONE;
        if (std::isfinite(heading)) {
            // splitter_ is shared with the COG read-out, so the heading's digits must be written
            // before digi2_.show() uses it for another value.
            splitter_.withValue(heading);
            const DigitText whole = splitter_.a03();
            dials::setText(centre_, whole.view());
            dials::setText(digi1_.a, whole.view());
            dials::setText(digi1_.b, splitter_.b1().view());
            // At heading 90 the compass turns its pointer to 90, while the heading dial turns its
            // card to -90, which brings the 90 mark to the top.
            headingRotator_->forgat(headingUp_ ? -heading : heading, {needTween});
            headingShown_ = true;
        } else {
            headingRotator_->forgat(NONE);
            dials::setText(centre_, QLatin1String("---"));
            digi1_.placeholder();
            headingShown_ = false;
        }
    }
    if (cogValid) {
        stopBlink(blinker, cogPointer_);
        stopBlink(blinker, digi2_.part);
        std::optional<double> cog = datas.reading(cogField_);
        if (cog) cog = dials::foldTurn(*cog);
        if (cog && std::isfinite(*cog)) {
            // The digits show the true COG on both dials, even when the heading dial has no
            // heading to place its pointer by.
            digi2_.show(splitter_, *cog, true);
            cogShown_ = true;
            if (!headingUp_)
                cogRotator_->forgat(*cog, {needTween});
            else if (std::isfinite(heading))
                cogRotator_->forgat(*cog - heading, {needTween});
            else
                cogRotator_->forgat(NONE);
        } else {
            digi2_.placeholder();
            cogShown_ = false;
            cogRotator_->forgat(NONE);
        }
    } else if (headingUp_ && !headingValid) {
        cogRotator_->forgat(NONE);
    }
}

// Marks a record as stale: its parts blink but keep their last values. The flags are cleared last
// because they decide whether the COG pointer takes part.
void CompassDial::dataPreInvalidated(RecordKey key) {
    if (!headingRotator_) return;
    Blinker& blinker = context().blinker;
    if (key == RecordKey::heading) {
        startBlink(blinker, headingPart_);
        startBlink(blinker, centerDigits_);
        startBlink(blinker, digi1_.part);
        if (headingUp_ && cogShown_) startBlink(blinker, cogPointer_);
        headingShown_ = false;
    } else if (key == RecordKey::positionandspeed) {
        startBlink(blinker, digi2_.part);
        // With no fresh heading, the heading dial's COG pointer is either not drawn or already
        // blinking because of the heading.
        if (!headingUp_ || headingShown_) startBlink(blinker, cogPointer_);
        cogShown_ = false;
    }
}

void CompassDial::dataInvalidated(RecordKey key) {
    if (!headingRotator_) return;
    Blinker& blinker = context().blinker;
    if (key == RecordKey::heading) {
        stopBlink(blinker, headingPart_);
        stopBlink(blinker, centerDigits_);
        stopBlink(blinker, digi1_.part);
        // The heading dial's pointer cannot be placed without a heading, so it stops blinking and
        // loses its angle here, while the COG digits keep their value.
        if (headingUp_) stopBlink(blinker, cogPointer_);
        headingInvalid();
        if (headingUp_) cogRotator_->forgat(NONE);
    } else if (key == RecordKey::positionandspeed) {
        stopBlink(blinker, cogPointer_);
        stopBlink(blinker, digi2_.part);
        cogInvalid();
    }
}

// Needs the rotator, which callers check first. It leaves blinking and the COG pointer to
// dataInvalidated().
void CompassDial::headingInvalid() {
    headingShown_ = false;
    headingRotator_->forgat(NONE);
    dials::setText(centre_, QLatin1String("---"));
    digi1_.placeholder();
}

void CompassDial::cogInvalid() {
    cogShown_ = false;
    cogRotator_->forgat(NONE);
    digi2_.placeholder();
}

}  // namespace ulvar
