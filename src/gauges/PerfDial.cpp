/*
 * Turns boat speed and polar performance records into a needle, an arc, digits and a centre
 * percentage. buildComponents() makes the parts, constructed() hooks up the listeners and starts
 * everything as dashes, and updateDatas() then feeds each fresh record to setData() or to the arc.
 * The speed and performance halves are invalidated separately but share the centre readout, so
 * hasData_ and hasPerformance_ decide which half may touch it. oneUnit_, the degrees for one unit
 * of speed, is set by uchange() and scales needle, arc and min/max marks alike.
 */
#include "gauges/PerfDial.h"

#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "instruments/Blinker.h"
#include "instruments/ImageMaskHandler.h"
#include "instruments/InstrumentAtlas.h"
#include "polar/PolarContainer.h"
#include "polar/PolarEvent.h"
#include "ui/FontFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ulvar {

namespace {

constexpr double RADIANS = std::numbers::pi / 180;
constexpr std::uint32_t MIN_MAX_TINT = 0xFFEEA3;
// The scale: 300 degrees from 30 degrees clockwise of straight down.
constexpr double SCALE_START = 30;
constexpr double SCALE_END = 330;

// Two decimals, as the boat speeds are kept.
double hundredths(std::optional<double> v) {
    // A missing reading becomes NaN, which setData() tests for; 6.437 becomes 643.7, then 644,
    // then 6.44.
    return v ? std::round(*v * 100) / 100 : std::nan("");
}

}  // namespace

Perf1::Perf1(const InstrumentContext& context)
    : TwoFaceInstrument(context, context.assets.getInstrument(QStringLiteral("perf1"))),
      stw_(fieldOf(RecordKey::vhw, "waterSpeed")),
      sogField_(fieldOf(RecordKey::positionandspeed, "sog")),
      polarSpeed_(fieldOf(RecordKey::performance, "polarSpeed")),
      percent_(fieldOf(RecordKey::performance, "performance")) {}

// The listeners added in constructed() capture this, so they must go before the gauge does. The
// centre is taken off the blinker separately because the two remove functions above it skip it
// when the other half's flag is false.
Perf1::~Perf1() {
    if (context().speedToUse) context().speedToUse->removeEventListenersOf(this);
    if (context().polar) context().polar->removeEventListenersOf(this);
    removeVhwBlinker();
    removePerformanceBlinker();
    context().blinker.removeObject(centre_.part().get());
}

// Without a speedToUse object the gauge works with the speed through the water.
bool Perf1::sog() const {
    return context().speedToUse && context().speedToUse->selected() == SpeedToUse::SOG;
}

void Perf1::buildComponents() {
    const InstrumentAtlas* atlas = instrumentAtlas_.get();
    const TexturePtr basic = context().assets.getAtlas(QStringLiteral("basic_common"));
    const TexturePtr perf = context().assets.getAtlas(QStringLiteral("perf_common"));
    const TexturePtr speed = context().assets.getAtlas(QStringLiteral("speed_common"));
    analog_ = gaugeLayer(*this, "analog");
    center_ = gaugeLayer(*this, "center");
    analogi_ = gaugeLayer(*this, "analogi");
    digitalBackground_ = gaugeLayer(*this, "digitalBackground");
    digital_ = gaugeLayer(*this, "digital");

    gaugeImage(atlas, perf, QStringLiteral("analog.instance2"), *analog_);
    min1_ = gaugeImage(atlas, basic, QStringLiteral("analog.min1"), *analog_);
    max1_ = gaugeImage(atlas, basic, QStringLiteral("analog.max1"), *analog_);
    min2_ = gaugeImage(atlas, perf, QStringLiteral("analog.min2"), *analog_);
    max2_ = gaugeImage(atlas, perf, QStringLiteral("analog.max2"), *analog_);
    // If the atlas or its entry is missing, the arc is still built, with an empty texture and a
    // blank info, so that later calls on arc_ need no null check.
    const InstrumentTextureInfo* arcInfo =
        atlas ? atlas->getTextureInfo(QStringLiteral("analog.masked_mc")) : nullptr;
    InstrumentTextureInfo none;
    arc_ = std::make_shared<ImageMaskHandler>(
        arcInfo ? InstrumentAtlas::regionTexture(perf, *arcInfo) : TexturePtr(),
        arcInfo ? *arcInfo : none, ImageMaskOptions{210.0, 150.0, std::nullopt});
    analog_->addChild(arc_);
    analog_->setPart(QStringLiteral("masked_mc"), arc_);
    // One dial face per speed scale is stacked in the same layer; uchange() shows the one whose id
    // fits the present unit.
    for (const SpeedScaleRow& r : speedScaleRows())
        faces_.emplace_back(
            QLatin1String(r.id),
            gaugeImage(atlas, perf, QStringLiteral("analog.szlap_") + r.id, *analog_));
    std::shared_ptr<Sprite> needle;
    if (atlas)
        needle = atlas->getComponentAsSpriteWithParent(perf, QStringLiteral("analog.mutato1"),
                                                       *analog_, false, false);
    // An empty sprite stands in when the atlas gives no needle, because setData() and the
    // invalidation code use needle_ without a null check.
    if (!needle) {
        needle = std::make_shared<Sprite>();
        analog_->addChild(needle);
        analog_->setPart(QStringLiteral("mutato1"), needle);
    }
    if (atlas)
        if (auto image =
                atlas->getComponentAsImage(perf, QStringLiteral("analog.mutato1.instance8")))
            needle->addChild(image);
    needle_ = needle;

    gaugeImage(atlas, basic, QStringLiteral("analog.instance13"), *center_);
    gaugeImage(atlas, perf, QStringLiteral("analog.instance15"), *center_);
    analogCaption_ = gaugeText(atlas, QStringLiteral("analog.speed_type"), *center_);
    analogCaption_->setAutoScale(true);
    gaugeReadout(atlas, perf, QStringLiteral("analog.digi1"), *analogi_, *center_, centre_);

    gaugeImage(atlas, perf, QStringLiteral("digital.instance16"), *digitalBackground_);
    for (const SpeedScaleRow& r : speedScaleRows())
        unitPictures_.emplace_back(
            QLatin1String(r.id),
            gaugeImage(atlas, speed, QStringLiteral("digital.unit_") + r.id, *digitalBackground_));
    gaugeReadout(atlas, basic, QStringLiteral("digital.digi1"), *digital_, *digitalBackground_,
                 boat_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digi2"), *digital_, *digitalBackground_,
                 target_);
    const Color tint(MIN_MAX_TINT);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digimin1"), *digital_, *digitalBackground_,
                 boatMin_, 1, tint);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digimax1"), *digital_, *digitalBackground_,
                 boatMax_, 1, tint);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digimin2"), *digital_, *digitalBackground_,
                 targetMin_, 1, tint);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digimax2"), *digital_, *digitalBackground_,
                 targetMax_, 1, tint);
    digitalCaption_ = gaugeText(atlas, QStringLiteral("digital.speed_type"), *digitalBackground_,
                                VAlign::Center, HAlign::Left);

    const InstrumentTextureInfo* frame = atlas ? atlas->getTextureInfo("analog") : nullptr;
    const float w = frame ? frame->origin.width : -1, h = frame ? frame->origin.height : -1;
    centerBatch_ = std::make_unique<InstrumentQuadBatcher>(context().textures, w, h,
                                                           QStringLiteral("perf1AnalogCenter"));
    digitalBackgroundBatch_ = std::make_unique<InstrumentQuadBatcher>(
        context().textures, w, h, QStringLiteral("perf1DigitalBackground"));
    // center_ and digitalBackground_ are not children of the gauge themselves; their batches are.
    // A change to a part inside them therefore needs a render() of the batch, as in setSpeedType()
    // and uchange().
    centerBatch_->addDisplayObject(center_);
    digitalBackgroundBatch_->addDisplayObject(digitalBackground_);

    // Children are drawn in this order, so the centre plate covers the needle's hub and the centre
    // digits in analogi_ lie above the plate.
    addChild(analog_);
    addChild(centerBatch_->quadBatch());
    addChild(analogi_);
    addChild(digitalBackgroundBatch_->quadBatch());
    addChild(digital_);
}

void Perf1::constructed() {
    // All three keys must be registered before the first record arrives: updateDatas() and
    // dataInvalidated() look them up with at(), which does not tolerate a missing key.
    addMinMax(STW_KEY);
    addMinMax(SOG_KEY);
    addMinMax(TARGET_KEY);
    rotator_ =
        std::make_unique<ForgatHandler>(needle_, *this, ForgatOptions{30.0, 210.0, 150.0, {}, {}});
    setFaces({analog_, centerBatch_->quadBatch(), analogi_},
             {digitalBackgroundBatch_->quadBatch(), digital_});
    if (context().polar)
        context().polar->addEventListener(
            PolarEvent::POLAR_RESET_EVENT,
            [this](Event&) {
                // A polar reset makes the target and percentage meaningless, so that half goes
                // back to dashes until the next fresh performance record. The boat speed is left
                // as it is.
                removePerformanceBlinker();
                setPerformanceInvalid();
            },
            this);
    if (context().speedToUse)
        context().speedToUse->addEventListener(
            SpeedToUse::CHANGE,
            [this](Event&) {
                // The key and captions change first, then the needle and digits jump without a
                // tween. No new record is needed, since updateDatas() stores both vhw_ and sog_
                // whichever is chosen.
                setSpeedType();
                if (hasData_) setData(false);
            },
            this);
    // The dash state comes first, which also sets both flags to false; uchange() then chooses the
    // scale and face for the current unit, so oneUnit_ is right before any record is drawn.
    setVhwInvalid();
    setPerformanceInvalid();
    setSpeedType();
    uchange();
}

void Perf1::updateDatas(const LiveData& datas, bool needTween) {
    // A chosen speed that is not fresh skips this whole block and leaves the last picture
    // standing; dataPreInvalidated() and dataInvalidated() are what make it blink and disappear.
    hasData_ = datas.freshness(speedKey()) == Freshness::Fresh;
    if (hasData_) {
        removeVhwBlinker();
        // Both speeds are held with their units, not just the chosen one, so that uchange() can
        // rewrite the digits after a unit change without waiting for a record.
        if (auto u = unitIn(datas, stw_);
            u && datas.freshness(RecordKey::vhw) != Freshness::Invalid)
            lastVhw_.hold(*u);
        else
            lastVhw_.drop();
        if (auto u = unitIn(datas, sogField_);
            u && datas.freshness(RecordKey::positionandspeed) != Freshness::Invalid)
            lastPAS_.hold(*u);
        else
            lastPAS_.drop();
        needle_->setVisible(true);
        // NaN means no minimum or maximum yet, and such a mark stays hidden. This is where marks
        // are switched on; showPair() merely turns and hides them.
        const MinMax& mm = *minMaxEntries().at(minmax_);
        if (!std::isnan(mm.min)) min1_->setVisible(true);
        if (!std::isnan(mm.max)) max1_->setVisible(true);
        vhw_ = hundredths(datas.reading(stw_));
        sog_ = hundredths(datas.reading(sogField_));
        setData(needTween);
    }

    hasPerformance_ = datas.freshness(RecordKey::performance) == Freshness::Fresh;
    if (!hasPerformance_) return;
    removePerformanceBlinker();
    const MinMax& target = *minMaxEntries().at(TARGET_KEY);
    if (!std::isnan(target.min)) min2_->setVisible(true);
    if (!std::isnan(target.max)) max2_->setVisible(true);
    const std::optional<double> percent = datas.reading(percent_);
    const std::optional<double> polarSpeed = datas.reading(polarSpeed_);
    const auto polarUnit = unitIn(datas, polarSpeed_);
    // hasPerformance_ stays true in this branch: it tells that the record is fresh, not that it
    // holds usable values.
    if (!percent || !polarSpeed || !polarUnit) {
        // No percentage, or no target speed to draw (the missing marker).
        lastPerformance_.drop();
        arc_->clear();
        centre_.showA(QLatin1String("---"));
        target_.show(QLatin1String("---"), QLatin1String("-"));
        return;
    }
    lastPerformance_.hold(*polarUnit);
    // The arc uses the needle's scale, so the two can be compared directly: at 15 degrees a unit,
    // a target of 6.5 gives 97.5 degrees.
    arc_->forgat(*polarSpeed * oneUnit_, {needTween});
    const DigitText a = splitter_.withValue(*polarSpeed).a3();
    target_.show(a, splitter_.b1());
    // A target of zero allows no percentage, and -1 is the mark setData() leaves when the chosen
    // speed has no value. setData() has already run for this record, so currentSpeed_ is up to
    // date here.
    if (*polarSpeed == 0 || currentSpeed_ == -1) {
        centre_.showA(QLatin1String("---"));
    } else if (hasData_) {
        // The centre is capped at three digits: 1250 percent shows as a blinking 999, and the next
        // value of 999 or less stops the blinking.
        if (*percent > 999) {
            centre_.showA(QLatin1String("999"));
            centre_.blink(context().blinker);
        } else {
            centre_.stopBlink(context().blinker);
            centre_.showA(splitter_.withValue(*percent).x().view());
        }
    }
}

void Perf1::setData(bool needTween) {
    const double v = sog() ? sog_ : vhw_;
    if (std::isnan(v)) {
        // The chosen speed without a value (the missing marker).
        currentSpeed_ = -1;
        needle_->setVisible(false);
        boat_.show(QLatin1String("---"), QLatin1String("-"));
        return;
    }
    currentSpeed_ = v;
    rotator_->forgat(v * oneUnit_, {needTween});
    showBoatSpeed(v);
}

void Perf1::showBoatSpeed(double v) {
    // withValue() loads the splitter and b1() then reads the rest of that same number. The whole
    // part is taken in its own statement because C++ does not fix the order in which call
    // arguments are evaluated.
    const DigitText a = splitter_.withValue(v).a3();
    boat_.show(a, splitter_.b1());
}

void Perf1::setSpeedType() {
    minmax_ = sog() ? SOG_KEY : STW_KEY;
    const QString caption = sog() ? QStringLiteral("(SOG)") : QStringLiteral("(STW)");
    if (analogCaption_->text() != caption) analogCaption_->setText(caption);
    if (digitalCaption_->text() != caption) digitalCaption_->setText(caption);
    // The captions lie in batched layers, so a new text shows after these renders.
    centerBatch_->render();
    digitalBackgroundBatch_->render();
}

void Perf1::removeVhwBlinker() {
    Blinker& blinker = context().blinker;
    if (needle_) blinker.removeObject(needle_.get());
    boat_.stopBlink(blinker);
    // The centre depends on both records. Its blinking ends here if the performance half is
    // present; otherwise it is left to that half's own functions. removePerformanceBlinker()
    // mirrors this with hasData_.
    if (hasPerformance_) centre_.stopBlink(blinker);
}

void Perf1::removePerformanceBlinker() {
    Blinker& blinker = context().blinker;
    if (arc_) blinker.removeObject(arc_.get());
    target_.stopBlink(blinker);
    if (hasData_) centre_.stopBlink(blinker);
}

void Perf1::dataPreInvalidated(RecordKey key) {
    Blinker& blinker = context().blinker;
    if (key == speedKey()) {
        // The needle starts blinking from full alpha, and dataInvalidated() restores full alpha
        // once the blinker has let go of it.
        needle_->setAlpha(1);
        blinker.addObject(needle_);
        if (hasPerformance_) centre_.blink(blinker);
        boat_.blink(blinker);
    } else if (key == RecordKey::performance) {
        blinker.addObject(arc_);
        if (hasData_) centre_.blink(blinker);
        target_.blink(blinker);
    }
}

void Perf1::dataInvalidated(RecordKey key) {
    if (key == speedKey()) {
        removeVhwBlinker();
        needle_->setAlpha(1);
        // Both boat speed pairs are reset whichever speed was lost, each keeping its unit class.
        for (const QString& k : {STW_KEY, SOG_KEY}) {
            const auto& mm = minMaxEntries().at(k);
            mm->reset(mm->unitClass());
        }
        setVhwInvalid();
    } else if (key == RecordKey::performance) {
        removePerformanceBlinker();
        const auto& mm = minMaxEntries().at(TARGET_KEY);
        mm->reset(mm->unitClass());
        setPerformanceInvalid();
    }
}

void Perf1::setVhwInvalid() {
    centre_.stopBlink(context().blinker);
    lastVhw_.drop();
    lastPAS_.drop();
    // The -1 makes updateDatas() put dashes in the centre if a performance record arrives while
    // there is no boat speed.
    currentSpeed_ = -1;
    needle_->setVisible(false);
    min1_->setVisible(false);
    max1_->setVisible(false);
    boatMin_.show(QLatin1String("---"), QLatin1String("-"));
    boatMax_.show(QLatin1String("---"), QLatin1String("-"));
    centre_.showA(QLatin1String("---"));
    boat_.show(QLatin1String("---"), QLatin1String("-"));
    hasData_ = false;
}

void Perf1::setPerformanceInvalid() {
    centre_.stopBlink(context().blinker);
    lastPerformance_.drop();
    arc_->clear();
    min2_->setVisible(false);
    max2_->setVisible(false);
    targetMin_.show(QLatin1String("---"), QLatin1String("-"));
    targetMax_.show(QLatin1String("---"), QLatin1String("-"));
    centre_.showA(QLatin1String("---"));
    target_.show(QLatin1String("---"), QLatin1String("-"));
    hasPerformance_ = false;
}

void Perf1::minMaxChanged() {
    showPair(minmax_, boatMin_, boatMax_, min1_, max1_);
    showPair(TARGET_KEY, targetMin_, targetMax_, min2_, max2_);
}

void Perf1::showPair(const QString& key, GaugeReadout& min, GaugeReadout& max,
                     const DisplayObjectPtr& minMark, const DisplayObjectPtr& maxMark) {
    const auto it = minMaxEntries().find(key);
    if (it == minMaxEntries().end()) return;
    const MinMax& mm = *it->second;
    // A pair is shown complete or not at all: one NaN hides both marks and puts dashes in both
    // readouts.
    if (std::isnan(mm.min) || std::isnan(mm.max)) {
        minMark->setVisible(false);
        maxMark->setVisible(false);
        min.show(QLatin1String("---"), QLatin1String("-"));
        max.show(QLatin1String("---"), QLatin1String("-"));
        return;
    }
    const DigitText minA = splitter_.withValue(mm.min).a3();
    min.show(minA, splitter_.b1());
    const DigitText maxA = splitter_.withValue(mm.max).a3();
    max.show(maxA, splitter_.b1());
    // Marks turn from the scale's start and stop at its ends. At 15 degrees a unit, 6 gives 30 +
    // 90 = 120 degrees, while 25 would give 405 and is held at 330.
    const auto rotation = [this](double v) {
        return static_cast<float>(std::clamp(SCALE_START + v * oneUnit_, SCALE_START, SCALE_END) *
                                  RADIANS);
    };
    minMark->setRotation(rotation(mm.min));
    maxMark->setRotation(rotation(mm.max));
}

void Perf1::unitChanged() {
    uchange();
}

// Rewrites the held digits in the new unit and swaps the scale. Needle and arc are not turned
// here; they take the new oneUnit_ the next time a value is sent to them.
void Perf1::uchange() {
    const HeldValue& chosen = sog() ? lastPAS_ : lastVhw_;
    if (chosen.held()) showBoatSpeed(chosen.value());
    if (lastPerformance_.held()) {
        const DigitText a = splitter_.withValue(lastPerformance_.value()).a3();
        target_.show(a, splitter_.b1());
    }
    for (auto& [id, face] : faces_) face->setVisible(false);
    for (auto& [id, picture] : unitPictures_) picture->setVisible(false);
    const SpeedScaleRow* row = &speedScaleFor(context().units.speed());
    oneUnit_ = row->oneUnit;
    for (auto& [id, face] : faces_)
        if (id == QLatin1String(row->id)) face->setVisible(true);
    for (auto& [id, picture] : unitPictures_)
        if (id == QLatin1String(row->id)) picture->setVisible(true);
    // The unit pictures sit in a batched layer and need this render; the faces are in analog_, a
    // direct child, and do not.
    digitalBackgroundBatch_->render();
}

}  // namespace ulvar
