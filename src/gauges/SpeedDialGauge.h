#pragma once

#include "display/TextField.h"
#include "hub/LiveData.h"
#include "instruments/BaseInstrument.h"
#include "instruments/ForgatHandler.h"
#include "instruments/InstrumentQuadBatcher.h"
#include "instruments/Splitter.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class Blinker;
class Unit;

// One digit read-out of an instrument: the integer part ("digi_a") and the
// fraction ("digi_b") over a backdrop. Every operation is harmless on a
// read-out the artwork lacks.
class GaugeReadout {
  public:
    void bind(const DynamicSpritePtr& part);
    // Sets each text only when it differs from the one shown.
    void show(QLatin1String a, QLatin1String b);
    void show(const DigitText& a, const DigitText& b) { show(a.view(), b.view()); }
    // The integer part alone (a read-out without a fraction field).
    void showA(QLatin1String a);
    void blink(Blinker& blinker) const;
    void stopBlink(Blinker& blinker) const;
    QString a() const;
    const DynamicSpritePtr& part() const { return part_; }

  private:
    DynamicSpritePtr part_;
    TextFieldPtr a_, b_;
};

// Shown as one unit would read it now: the value of a field at a data update,
// kept so that a unit change can redraw it in the new unit.
class HeldValue {
  public:
    // Takes the raw value of the unit object (the object is copied once).
    void hold(const Unit& unit);
    void drop() { held_ = false; }
    bool held() const { return held_; }
    // The held value in the user's present unit.
    double value() const;

  private:
    std::shared_ptr<Unit> unit_;
    bool held_ = false;
};

class InstrumentAtlas;
class InstrumentTextField;

// The builders of the gauges' parts from their atlas. Each adds what it builds
// to `parent` and stores it there under the path's last step; a part the
// artwork lacks becomes an empty stand-in, so a gauge never holds a null part.
DisplayObjectPtr gaugeImage(const InstrumentAtlas* atlas, const TexturePtr& sheet,
                            const QString& path, DynamicSprite& parent);
// A read-out whose backdrop goes into `backdrops`.
void gaugeReadout(const InstrumentAtlas* atlas, const TexturePtr& sheet, const QString& path,
                  DynamicSprite& parent, DisplayObjectContainer& backdrops, GaugeReadout& readout,
                  float fontScale = 1, std::optional<Color> color = std::nullopt);
std::shared_ptr<InstrumentTextField> gaugeText(const InstrumentAtlas* atlas, const QString& path,
                                               DynamicSprite& parent,
                                               VAlign vAlign = VAlign::Center,
                                               HAlign hAlign = HAlign::Center, float fontScale = 1);
// A named layer of an instrument (not yet added to it).
DynamicSpritePtr gaugeLayer(DynamicSprite& owner, const char* name);

// The dial scale of a speed unit: its picture suffix and dial degrees per unit.
struct SpeedScaleRow {
    double factor;
    const char* id;
    double oneUnit;
};
// Knots, mph, km/h, m/s, in that order.
const std::array<SpeedScaleRow, 4>& speedScaleRows();
// The row of the factor (compared exactly); the knots row for any other.
const SpeedScaleRow& speedScaleFor(double factor);

// The unit object behind a field of the record under its key now, or null.
std::shared_ptr<Unit> unitIn(const LiveData& datas, const FieldRef& field);
// The field reference of a field known to exist (a misspelt name fails at start).
FieldRef fieldOf(RecordKey key, const char* name);

// An instrument with an analog and a digital face: the analog one from the
// start, the other at a tap, which saves the face ("analog" or "digital")
// under the layout uid; a restored state shows its face.
class TwoFaceInstrument : public BaseInstrument {
  public:
    void updateState(const QString& stateType) override;
    // The tap: the other face, saved.
    void digitalis();
    bool digitalShown() const { return digitalShown_; }

    // The face state last set ("analog", "digital" or whatever text was given).
    QString actualState;

  protected:
    using BaseInstrument::BaseInstrument;
    // The parts of each face; then the analog face shows and taps are heard.
    void setFaces(std::vector<DisplayObjectPtr> analog, std::vector<DisplayObjectPtr> digital);
    void setAnalog();
    void setDigital();

  private:
    std::vector<DisplayObjectPtr> analogParts_, digitalParts_;
    bool digitalShown_ = false;
};

// The two-needle dial gauge of the boat speeds, the VMGs and the temperatures:
// an analog face with one needle, one pair of min/max marks and one centre
// read-out per quantity, and a digital face with both values large, each with
// its minimum and maximum. Dial faces and unit pictures follow the user's unit.
//
// A quantity is drawn while its record is under 60 s old; the 30 s staleness
// blinks its needle and read-outs (on both faces) until the next data change of
// any key redraws it; the 60 s invalidation empties it and clears its min/max.
// A record whose value is the missing marker hides the needle and shows dashes.
class DialGauge : public TwoFaceInstrument {
  public:
    static constexpr int QUANTITIES = 2;

    enum class Scale { Speed, Temperature };

    struct QuantitySpec {
        RecordKey key;
        const char* field;
        const char* minMaxKey;
        // "mutato1" or "mutato2".
        const char* needle;
    };
    struct Spec {
        const char* atlas;
        // The sheet of the dial faces, unit pictures and the gauge's own hub picture.
        const char* sheet;
        Scale scale;
        std::array<QuantitySpec, QUANTITIES> quantities;
        double offsetToZero, min, max;
        const char* hubBasic;
        const char* hubOwn;
        const char* digitalFace;
        // The centre read-out's integer part: 2 or 3 places.
        int centreDigits;
        float centreFontScale;
        // Cached batch names; none: each gauge keeps textures of its own.
        const char* hubBatch;
        const char* digitalBatch;
    };

    DialGauge(const InstrumentContext& context, const Spec& spec);
    ~DialGauge() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override;

    // Dial degrees per unit of the value, and what is added to the value first.
    double oneUnit() const { return unit_; }
    double offset() const { return offset_; }
    const ForgatHandler& needle(int quantity) const { return *q_[quantity].rotator; }

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    struct Quantity {
        explicit Quantity(const QuantitySpec& spec);
        RecordKey key;
        FieldRef field;
        QString minMaxKey;
        QString needleName;
        DisplayObjectPtr needle;
        std::unique_ptr<ForgatHandler> rotator;
        DisplayObjectPtr minMark, maxMark;
        GaugeReadout centre, main, min, max;
        HeldValue last;
    };

    double angleOf(double v) const { return (v + offset_) * unit_; }
    double markRotation(double v) const;
    void drawQuantity(Quantity& q, const LiveData& datas, bool needTween);
    void writeValue(Quantity& q, double v);
    void setInvalid(Quantity& q);
    void removeBlinker(Quantity& q);
    void showMinMax(Quantity& q);
    void uchange();

    const Spec& spec_;
    std::array<Quantity, QUANTITIES> q_;
    Splitter splitter_;
    double unit_ = 15;
    double offset_ = 0;
    DynamicSpritePtr analog_, center_, analogi_, digitalBackground_, digital_;
    std::vector<std::pair<QString, DisplayObjectPtr>> faces_, unitPictures_;
    std::unique_ptr<InstrumentQuadBatcher> centerBatch_, digitalBackgroundBatch_;
};

// Boat speed through the water (STW) and over ground (SOG).
class SpeedVessel final : public DialGauge {
  public:
    explicit SpeedVessel(const InstrumentContext& context);
};

// Velocity made good towards the wind and towards the waypoint.
class VmgSpeed final : public DialGauge {
  public:
    explicit VmgSpeed(const InstrumentContext& context);
};

}  // namespace ulvar
