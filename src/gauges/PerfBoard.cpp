/*
 * Shows the beat and run angles and VMGs of the performance record as four digital read-outs over
 * a batched background. The background carries the captions that name the chosen speed source, so
 * a change of source rewrites them and renders the batch again. Updates keep the VMGs as held
 * values, which lets a unit change redraw them without new data. The dash texts written for
 * missing values are also what the blinking and unit code test for, so they must stay the same
 * everywhere.
 */
#include "gauges/PerfBoard.h"

#include "core/Settings.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "ui/FontFactory.h"

#include <cmath>

namespace ulvar {

Perf3::Perf3(const InstrumentContext& context)
    : BaseInstrument(context, context.assets.getInstrument(QStringLiteral("perf3"))),
      beatAngle_(fieldOf(RecordKey::performance, "beatAngle")),
      beatVmg_(fieldOf(RecordKey::performance, "beatVmg")),
      runAngle_(fieldOf(RecordKey::performance, "runAngle")),
      runVmg_(fieldOf(RecordKey::performance, "runVmg")) {}

// The speed listener captures this object, and the blinker works on its read-outs, so both ties
// are cut before they are destroyed.
Perf3::~Perf3() {
    if (context().speedToUse) context().speedToUse->removeEventListenersOf(this);
    removeBlinker();
}

// Sorts the parts into two layers: what seldom changes goes to the background, which is batched,
// and the digits go to a layer of their own.
void Perf3::buildComponents() {
    const InstrumentAtlas* atlas = instrumentAtlas_.get();
    const TexturePtr basic = context().assets.getAtlas(QStringLiteral("basic_common"));
    const TexturePtr perf = context().assets.getAtlas(QStringLiteral("perf_common"));
    background_ = gaugeLayer(*this, "background");
    digital_ = gaugeLayer(*this, "digital");
    gaugeImage(atlas, perf, QStringLiteral("digital.instance2"), *background_);
    gaugeImage(atlas, perf, QStringLiteral("digital.instance5"), *background_);
    // The loop runs over the addresses of the two members, so it can both choose the path and fill
    // in the member.
    for (auto* caption : {&captionUp_, &captionDown_}) {
        const QString path = caption == &captionUp_ ? QStringLiteral("digital.speed_type_up")
                                                    : QStringLiteral("digital.speed_type_down");
        *caption = gaugeText(atlas, path, *background_, VAlign::Top, HAlign::Left);
        (*caption)->setWidth((*caption)->width() * 1.2f);
    }
    gaugeReadout(atlas, basic, QStringLiteral("digital.digi1"), *digital_, *background_,
                 beatAngleOut_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digi2"), *digital_, *background_,
                 beatVmgOut_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digi3"), *digital_, *background_,
                 runAngleOut_);
    gaugeReadout(atlas, basic, QStringLiteral("digital.digi4"), *digital_, *background_,
                 runVmgOut_);
    const InstrumentTextureInfo* frame =
        atlas ? atlas->getTextureInfo(QStringLiteral("digital.instance2")) : nullptr;
    // Without an atlas or the frame's entry, both sizes are passed as -1.
    batch_ = std::make_unique<InstrumentQuadBatcher>(
        context().textures, frame ? frame->origin.width : -1, frame ? frame->origin.height : -1,
        QStringLiteral("perf3DigitalBackground"));
    batch_->addDisplayObject(background_);
    addChild(batch_->quadBatch());
    // Added after the batch, so the digits are drawn over the background.
    addChild(digital_);
}

void Perf3::constructed() {
    if (context().speedToUse)
        context().speedToUse->addEventListener(
            SpeedToUse::CHANGE, [this](Event&) { speedChange(); }, this);
    // The listener only hears later changes, so the present choice is applied by hand.
    speedChange();
    setInvalid();
    unitChanged();
}

// Without a speed source, or with any choice but SOG, the caption is STW.
void Perf3::speedChange() {
    const bool sog = context().speedToUse && context().speedToUse->selected() == SpeedToUse::SOG;
    const QString caption = sog ? QStringLiteral("(SOG)") : QStringLiteral("(STW)");
    for (auto* field : {captionUp_.get(), captionDown_.get()})
        if (field->text() != caption) field->setText(caption);
    // The captions are part of the batched background, so new text shows only after the batch is
    // rendered again.
    batch_->render();
}

// Ends any blinking first, because fresh values replace the stale ones.
void Perf3::updateDatas(const LiveData& datas, bool) {
    if (datas.freshness(RecordKey::performance) == Freshness::Invalid) return;
    removeBlinker();
    held_ = true;
    // A VMG that is missing is dropped, so that an older one can't be shown again by unitChanged.
    const auto hold = [&](HeldValue& held, const FieldRef& field) {
        if (auto u = unitIn(datas, field))
            held.hold(*u);
        else
            held.drop();
    };
    hold(beatVmgHeld_, beatVmg_);
    hold(runVmgHeld_, runVmg_);
    showAngle(beatAngleOut_, datas.reading(beatAngle_));
    showVmg(beatVmgOut_, beatVmgHeld_.value());
    showAngle(runAngleOut_, datas.reading(runAngle_));
    showVmg(runVmgOut_, runVmgHeld_.value());
}

// A missing angle gets dashes. A present one gets a fixed "0" as its second part, whatever its
// fraction.
void Perf3::showAngle(GaugeReadout& r, const std::optional<double>& v) {
    if (!v) {
        r.show(QLatin1String("---"), QLatin1String("-"));
        return;
    }
    r.show(splitter_.withValue(*v).a03().view(), QLatin1String("0"));
}

// A VMG of 100 or more, the missing 9999 among them, overflows into dashes.
void Perf3::showVmg(GaugeReadout& r, double v) {
    // The splitter is shared by the read-outs, so both parts are taken before it is given another
    // value.
    const DigitText a = splitter_.withValue(v).a2();
    r.show(a, splitter_.b1());
}

void Perf3::removeBlinker() {
    Blinker& blinker = context().blinker;
    for (auto* r : {&beatAngleOut_, &beatVmgOut_, &runAngleOut_, &runVmgOut_})
        r->stopBlink(blinker);
}

// Blinks only the read-outs that show a value; those already in dashes have nothing to mark as
// stale. The texts differ because angles use three dashes and VMGs two.
void Perf3::dataPreInvalidated(RecordKey key) {
    if (key != RecordKey::performance) return;
    Blinker& blinker = context().blinker;
    for (auto* r : {&beatAngleOut_, &runAngleOut_})
        if (r->a() != QLatin1String("---")) r->blink(blinker);
    for (auto* r : {&beatVmgOut_, &runVmgOut_})
        if (r->a() != QLatin1String("--")) r->blink(blinker);
}

void Perf3::dataInvalidated(RecordKey key) {
    if (key == RecordKey::performance) setInvalid();
}

// Clearing held_ makes unitChanged do nothing until the next update. The held VMGs are dropped as
// well, so no old number survives the dashes.
void Perf3::setInvalid() {
    removeBlinker();
    held_ = false;
    beatVmgHeld_.drop();
    runVmgHeld_.drop();
    beatAngleOut_.show(QLatin1String("---"), QLatin1String("-"));
    runAngleOut_.show(QLatin1String("---"), QLatin1String("-"));
    beatVmgOut_.show(QLatin1String("--"), QLatin1String("-"));
    runVmgOut_.show(QLatin1String("--"), QLatin1String("-"));
}

// Rewrites only the VMGs, since the angles don't depend on the chosen unit.
void Perf3::unitChanged() {
    if (!held_) return;
    // Both must hold: digits on show and a value behind them. Otherwise the dashes stay.
    if (beatVmgOut_.a() != QLatin1String("--") && beatVmgHeld_.held())
        showVmg(beatVmgOut_, beatVmgHeld_.value());
    if (runVmgOut_.a() != QLatin1String("--") && runVmgHeld_.held())
        showVmg(runVmgOut_, runVmgHeld_.value());
}

}  // namespace ulvar
