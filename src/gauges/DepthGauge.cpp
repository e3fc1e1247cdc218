/*
 * Draws one depth record on two faces, a needle dial and a digital panel. buildComponents()
 * creates the layers and constructed() then wires up the rotation, faces and extremes, so the
 * order of the two matters. A record enters through updateDatas(), which sets the label from the
 * offset, the digits through the shared splitter and the needle through angleOf(). A record going
 * stale starts the blinking, and one going invalid returns everything to dashes. Unit changes pass
 * through uchange(), which picks the face and the curve constant xx_ that angleOf() depends on.
 */
#include "gauges/DepthGauge.h"

#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "ui/FontFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

constexpr double RADIANS = std::numbers::pi / 180;
constexpr double OFFSET_TO_ZERO = 22.5;
// The start of the scale is numerically above its end because the range runs up from 202.5 through
// 360 to 157.5, a sweep of 315 degrees. Where an ordered range is needed, 360 is taken off the
// start, giving -157.5 to 157.5.
constexpr double SCALE_MIN = 202.5;
constexpr double SCALE_MAX = 157.5;
constexpr std::uint32_t MIN_MAX_TINT = 0xFFEEA3;

}  // namespace

DbtDepth::DbtDepth(const InstrumentContext& context)
    : TwoFaceInstrument(context, context.assets.getInstrument(QStringLiteral("depth"))),
      depthField_(fieldOf(RecordKey::waterdepth, "waterDepthWithOffset")),
      offsetField_(fieldOf(RecordKey::waterdepth, "offset")) {}

// The blinker belongs to the context, not to this gauge, so the needle and digits are withdrawn
// from it before they go.
DbtDepth::~DbtDepth() {
    removeBlinker();
}

void DbtDepth::buildComponents() {
    const InstrumentAtlas* atlas = instrumentAtlas_.get();
    const TexturePtr basic = context().assets.getAtlas(QStringLiteral("basic_common"));
    const TexturePtr depth = context().assets.getAtlas(QStringLiteral("depth"));
    const TexturePtr speed = context().assets.getAtlas(QStringLiteral("speed_common"));
    // Layers come in two sorts: the two backgrounds and the centre are drawn through batches,
    // while analog_, analogi_ and digital_ are added as live children. Anything that moves or
    // blinks belongs in a live layer.
    analogBackground_ = gaugeLayer(*this, "analogBackground");
    analog_ = gaugeLayer(*this, "analog");
    center_ = gaugeLayer(*this, "center");
    analogi_ = gaugeLayer(*this, "analogi");
    digitalBackground_ = gaugeLayer(*this, "digitalBackground");
    digital_ = gaugeLayer(*this, "digital");

    gaugeImage(atlas, speed, QStringLiteral("analog.instance2"), *analogBackground_);
    faceM_ = gaugeImage(atlas, depth, QStringLiteral("analog.szlap_m"), *analogBackground_);
    faceFeet_ = gaugeImage(atlas, depth, QStringLiteral("analog.szlap_feet"), *analogBackground_);
    faceFathom_ =
        gaugeImage(atlas, depth, QStringLiteral("analog.szlap_fathom"), *analogBackground_);

    analogLabel_ = gaugeText(atlas, QStringLiteral("analog.label"), *analog_);
    needle_ = gaugeImage(atlas, basic, QStringLiteral("analog.mutato"), *analog_);
    minMark_ = gaugeImage(atlas, basic, QStringLiteral("analog.min"), *analog_);
    maxMark_ = gaugeImage(atlas, basic, QStringLiteral("analog.max"), *analog_);

    gaugeImage(atlas, basic, QStringLiteral("analog.instance11"), *center_);
    gaugeImage(atlas, basic, QStringLiteral("analog.instance9"), *center_);
    // A readout takes two layers, here the live one and the batched one beneath it. The offset
    // readout further down passes digital_ for both.
    gaugeReadout(atlas, basic, QStringLiteral("analog.digi"), *analogi_, *center_, centre_, 0.9f);

    gaugeImage(atlas, depth, QStringLiteral("digital.instance12"), *digitalBackground_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digi1"), *digital_, *digitalBackground_,
                 main_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digimin1"), *digital_, *digitalBackground_,
                 min_, 1, Color(MIN_MAX_TINT));
    gaugeReadout(atlas, basic, QStringLiteral("digital.digimax1"), *digital_, *digitalBackground_,
                 max_, 1, Color(MIN_MAX_TINT));
    unitText_ = gaugeText(atlas, QStringLiteral("digital.unit"), *digitalBackground_,
                          VAlign::Bottom, HAlign::Right, 2);

    // The hull drawing keeps its own frame: its pictures are placed in it.
    DynamicSpritePtr rajz;
    if (atlas)
        rajz = atlas->getComponentAsDynamicSprite(TexturePtr(), QStringLiteral("digital.rajz"),
                                                  false, false);
    // An empty sprite stands in when the atlas is absent or lacks the drawing, so the part can be
    // registered and the pictures below still have a parent to refer to.
    if (!rajz) rajz = std::make_shared<DynamicSprite>();
    digital_->addChild(rajz);
    digital_->setPart(QStringLiteral("rajz"), rajz);
    gaugeImage(atlas, depth, QStringLiteral("digital.rajz.instance13"), *rajz);
    gaugeImage(atlas, depth, QStringLiteral("digital.rajz.instance17"), *rajz);
    arrowDbt_ = gaugeImage(atlas, depth, QStringLiteral("digital.rajz.nyil_dbt"), *rajz);
    arrowDbk_ = gaugeImage(atlas, depth, QStringLiteral("digital.rajz.nyil_dbk"), *rajz);
    arrowDbs_ = gaugeImage(atlas, depth, QStringLiteral("digital.rajz.nyil_dbs"), *rajz);
    // The offset plate is light: its digits and backdrop are drawn in black.
    gaugeReadout(atlas, basic, QStringLiteral("digital.offset"), *digital_, *digital_, offset_,
                 0.92f, Color(0x000000));
    offsetUnitText_ = gaugeText(atlas, QStringLiteral("digital.offset_unit"), *digital_,
                                VAlign::Center, HAlign::Center, 1.75f);
    digitalLabel_ = gaugeText(atlas, QStringLiteral("digital.label"), *digital_, VAlign::Top,
                              HAlign::Left, 0.95f);

    // All three batches take their size from the "analog" picture, the digital one included.
    // Without an atlas or an entry for it, both sizes are passed as -1.
    const InstrumentTextureInfo* frame = atlas ? atlas->getTextureInfo("analog") : nullptr;
    const float w = frame ? frame->origin.width : -1, h = frame ? frame->origin.height : -1;
    auto& textures = context().textures;
    analogBackgroundBatch_ = std::make_unique<InstrumentQuadBatcher>(
        textures, w, h, QStringLiteral("waterDepthAnalogBackground"));
    centerBatch_ = std::make_unique<InstrumentQuadBatcher>(textures, w, h);
    digitalBackgroundBatch_ = std::make_unique<InstrumentQuadBatcher>(
        textures, w, h, QStringLiteral("waterDepthDigitalBackground"));
    analogBackgroundBatch_->addDisplayObject(analogBackground_);
    centerBatch_->addDisplayObject(center_);
    digitalBackgroundBatch_->addDisplayObject(digitalBackground_);

    // The order of adding interleaves batched and live layers: the needle and marks come between
    // the dial background and the centre pictures, and the centre digits come last on the analog
    // face.
    addChild(analogBackgroundBatch_->quadBatch());
    addChild(analog_);
    addChild(centerBatch_->quadBatch());
    addChild(analogi_);
    addChild(digitalBackgroundBatch_->quadBatch());
    addChild(digital_);
}

// Needs the needle and batches that buildComponents() made. The entry registered here under
// MIN_MAX_KEY is the one updateDatas() and dataInvalidated() fetch with at(), which does not
// tolerate a missing key.
void DbtDepth::constructed() {
    addMinMax(MIN_MAX_KEY);
    rotator_ = std::make_unique<ForgatHandler>(
        needle_, *this, ForgatOptions{OFFSET_TO_ZERO, SCALE_MIN, SCALE_MAX, {}, {}});
    // The faces list the batches' quads, not the layers drawn into them, since the quads are what
    // was added as children.
    setFaces({analogBackgroundBatch_->quadBatch(), analog_, centerBatch_->quadBatch(), analogi_},
             {digitalBackgroundBatch_->quadBatch(), digital_});
    setInvalid();
    uchange();
}

// Beyond the joint the angle grows with the cube root, so shallow depths get more room. In metres
// (xx_ 9) the pieces meet at 1: 45 * 1 = 45, and -29.15 + cbrt(15.1) * 30 is also about 45. A
// depth of 10 gives about 130.6 and 100 about 315, the full sweep. Nothing is clamped here, and v
// must be in the unit uchange() last set xx_ for.
double DbtDepth::angleOf(double v) const {
    const bool fathoms = context().units.depth() == Depth::FATHOM;
    const double joint = fathoms ? 0.5 : 1;
    if (v < joint) return (fathoms ? 90 : 45) * v;
    return -29.15 + std::cbrt(15.1 * v) * 270 / xx_;
}

// An invalid record is ignored, which leaves the display as dataInvalidated() set it. Any other
// record ends the blinking before its contents are looked at.
void DbtDepth::updateDatas(const LiveData& datas, bool needTween) {
    if (datas.freshness(RecordKey::waterdepth) == Freshness::Invalid) return;
    removeBlinker();
    const std::optional<double> v = datas.reading(depthField_);
    const auto depthUnit = unitIn(datas, depthField_);
    const auto offsetUnit = unitIn(datas, offsetField_);
    if (!v || !depthUnit || !offsetUnit) {
        // A record without a depth (the missing marker): no needle, dashes.
        lastDepth_.drop();
        lastOffset_.drop();
        needle_->setVisible(false);
        centre_.show(QLatin1String("---"), QLatin1String("-"));
        main_.show(QLatin1String("---"), QLatin1String("-"));
        return;
    }
    // Kept so that uchange() can show both numbers again without waiting for the next record. They
    // are dropped whenever the depth is missing or invalid.
    lastDepth_.hold(*depthUnit);
    lastOffset_.hold(*offsetUnit);
    needle_->setVisible(true);
    const MinMax& mm = *minMaxEntries().at(MIN_MAX_KEY);
    // An extreme that is still NaN has no place on the scale, so its mark is not switched on.
    if (!std::isnan(mm.min)) minMark_->setVisible(true);
    if (!std::isnan(mm.max)) maxMark_->setVisible(true);
    const double offset = offsetUnit->value();
    changeLabel(offset);
    showValue(*v, offset);
    rotator_->forgat(angleOf(*v), {needTween});
}

void DbtDepth::changeLabel(double o) {
    arrowDbk_->setVisible(false);
    arrowDbs_->setVisible(false);
    QString text = QStringLiteral("Depth Below Transducer");
    if (o < 0) {
        text = QStringLiteral("Depth Below Keel");
        arrowDbk_->setVisible(true);
    } else if (o > 0) {
        text = QStringLiteral("Depth Below Surface");
        arrowDbs_->setVisible(true);
    }
    if (analogLabel_->text() != text) analogLabel_->setText(text);
    if (digitalLabel_->text() != text) digitalLabel_->setText(text);
}

void DbtDepth::showValue(double depth, double offset) {
    // The splitter holds one number at a time, so both parts of the depth are taken before it is
    // loaded with the offset.
    const DigitText a = splitter_.withValue(depth).a3();
    const DigitText b = splitter_.b1();
    centre_.show(a, b);
    main_.show(a, b);
    const DigitText oa = splitter_.withValue(offset).a2();
    offset_.show(oa, splitter_.b1());
}

// Also runs from the destructor, when the needle may not have been built, hence the null check.
void DbtDepth::removeBlinker() {
    Blinker& blinker = context().blinker;
    if (needle_) blinker.removeObject(needle_.get());
    centre_.stopBlink(blinker);
    main_.stopBlink(blinker);
    offset_.stopBlink(blinker);
}

void DbtDepth::dataPreInvalidated(RecordKey key) {
    if (key != RecordKey::waterdepth) return;
    // The needle enters the blinking at full opacity, whatever alpha it had before.
    needle_->setAlpha(1);
    Blinker& blinker = context().blinker;
    blinker.addObject(needle_);
    centre_.blink(blinker);
    main_.blink(blinker);
    offset_.blink(blinker);
}

void DbtDepth::dataInvalidated(RecordKey key) {
    if (key != RecordKey::waterdepth) return;
    removeBlinker();
    needle_->setAlpha(1);
    // Clears the extremes but hands the entry its own unit class back, so it goes on tracking the
    // same kind of quantity.
    const auto& mm = minMaxEntries().at(MIN_MAX_KEY);
    mm->reset(mm->unitClass());
    setInvalid();
}

// The labels keep their last text: only the arrows go.
void DbtDepth::setInvalid() {
    lastDepth_.drop();
    lastOffset_.drop();
    needle_->setVisible(false);
    arrowDbt_->setVisible(false);
    arrowDbk_->setVisible(false);
    arrowDbs_->setVisible(false);
    minMark_->setVisible(false);
    maxMark_->setVisible(false);
    min_.show(QLatin1String("---"), QLatin1String("-"));
    max_.show(QLatin1String("---"), QLatin1String("-"));
    centre_.show(QLatin1String("---"), QLatin1String("-"));
    main_.show(QLatin1String("---"), QLatin1String("-"));
    offset_.show(QLatin1String("--"), QLatin1String("--"));
}

void DbtDepth::minMaxChanged() {
    const auto it = minMaxEntries().find(MIN_MAX_KEY);
    if (it == minMaxEntries().end()) return;
    const MinMax& mm = *it->second;
    const auto show = [this](GaugeReadout& r, double v) {
        if (std::isnan(v)) {
            r.show(QLatin1String("---"), QLatin1String("-"));
            return;
        }
        // a3() is called in its own statement because the order in which function arguments are
        // evaluated is not fixed.
        const DigitText a = splitter_.withValue(v).a3();
        r.show(a, splitter_.b1());
    };
    show(min_, mm.min);
    show(max_, mm.max);
    if (std::isnan(mm.min) && std::isnan(mm.max)) {
        minMark_->setVisible(false);
        maxMark_->setVisible(false);
        return;
    }
    // The mark pictures point the other way from the needle's.
    const auto rotate = [this](DisplayObject& mark, double v) {
        // With only one extreme known, the other mark keeps its rotation.
        if (std::isnan(v)) return;
        // Subtracting 157.5 puts zero depth at -157.5, the start of the scale. In metres a depth
        // of 1 gives 45 - 157.5 = -112.5, and anything past about 100 is held at 157.5.
        const double r = std::clamp(angleOf(v) - SCALE_MAX, SCALE_MIN - 360, SCALE_MAX);
        mark.setRotation(static_cast<float>(r * RADIANS));
    };
    rotate(*minMark_, mm.min);
    rotate(*maxMark_, mm.max);
}

void DbtDepth::unitChanged() {
    uchange();
}

void DbtDepth::uchange() {
    faceM_->setVisible(false);
    faceFeet_->setVisible(false);
    faceFathom_->setVisible(false);
    // After an invalid or missing record nothing is held, so the dashes stay.
    if (lastDepth_.held() && lastOffset_.held()) showValue(lastDepth_.value(), lastOffset_.value());
    const QString unit = Depth().getUnitShortString();
    if (unitText_->text() != unit) unitText_->setText(unit);
    if (offsetUnitText_->text() != unit) offsetUnitText_->setText(unit);
    const double factor = context().units.depth();
    if (factor == Depth::FEET) {
        faceFeet_->setVisible(true);
        xx_ = 13;
    } else if (factor == Depth::FATHOM) {
        faceFathom_->setVisible(true);
        xx_ = 7.25;
    } else {
        faceM_->setVisible(true);
        xx_ = 9;
    }
    // The unit faces and the unit text sit in batched layers, so both batches are rendered again
    // once these are set. Rendering earlier would draw the previous unit.
    analogBackgroundBatch_->render();
    digitalBackgroundBatch_->render();
}

}  // namespace ulvar
