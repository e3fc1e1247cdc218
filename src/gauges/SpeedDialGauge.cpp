/*
 * Builds and runs round gauges that show two quantities on an analog face with needles, or on a
 * digital face, with a touch switching between them. A table-like Spec describes each gauge;
 * buildComponents() makes the parts from it, and constructed() then adds the rotators, the minimum
 * and maximum entries and the starting state. New readings go through drawQuantity(), which turns
 * the needle, writes the digits and holds the value so that a unit change can write it again.
 * Ageing data first blinks, then is blanked by setInvalid().
 */
#include "gauges/SpeedDialGauge.h"

#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "display/Touch.h"
#include "instruments/Blinker.h"
#include "instruments/InstrumentAtlas.h"
#include "shell/ShellServices.h"
#include "ui/FontFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ulvar {

namespace {

const QString BASIC = QStringLiteral("basic_common");
const QString SPEED_SHEET = QStringLiteral("speed_common");
constexpr double RADIANS = std::numbers::pi / 180;
constexpr std::uint32_t MIN_MAX_TINT = 0xFFEEA3;

QString path(const char* face, const QString& part) {
    return QLatin1String(face) + QLatin1Char('.') + part;
}

// The first row doubles as the fallback of speedScaleFor(). The ids are also the endings of the
// picture names, such as analog.szlap_kts, so they must match the atlas.
constexpr std::array<SpeedScaleRow, 4> SPEED_ROWS = {{{Speed::KTS, "kts", 15},
                                                      {Speed::MPH, "mph", 15},
                                                      {Speed::KMH, "kmph", 10},
                                                      {Speed::MS, "mps", 30}}};
struct TemperatureRow {
    double code;
    const char* id;
    double offset, unit;
};
constexpr std::array<TemperatureRow, 2> TEMPERATURE_ROWS = {
    {{Temperature::CELSIUS, "C", 20, 4.5}, {Temperature::FAHRENHEIT, "F", 10, 2.25}}};

}  // namespace

// ---------------------------------------------------------------- read-outs

void GaugeReadout::bind(const DynamicSpritePtr& part) {
    part_ = part;
    // A missing part clears both fields, and the other methods then skip them, so an unbound
    // read-out can be used without a test.
    a_ = part ? part->partAs<TextField>(QStringLiteral("digi_a")) : nullptr;
    b_ = part ? part->partAs<TextField>(QStringLiteral("digi_b")) : nullptr;
}

void GaugeReadout::show(QLatin1String a, QLatin1String b) {
    showA(a);
    // Text is set only when it differs, so repeated equal readings cause no needless text change.
    if (b_ && b_->text() != b) b_->setText(QString(b));
}

void GaugeReadout::showA(QLatin1String a) {
    if (a_ && a_->text() != a) a_->setText(QString(a));
}

void GaugeReadout::blink(Blinker& blinker) const {
    if (a_) blinker.addObject(a_);
    if (b_) blinker.addObject(b_);
}

void GaugeReadout::stopBlink(Blinker& blinker) const {
    // Must name the same two fields as blink(), or one of them would go on blinking.
    if (a_) blinker.removeObject(a_.get());
    if (b_) blinker.removeObject(b_.get());
}

QString GaugeReadout::a() const {
    return a_ ? a_->text() : QString();
}

// The unit is cloned only when its kind changes; otherwise the existing clone just takes the new
// raw value. Keeping a private copy means the reading can still be asked for after the caller's
// record has changed.
void HeldValue::hold(const Unit& unit) {
    if (!unit_ || unit_->kind() != unit.kind()) unit_ = unit.clone();
    unit_->setValue(unit.getPureData());
    held_ = true;
}

// NaN stands for nothing held, so test held() before writing the result as digits.
double HeldValue::value() const {
    return held_ && unit_ ? unit_->value() : std::nan("");
}

DisplayObjectPtr gaugeImage(const InstrumentAtlas* atlas, const TexturePtr& sheet,
                            const QString& path, DynamicSprite& parent) {
    if (atlas)
        if (auto image = atlas->getComponentAsImageWithParent(sheet, path, parent)) return image;
    // A hidden empty sprite replaces a picture that cannot be made, so callers get a usable object
    // and need no null test. It is registered under the last piece of the path: analog.min1
    // becomes part min1.
    auto empty = std::make_shared<Sprite>();
    empty->setVisible(false);
    parent.addChild(empty);
    parent.setPart(path.section(QLatin1Char('.'), -1), empty);
    return empty;
}

void gaugeReadout(const InstrumentAtlas* atlas, const TexturePtr& sheet, const QString& path,
                  DynamicSprite& parent, DisplayObjectContainer& backdrops, GaugeReadout& readout,
                  float fontScale, std::optional<Color> color) {
    // Without an atlas the read-out stays unbound, and showing or blinking it has no effect.
    if (!atlas) return;
    readout.bind(atlas->getTextFieldComponentWithParent(
        sheet, path, parent, &backdrops, InstrumentAtlas::COMPONENT_VALIGN,
        InstrumentAtlas::COMPONENT_HALIGN, fontScale, color));
}

std::shared_ptr<InstrumentTextField> gaugeText(const InstrumentAtlas* atlas, const QString& path,
                                               DynamicSprite& parent, VAlign vAlign, HAlign hAlign,
                                               float fontScale) {
    if (atlas)
        if (auto field =
                atlas->getComponentAsTextFieldWithParent(path, parent, vAlign, hAlign, fontScale))
            return field;
    // As with images, a blank field takes the place of one the atlas cannot supply, so the result
    // is never null.
    auto empty = std::make_shared<InstrumentTextField>(1, 1, QString());
    parent.addChild(empty);
    parent.setPart(path.section(QLatin1Char('.'), -1), empty);
    return empty;
}

// Registers the layer as a part of the owner but does not put it on the display list. That is left
// to the caller, because some layers are shown through a batch instead.
DynamicSpritePtr gaugeLayer(DynamicSprite& owner, const char* name) {
    auto s = std::make_shared<DynamicSprite>();
    s->setName(QLatin1String(name));
    owner.setPart(QLatin1String(name), s);
    return s;
}

// ---------------------------------------------------------------- two faces

void TwoFaceInstrument::setFaces(std::vector<DisplayObjectPtr> analog,
                                 std::vector<DisplayObjectPtr> digital) {
    // The parts must already exist, as the lists keep pointers to them and switching just changes
    // their visibility. The analog face shows first.
    analogParts_ = std::move(analog);
    digitalParts_ = std::move(digital);
    setAnalog();
    addEventListener(
        TouchEvent::TOUCH,
        [this](Event& e) {
            // Reacts to the end of a touch alone, so one tap switches the face once.
            if (touchIsEnd(static_cast<const TouchEvent&>(e))) digitalis();
        },
        this);
}

void TwoFaceInstrument::setAnalog() {
    digitalShown_ = false;
    for (auto& p : analogParts_) p->setVisible(true);
    for (auto& p : digitalParts_) p->setVisible(false);
}

void TwoFaceInstrument::setDigital() {
    digitalShown_ = true;
    for (auto& p : analogParts_) p->setVisible(false);
    for (auto& p : digitalParts_) p->setVisible(true);
}

// Applies a given state without storing it, unlike digitalis(). An unknown name is still recorded
// in actualState but leaves the visible face as it is.
void TwoFaceInstrument::updateState(const QString& stateType) {
    actualState = stateType;
    if (stateType == QLatin1String("digital"))
        setDigital();
    else if (stateType == QLatin1String("analog"))
        setAnalog();
}

// The face is changed first and the new name stored after, under this instrument's id; without a
// state service the switch still works but is not stored.
void TwoFaceInstrument::digitalis() {
    if (digitalShown_) {
        setAnalog();
        actualState = QStringLiteral("analog");
    } else {
        setDigital();
        actualState = QStringLiteral("digital");
    }
    if (context().services.states) context().services.states->setState(id(), actualState);
}

const std::array<SpeedScaleRow, 4>& speedScaleRows() {
    return SPEED_ROWS;
}

const SpeedScaleRow& speedScaleFor(double factor) {
    // Factors are compared exactly, so callers should pass one of the Speed constants, not a
    // computed number. Anything else gets the knots row.
    for (const SpeedScaleRow& r : SPEED_ROWS)
        if (r.factor == factor) return r;
    return SPEED_ROWS[0];
}

std::shared_ptr<Unit> unitIn(const LiveData& datas, const FieldRef& field) {
    return unitOf(field.descriptor().get(datas.record(field.key())));
}

FieldRef fieldOf(RecordKey key, const char* name) {
    auto field = LiveData::field(key, QLatin1String(name));
    // A misspelt field name is a programming error and stops the gauge while it is being made, not
    // at the first reading.
    if (!field) throw std::logic_error(std::string("no record field ") + name);
    return *field;
}

// ---------------------------------------------------------------- the frame

DialGauge::DialGauge(const InstrumentContext& context, const Spec& spec)
    : TwoFaceInstrument(context, context.assets.getInstrument(QLatin1String(spec.atlas))),
      spec_(spec),
      q_{Quantity(spec.quantities[0]), Quantity(spec.quantities[1])} {}

// The field is looked up once here, so later readings use the ready reference instead of searching
// by name.
DialGauge::Quantity::Quantity(const QuantitySpec& spec)
    : key(spec.key),
      field(fieldOf(spec.key, spec.field)),
      minMaxKey(QLatin1String(spec.minMaxKey)),
      needleName(QLatin1String(spec.needle)) {}

// The blinker belongs to the context and is shared, so this gauge's needles and digits have to be
// taken off it.
DialGauge::~DialGauge() {
    for (Quantity& q : q_) removeBlinker(q);
}

// Makes the parts in layers: pictures that seldom change go into center_ and digitalBackground_,
// which are drawn through batches, while needles and digits stay in live layers. The atlas may be
// null; the helpers then supply placeholders or leave read-outs unbound.
void DialGauge::buildComponents() {
    const InstrumentAtlas* atlas = instrumentAtlas_.get();
    const TexturePtr basic = context().assets.getAtlas(BASIC);
    const TexturePtr speed = context().assets.getAtlas(SPEED_SHEET);
    const TexturePtr own = context().assets.getAtlas(QLatin1String(spec_.sheet));
    const auto layer = [this](const char* name) { return gaugeLayer(*this, name); };
    analog_ = layer("analog");
    center_ = layer("center");
    analogi_ = layer("analogi");
    digitalBackground_ = layer("digitalBackground");
    digital_ = layer("digital");

    // The dial body, the faces, the needles (quantity 2's above) and the marks.
    gaugeImage(atlas, speed, QStringLiteral("analog.instance2"), *analog_);
    // Calls the given function with each id of the gauge's scale. Faces and unit pictures both use
    // it, so uchange() finds them under the same ids.
    const auto ids = [this](auto&& each) {
        if (spec_.scale == Scale::Speed)
            for (const SpeedScaleRow& r : SPEED_ROWS) each(QLatin1String(r.id));
        else
            for (const TemperatureRow& r : TEMPERATURE_ROWS) each(QLatin1String(r.id));
    };
    ids([&](QLatin1String id) {
        faces_.emplace_back(id,
                            gaugeImage(atlas, own, QStringLiteral("analog.szlap_") + id, *analog_));
    });
    // The outer loop goes by name, so mutato1 is made before mutato2 whatever the order of the
    // quantities. In both specs below mutato2 belongs to the first quantity. Another name would
    // leave the needle null.
    for (const char* needle : {"mutato1", "mutato2"})
        for (Quantity& q : q_)
            if (q.needleName == QLatin1String(needle))
                q.needle = gaugeImage(atlas, basic, path("analog", q.needleName), *analog_);
    // Part names count from 1 and the array from 0: min1 and max1 belong to q_[0].
    for (int i = 0; i < QUANTITIES; ++i) {
        const QString n = QString::number(i + 1);
        q_[i].minMark = gaugeImage(atlas, basic, QStringLiteral("analog.min") + n, *analog_);
        q_[i].maxMark = gaugeImage(atlas, basic, QStringLiteral("analog.max") + n, *analog_);
    }

    // The hub and the centre read-outs: backdrops cached, digits live.
    gaugeImage(atlas, basic, path("analog", QLatin1String(spec_.hubBasic)), *center_);
    gaugeImage(atlas, own, path("analog", QLatin1String(spec_.hubOwn)), *center_);
    const auto readout = [&](const QString& p, DynamicSprite& parent, DisplayObjectContainer& bg,
                             float fontScale, std::optional<Color> color, GaugeReadout& r) {
        gaugeReadout(atlas, basic, p, parent, bg, r, fontScale, color);
    };
    // The digits go to the live layer analogi_, their backdrops to the batched center_.
    for (int i = 0; i < QUANTITIES; ++i) {
        const QString n = QString::number(i + 1);
        readout(QStringLiteral("analog.digi") + n, *analogi_, *center_, spec_.centreFontScale, {},
                q_[i].centre);
    }

    // The digital face: background, unit pictures and backdrops cached.
    gaugeImage(atlas, own, path("digital", QLatin1String(spec_.digitalFace)), *digitalBackground_);
    ids([&](QLatin1String id) {
        unitPictures_.emplace_back(
            id, gaugeImage(atlas, own, QStringLiteral("digital.unit_") + id, *digitalBackground_));
    });
    for (int i = 0; i < QUANTITIES; ++i) {
        const QString n = QString::number(i + 1);
        readout(QStringLiteral("digital.digi") + n, *digital_, *digitalBackground_, 1, {},
                q_[i].main);
        readout(QStringLiteral("digital.digimin") + n, *digital_, *digitalBackground_, 1,
                Color(MIN_MAX_TINT), q_[i].min);
        readout(QStringLiteral("digital.digimax") + n, *digital_, *digitalBackground_, 1,
                Color(MIN_MAX_TINT), q_[i].max);
    }

    // Both batches take their size from the analog frame, or -1 by -1 when there is no such
    // texture.
    const InstrumentTextureInfo* frame = atlas ? atlas->getTextureInfo("analog") : nullptr;
    const float w = frame ? frame->origin.width : -1, h = frame ? frame->origin.height : -1;
    auto& textures = context().textures;
    centerBatch_ = std::make_unique<InstrumentQuadBatcher>(
        textures, w, h, spec_.hubBatch ? QLatin1String(spec_.hubBatch) : QString());
    digitalBackgroundBatch_ = spec_.digitalBatch
                                  ? std::make_unique<InstrumentQuadBatcher>(
                                        textures, w, h, QLatin1String(spec_.digitalBatch))
                                  : std::make_unique<InstrumentQuadBatcher>(textures);
    // The layers themselves are never added to the gauge; the batches' pictures of them are.
    centerBatch_->addDisplayObject(center_);
    digitalBackgroundBatch_->addDisplayObject(digitalBackground_);

    // The order sets what covers what: the dial with its needles, then the hub over the needles,
    // then the centre digits, then the digital face.
    addChild(analog_);
    addChild(centerBatch_->quadBatch());
    addChild(analogi_);
    addChild(digitalBackgroundBatch_->quadBatch());
    addChild(digital_);
}

// Runs after buildComponents(), since the rotators need the needles and setFaces() needs the
// batches. The minimum and maximum entries come first because drawQuantity() looks them up with
// at(), which throws for an unknown key. uchange() comes last to pick the face for the current
// unit.
void DialGauge::constructed() {
    for (Quantity& q : q_) addMinMax(q.minMaxKey);
    for (Quantity& q : q_)
        q.rotator = std::make_unique<ForgatHandler>(
            q.needle, *this, ForgatOptions{spec_.offsetToZero, spec_.min, spec_.max, {}, {}});
    setFaces({analog_, centerBatch_->quadBatch(), analogi_},
             {digitalBackgroundBatch_->quadBatch(), digital_});
    for (Quantity& q : q_) setInvalid(q);
    uchange();
}

double DialGauge::markRotation(double v) const {
    // Both rotators get the same options, so the sweep of the first holds for both quantities.
    const double sweep = q_[0].rotator->length();
    // Keeps a mark on the scale: with a sweep of 300 degrees, an angle of 340 is held at 300
    // before the zero offset is added.
    return std::clamp(angleOf(v), 0.0, sweep) + spec_.offsetToZero;
}

void DialGauge::updateDatas(const LiveData& datas, bool needTween) {
    for (Quantity& q : q_) drawQuantity(q, datas, needTween);
}

void DialGauge::drawQuantity(Quantity& q, const LiveData& datas, bool needTween) {
    // Invalid data is left alone here, because dataInvalidated() has already blanked the quantity.
    if (datas.freshness(q.key) == Freshness::Invalid) return;
    // A fresh record ends the blinking that dataPreInvalidated() may have started, even when it
    // turns out to hold no value.
    removeBlinker(q);
    const std::optional<double> v = datas.reading(q.field);
    const auto unit = unitIn(datas, q.field);
    if (!v || !unit) {
        // A record without this value (the missing marker): no needle, dashes.
        q.last.drop();
        q.needle->setVisible(false);
        q.centre.show(QLatin1String(spec_.centreDigits == 2 ? "--" : "---"), QLatin1String("-"));
        q.main.show(QLatin1String("---"), QLatin1String("-"));
        return;
    }
    // Held so that uchange() can write the digits again without waiting for the next reading.
    q.last.hold(*unit);
    q.needle->setVisible(true);
    const auto& mm = minMaxEntries().at(q.minMaxKey);
    // Marks are hidden by setInvalid() and come back here, each once its extreme is known;
    // showMinMax() sets their rotation.
    if (!std::isnan(mm->min)) q.minMark->setVisible(true);
    if (!std::isnan(mm->max)) q.maxMark->setVisible(true);
    q.rotator->forgat(angleOf(*v), {needTween});
    writeValue(q, *v);
}

void DialGauge::writeValue(Quantity& q, double v) {
    splitter_.withValue(v);
    // The whole part is read into a local first: C++ leaves the order of call arguments open, and
    // this fixes it before the decimal is read. The value is set anew for the main read-out, which
    // has three digits even where the centre has two.
    const DigitText a = spec_.centreDigits == 2 ? splitter_.a2() : splitter_.a3();
    q.centre.show(a, splitter_.b1());
    splitter_.withValue(v);
    const DigitText main = splitter_.a3();
    q.main.show(main, splitter_.b1());
}

void DialGauge::removeBlinker(Quantity& q) {
    Blinker& blinker = context().blinker;
    // The needle is null until buildComponents() has run, and the destructor comes through here
    // too.
    if (q.needle) blinker.removeObject(q.needle.get());
    q.centre.stopBlink(blinker);
    q.main.stopBlink(blinker);
}

void DialGauge::dataPreInvalidated(RecordKey key) {
    for (Quantity& q : q_) {
        if (q.key != key) continue;
        // Starts the blinking from a fully opaque needle. The minimum and maximum read-outs do not
        // blink, as old extremes remain true while the reading ages.
        q.needle->setAlpha(1);
        Blinker& blinker = context().blinker;
        blinker.addObject(q.needle);
        q.centre.blink(blinker);
        q.main.blink(blinker);
    }
}

void DialGauge::dataInvalidated(RecordKey key) {
    for (Quantity& q : q_) {
        if (q.key != key) continue;
        removeBlinker(q);
        // Set after the blinker has let go, so that the needle is opaque when the next reading
        // shows it.
        q.needle->setAlpha(1);
        const auto& mm = minMaxEntries().at(q.minMaxKey);
        // The extremes start over with the same unit class, so values from before the gap do not
        // count in the next run.
        mm->reset(mm->unitClass());
        setInvalid(q);
    }
}

void DialGauge::setInvalid(Quantity& q) {
    // Without this, a unit change would write the lost reading over the dashes.
    q.last.drop();
    q.needle->setVisible(false);
    q.minMark->setVisible(false);
    q.maxMark->setVisible(false);
    q.min.show(QLatin1String("---"), QLatin1String("-"));
    q.max.show(QLatin1String("---"), QLatin1String("-"));
    q.centre.show(QLatin1String(spec_.centreDigits == 2 ? "--" : "---"), QLatin1String("-"));
    q.main.show(QLatin1String("---"), QLatin1String("-"));
}

void DialGauge::minMaxChanged() {
    for (Quantity& q : q_) showMinMax(q);
}

void DialGauge::showMinMax(Quantity& q) {
    const auto it = minMaxEntries().find(q.minMaxKey);
    // A quantity without an entry is skipped, where at() would throw.
    if (it == minMaxEntries().end()) return;
    const MinMax& mm = *it->second;
    // The two extremes are shown as a pair: if either is unknown, both marks are hidden and both
    // read-outs get dashes.
    if (std::isnan(mm.min) || std::isnan(mm.max)) {
        q.minMark->setVisible(false);
        q.maxMark->setVisible(false);
        q.min.show(QLatin1String("---"), QLatin1String("-"));
        q.max.show(QLatin1String("---"), QLatin1String("-"));
        return;
    }
    // The minimum is written out completely before the maximum is set, because both share one
    // splitter.
    const DigitText minA = splitter_.withValue(mm.min).a3();
    q.min.show(minA, splitter_.b1());
    const DigitText maxA = splitter_.withValue(mm.max).a3();
    q.max.show(maxA, splitter_.b1());
    // markRotation() gives degrees and setRotation() takes radians. Visibility is not touched
    // here; drawQuantity() turns the marks on.
    q.minMark->setRotation(static_cast<float>(markRotation(mm.min) * RADIANS));
    q.maxMark->setRotation(static_cast<float>(markRotation(mm.max) * RADIANS));
}

void DialGauge::unitChanged() {
    uchange();
}

// Brings the gauge in line with the chosen unit: held readings are written again, then everything
// unit-bound is hidden and the one matching face and unit picture shown. Quantities with nothing
// held keep their dashes.
void DialGauge::uchange() {
    for (Quantity& q : q_)
        if (q.last.held()) writeValue(q, q.last.value());
    for (auto& [id, face] : faces_) face->setVisible(false);
    for (auto& [id, picture] : unitPictures_) picture->setVisible(false);
    QLatin1String id;
    if (spec_.scale == Scale::Speed) {
        const SpeedScaleRow* row = &speedScaleFor(context().units.speed());
        id = QLatin1String(row->id);
        unit_ = row->oneUnit;
        offset_ = 0;
    } else {
        const double code = context().units.temperature();
        // Celsius is the fallback when the code matches no row.
        const TemperatureRow* row = &TEMPERATURE_ROWS[0];
        for (const TemperatureRow& r : TEMPERATURE_ROWS)
            if (r.code == code) row = &r;
        id = QLatin1String(row->id);
        unit_ = row->unit;
        offset_ = row->offset;
    }
    for (auto& [name, face] : faces_)
        if (name == id) face->setVisible(true);
    for (auto& [name, picture] : unitPictures_)
        if (name == id) picture->setVisible(true);
    // The unit pictures are part of the batch, so their changed visibility shows only after it is
    // rendered again.
    digitalBackgroundBatch_->render();
}

// ---------------------------------------------------------------- the gauges

namespace {

// Speed through the water is the first quantity, speed over ground the second. The centre has room
// for two whole digits, so its blank form is two dashes.
const DialGauge::Spec SPEED_SPEC{
    "speed",
    "speed_common",
    DialGauge::Scale::Speed,
    {{{RecordKey::vhw, "waterSpeed", "vhw.waterSpeed", "mutato2"},
      {RecordKey::positionandspeed, "sog", "positionandspeed.sog", "mutato1"}}},
    30,
    210,
    150,
    "instance16",
    "instance13",
    "instance17",
    2,
    1,
    "speedAnalogCenter",
    "speedDigitalBackground"};

// Differs from the speed gauge in its data, pictures and centre: three whole digits there, written
// at 0.875 of the font size.
const DialGauge::Spec VMG_SPEC{
    "vmg",
    "speed_common",
    DialGauge::Scale::Speed,
    {{{RecordKey::vmgwind, "wind", "vmgwind.wind", "mutato2"},
      {RecordKey::vmgwaypoint, "waypoint", "vmgwaypoint.waypoint", "mutato1"}}},
    30,
    210,
    150,
    "instance18",
    "instance15",
    "instance19",
    3,
    0.875f,
    "vmgAnalogCenter",
    "vmgDigitalBackground"};

}  // namespace

// The gauges add no behaviour of their own; what sets them apart is the Spec they pass on.
SpeedVessel::SpeedVessel(const InstrumentContext& context) : DialGauge(context, SPEED_SPEC) {}
VmgSpeed::VmgSpeed(const InstrumentContext& context) : DialGauge(context, VMG_SPEC) {}

}  // namespace ulvar
