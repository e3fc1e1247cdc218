/*
 * Chooses which received sentence supplies each quantity and copies its values into one derived
 * record. Two handlers first split MWV by its reference, and the wind calculators read those split
 * records, so a split record must be stored before its wind can be derived. Wind, heading and
 * depth favour one source and turn to another only when that one is unusable and a SourceWait has
 * run out. Position and speed come from RMC alone, while cross track stays with the source it
 * picked until that goes stale. Reset returns each calculator to an empty output and forgets
 * waits, choices and owed events.
 */
#include "derived/SourceChoiceCalculators.h"

#include "core/Settings.h"

namespace ulvar {

using derived::fresh;
using derived::hasValue;
using derived::raw;
using derived::windAngleOf;

namespace {

constexpr RecordKey MWV = RecordKey::mwv;
constexpr RecordKey MWVT = RecordKey::mwvt;
constexpr RecordKey MWVR = RecordKey::mwvr;
constexpr RecordKey VWT = RecordKey::vwt;
constexpr RecordKey VWR = RecordKey::vwr;
constexpr RecordKey HDG = RecordKey::hdg;
constexpr RecordKey HDM = RecordKey::hdm;
constexpr RecordKey HDT = RecordKey::hdt;
constexpr RecordKey VHW = RecordKey::vhw;
constexpr RecordKey DPT = RecordKey::dpt;
constexpr RecordKey DBT = RecordKey::dbt;
constexpr RecordKey GGA = RecordKey::gga;
constexpr RecordKey GLL = RecordKey::gll;
constexpr RecordKey RMC = RecordKey::rmc;
constexpr RecordKey VTG = RecordKey::vtg;
constexpr RecordKey APB = RecordKey::apb;
constexpr RecordKey RMB = RecordKey::rmb;
constexpr RecordKey XTE = RecordKey::xte;

double windCorrection() {
    // Read from the settings object on each call, so a changed correction applies from the next
    // wind record that is filled.
    return WindCorrection::instance().windCorrection();
}

// Fills a wind record of the MWV split: the angle as received.
template <class Out>
void fillFromMwv(Out& out, const Mwv& mwv) {
    // The user's correction is left out on purpose: fillWind adds it when the wind calculators
    // read this record, and adding it here as well would count it twice.
    const double angle = raw(mwv.windAngle);
    out.windDirection->setValue(angle);
    out.windAngle->setValue(windAngleOf(angle));
    out.windSpeed->setValue(raw(mwv.windSpeed));
}

// Fills a corrected wind record from an angle relative to the bow (0 to 360,
// or negative to port).
template <class Out, class Speed>
void fillWind(Out& out, double angle, const Speed& speed) {
    // Brings port angles into the 0 to 360 form before correcting: -30 becomes 330.
    if (angle < 0) angle += 360;
    // The correction can push the angle past either end, so it is wrapped again: 330 with a
    // correction of 40 gives 370, hence 10, and 5 with -10 gives 355.
    const double direction = Unit::toInterval(angle + windCorrection());
    out.windDirection->setValue(direction);
    out.windAngle->setValue(windAngleOf(direction));
    out.windSpeed->setValue(raw(speed));
}

bool referenceIs(const Mwv& mwv, QChar upper) {
    // The length test guards at(0), which must not be called on an empty string, and it also
    // refuses longer texts that merely begin with the right letter.
    if (!mwv.windDirectionRef || mwv.windDirectionRef->size() != 1) return false;
    return mwv.windDirectionRef->at(0).toUpper() == upper;
}

}  // namespace

// ------------------------------------------------------------------ SourceWait

bool SourceWait::over(double time) {
    // The limit is exclusive: a wait started at 1000 is still running at 6000 and over at 6001.
    // Because the start is left alone, the wait stays over on later calls unless data time falls
    // back or reset is called.
    if (start_ && time - *start_ > TIME_LIMIT) return true;
    // Data time that moved back (a new clock reading after a restart) starts
    // the wait again from there.
    if (!start_ || (*start_ > time && *start_ - time > 30)) start_ = time;
    // The call that starts or restarts the wait also ends here, so a fall-back cannot publish on
    // the very first call.
    return false;
}

// ------------------------------------------------------------------ MWV split

MwvTHandler::MwvTHandler() : CombinedData(QStringLiteral("mwvt")), out_(std::make_shared<MwvT>()) {
    addListenerKey(MWV);
}

// Needs no freshness test of its own, as MWV is the only key it listens to. Records with the other
// reference return nullptr and leave out_ untouched, so a sensor alternating between the two keeps
// both split records separate.
std::shared_ptr<BaseSailData> MwvTHandler::calculate(double, RecordKey) {
    const auto* mwv = lastDataAs<Mwv>(MWV);
    if (!mwv || !referenceIs(*mwv, QLatin1Char('T'))) return nullptr;
    fillFromMwv(*out_, *mwv);
    return out_;
}

void MwvTHandler::reset() {
    CombinedData::reset();
    out_ = std::make_shared<MwvT>();
}

MwvRHandler::MwvRHandler() : CombinedData(QStringLiteral("mwvr")), out_(std::make_shared<MwvR>()) {
    addListenerKey(MWV);
}

std::shared_ptr<BaseSailData> MwvRHandler::calculate(double, RecordKey) {
    const auto* mwv = lastDataAs<Mwv>(MWV);
    // The counterpart of the test in MwvTHandler; a record whose reference is neither letter is
    // taken by neither handler.
    if (!mwv || !referenceIs(*mwv, QLatin1Char('R'))) return nullptr;
    fillFromMwv(*out_, *mwv);
    return out_;
}

void MwvRHandler::reset() {
    CombinedData::reset();
    out_ = std::make_shared<MwvR>();
}

// ------------------------------------------------------------------ true and apparent wind

TrueWindCalculator::TrueWindCalculator()
    : CombinedData(QStringLiteral("truewindc")), out_(std::make_shared<TrueWindC>()) {
    addListenerKey(MWVT);
    addListenerKey(VWT);
}

// The choice is made anew on each call from what is fresh at that time, so the preferred source
// takes over again as soon as it returns.
std::shared_ptr<BaseSailData> TrueWindCalculator::calculate(double time, RecordKey key) {
    const auto* preferred = lastDataAs<MwvT>(MWVT);
    if (fresh(preferred, time)) {
        wait_.over(time);  // so a fall-back may follow at once should this source die
        // A VWT arriving while MWVT is fresh must not publish: it would only send the unchanged
        // MWVT values again.
        if (key != MWVT) return nullptr;
        fillWind(*out_, raw(preferred->windDirection), preferred->windSpeed);
        return out_;
    }
    // The wait normally began with the first call, even if the preferred source was alive then.
    // Once MWVT goes stale it is therefore usually long over, and only a start without MWVT is
    // really held back.
    if (!wait_.over(time)) return nullptr;
    const auto* fallback = lastDataAs<Vwt>(VWT);
    if (!fresh(fallback, time)) return nullptr;
    // This angle may be negative to port, which is the case fillWind converts.
    fillWind(*out_, raw(fallback->relativeWindAngleToVessel), fallback->windSpeed);
    return out_;
}

void TrueWindCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<TrueWindC>();
    // After a reset the preferred source again gets its head start of more than 5000 ms before VWT
    // may publish.
    wait_.reset();
}

ApparentWindCalculator::ApparentWindCalculator()
    : CombinedData(QStringLiteral("apparentwind")), out_(std::make_shared<ApparentWind>()) {
    addListenerKey(MWVR);
    addListenerKey(VWR);
}

std::shared_ptr<BaseSailData> ApparentWindCalculator::calculate(double time, RecordKey key) {
    const auto* preferred = lastDataAs<MwvR>(MWVR);
    if (fresh(preferred, time)) {
        // The result is ignored; the call only makes sure that the wait is running, as in
        // TrueWindCalculator.
        wait_.over(time);
        if (key != MWVR) return nullptr;
        fillWind(*out_, raw(preferred->windDirection), preferred->windSpeed);
        return out_;
    }
    if (!wait_.over(time)) return nullptr;
    const auto* fallback = lastDataAs<Vwr>(VWR);
    if (!fresh(fallback, time)) return nullptr;
    // Falls back to the VWR angle, which passes through the same wrapping and correction as the
    // preferred one.
    fillWind(*out_, raw(fallback->windDirection), fallback->windSpeed);
    return out_;
}

void ApparentWindCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<ApparentWind>();
    wait_.reset();
}

// ------------------------------------------------------------------ heading

HeadingCalculator::HeadingCalculator()
    : CombinedData(QStringLiteral("heading")), out_(std::make_shared<Heading>()) {
    addListenerKey(HDG);
    addListenerKey(HDM);
    addListenerKey(HDT);
    addListenerKey(VHW);
}

std::shared_ptr<BaseSailData> HeadingCalculator::calculate(double time, RecordKey key) {
    // A source counts only while it holds a heading: a VHW that carries only
    // its speed is no heading source.
    auto usable = [time](const BaseSailData* r, const std::shared_ptr<Direction>& heading) {
        // Both conditions are needed: a fresh record without a heading would otherwise block the
        // sources ranked after it.
        return fresh(r, time) && hasValue(heading);
    };
    const auto* hdg = lastDataAs<Hdg>(HDG);
    // The null test cannot be left to usable, because hdg->sensorHeading is evaluated as an
    // argument before usable runs.
    if (hdg && usable(hdg, hdg->sensorHeading)) {
        wait_.over(time);
        if (key != HDG) return nullptr;
        // Assigns the pointer instead of copying the value, so writing through the output's
        // heading would change the source record too.
        out_->heading = hdg->sensorHeading;
        return out_;
    }
    if (!wait_.over(time)) return nullptr;
    // The order of this chain is the ranking of the fall-backs. The key is not looked at, so an
    // arriving VHW can publish the HDM heading again while that is still usable.
    if (const auto* hdm = lastDataAs<Hdm>(HDM); hdm && usable(hdm, hdm->heading)) {
        out_->heading = hdm->heading;
    } else if (const auto* hdt = lastDataAs<Hdt>(HDT); hdt && usable(hdt, hdt->heading)) {
        out_->heading = hdt->heading;
    } else if (const auto* vhw = lastDataAs<Vhw>(VHW); vhw && usable(vhw, vhw->waterHeading)) {
        out_->heading = vhw->waterHeading;
    } else {
        return nullptr;
    }
    return out_;
}

void HeadingCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<Heading>();
    wait_.reset();
}

// ------------------------------------------------------------------ water depth

WaterDepthCalculator::WaterDepthCalculator()
    : CombinedData(QStringLiteral("waterdepth")), out_(std::make_shared<WaterDepth>()) {
    addListenerKey(DBT);
    addListenerKey(DPT);
}

std::shared_ptr<BaseSailData> WaterDepthCalculator::calculate(double time, RecordKey) {
    // The arriving key is ignored, so a DBT that comes in while DPT is fresh publishes the DPT
    // values again and does not replace them.
    if (const auto* dpt = lastDataAs<Dpt>(DPT); fresh(dpt, time)) {
        wait_.over(time);
        out_->waterDepth->setValue(raw(dpt->waterDepth));
        out_->offset->setValue(raw(dpt->offset));
        out_->waterDepthWithOffset->setValue(raw(dpt->waterDepthWithOffset));
    } else {
        if (!wait_.over(time)) return nullptr;
        const auto* dbt = lastDataAs<Dbt>(DBT);
        if (!fresh(dbt, time)) return nullptr;
        const double depth = raw(dbt->waterDepth);
        out_->waterDepth->setValue(depth);
        // DBT supplies no offset, so it is zeroed and both depths agree. Skipping this would leave
        // the offset of an earlier DPT in the reused record.
        out_->offset->setValue(0);
        out_->waterDepthWithOffset->setValue(depth);
    }
    // The alarms read the aggregate's offset on this event, so it goes out once
    // the hub holds the new values (outputStored), not before.
    offsetChangedOwed_ = true;
    return out_;
}

void WaterDepthCalculator::outputStored(BaseSailData* record) {
    // Compares identity, so another record, or an output that a reset has since replaced, does not
    // release the event.
    if (record == out_.get()) flushOffsetChanged();
}

void WaterDepthCalculator::flushOffsetChanged() {
    if (!offsetChangedOwed_) return;
    // Cleared before dispatching, so a listener that leads back here finds nothing owed. It also
    // keeps outputStored and published from sending the same event twice.
    offsetChangedOwed_ = false;
    WaterDepth::eventDispatcher().dispatchEventWith(WaterDepth::OFFSET_CHANGED);
}

void WaterDepthCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<WaterDepth>();
    wait_.reset();
    // An event owed for the discarded record is dropped with it.
    offsetChangedOwed_ = false;
}

// ------------------------------------------------------------------ position and speed

PositionAndSpeedCalculator::PositionAndSpeedCalculator()
    : CombinedData(QStringLiteral("positionandspeed")), out_(std::make_shared<PositionAndSpeed>()) {
    addListenerKey(GGA);
    addListenerKey(GLL);
    addListenerKey(RMC);
    addListenerKey(VTG);
}

std::shared_ptr<BaseSailData> PositionAndSpeedCalculator::calculate(double time, RecordKey key) {
    const auto* rmc = lastDataAs<Rmc>(RMC);
    // The other three sentences only trigger a look at RMC; without a fresh one they publish
    // nothing, even if they carry a position themselves.
    if (!fresh(rmc, time)) return nullptr;
    const double sog = raw(rmc->gpsSog);
    const double cog = raw(rmc->gpsCog);
    // Every RMC that reaches the engine carries a fix, status A with a position
    // (the parser refuses the others), so a position is only ever published
    // from a sentence that carried one; republishing it keeps a moored boat's
    // position fresh. The other sentences only publish an RMC change they find.
    const bool changed = rmc->lat != out_->lat || rmc->lon != out_->lon || sog != raw(out_->sog) ||
                         cog != raw(out_->cog);
    // An RMC publishes even when nothing has changed, while a GGA, for example, does so only if
    // the stored RMC differs from the output.
    if (key != RMC && !changed) return nullptr;
    out_->lat = rmc->lat;
    out_->lon = rmc->lon;
    // Speed and course are passed on without a hasValue test, so a position is not held back for
    // want of them; readers have to test them, as hasMotion does in the navigation calculators.
    out_->sog->setValue(sog);
    out_->cog->setValue(cog);
    return out_;
}

void PositionAndSpeedCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<PositionAndSpeed>();
}

// ------------------------------------------------------------------ cross track

CrosstrackCalculator::CrosstrackCalculator()
    : CombinedData(QStringLiteral("crosstrack")), out_(std::make_shared<CrossTrack>()) {
    addListenerKey(APB);
    addListenerKey(RMB);
    addListenerKey(XTE);
}

std::shared_ptr<BaseSailData> CrosstrackCalculator::calculate(double time, RecordKey) {
    // The choice is tested before anything is merged, so a stale source is dropped and a
    // replacement can be picked within the same call.
    if (registeredKey_ && !fresh(lastData(*registeredKey_), time)) {
        // The chosen source has gone quiet: let a live one take over, on a
        // fresh record so that nothing of the old source stays in it.
        registeredKey_.reset();
        out_ = std::make_shared<CrossTrack>();
    }
    if (!registeredKey_) {
        // The order ranks the sources only at the moment of choosing. If RMB is chosen while APB
        // is absent, an APB that appears later does not displace it as long as RMB stays fresh.
        for (const RecordKey k : {APB, RMB, XTE}) {
            if (fresh(lastData(k), time)) {
                registeredKey_ = k;
                break;
            }
        }
        // The choice stays empty, so the next call searches again.
        if (!registeredKey_) return nullptr;
    }
    // Merges from the chosen source whichever key arrived; a sentence from another source thus
    // causes a repeat of the chosen values and does not mix in its own.
    if (const auto* apb = registeredKey_ == APB ? lastDataAs<Apb>(APB) : nullptr) {
        out_->mergeFromApb(*apb);
    } else if (const auto* rmb = registeredKey_ == RMB ? lastDataAs<Rmb>(RMB) : nullptr) {
        out_->mergeFromRmb(*rmb);
    } else if (const auto* xte = registeredKey_ == XTE ? lastDataAs<Xte>(XTE) : nullptr) {
        out_->mergeFromXte(*xte);
    } else {
        return nullptr;
    }
    return out_;
}

void CrosstrackCalculator::reset() {
    CombinedData::reset();
    out_ = std::make_shared<CrossTrack>();
    // Forgetting the choice lets the next call start again from APB.
    registeredKey_.reset();
}

}  // namespace ulvar
