#pragma once

#include "hub/LiveData.h"
#include "instruments/BaseInstrument.h"
#include "instruments/ForgatHandler.h"
#include "instruments/Splitter.h"

#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace ulvar {

class LLNAngle;

// The best-VMG angles (whole degrees, quadrants 0 to 3) of the polar row of a
// true wind speed in knots, or none when the polar has no row for it.
using BestVmgLookup = std::function<std::optional<std::array<int, 4>>(double knots)>;

// The large heading-up instrument: a card turned by minus the heading, with
// true wind, laylines and their bearings, COG, current, waypoint, the apparent
// wind as a coloured sector and the rudder angle; the layline angle is set by
// hand or taken from the polar's best-VMG angles.
class Durodovuv final : public BaseInstrument {
  public:
    static constexpr double LLN_SECONDS = 0.5;

    explicit Durodovuv(const InstrumentContext& context);
    ~Durodovuv() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void updateState(const QString&) override {}
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override {}

    // The polar the automatic layline mode reads (the loaded polar by default).
    void setBestVmgLookup(BestVmgLookup lookup) { bestVmg_ = std::move(lookup); }

    double llnAngle() const { return llnAngle_; }
    bool llnIsUp() const { return llnIsUp_; }

    // The controls.
    void minusTap();
    void plusTap();
    void modeTap();
    void helpTap();

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    void onTouch(TouchEvent& event);
    void setAutoLLN(bool automatic);
    void rotateLLN(bool needTween);
    void setLLNText();
    void rudder(double angle, bool needTween);
    void onAngleChange();
    void onTypeChange();
    void showMode();
    void waypointInvalid();
    void trueWindInvalid();
    void rudderInvalid();
    void stepAngle(double delta);

    LLNAngle* laylines_;
    BestVmgLookup bestVmg_;
    FieldRef headingField_, cogField_, setField_, bearingField_, twdField_, twsField_, awdField_;
    Splitter splitter_;

    double llnAngle_ = 40;
    bool llnIsUp_ = true;
    bool trueWindValid_ = false;
    bool cogShown_ = false;
    bool currentShown_ = false;
    bool waypointShown_ = false;
    double lastRudder_;
    double heading_ = 0;
    double trueWindDirection_ = 0;
    bool anyData_ = false;
    bool lastNeedTween_ = true;
    double lastTws_ = std::numeric_limits<double>::quiet_NaN();
    double fullLength_ = 1;
    double barWidth_ = 1;

    std::shared_ptr<Sprite> rightHalf_, leftHalf_;
    DynamicSpritePtr lln_, wpt_, cog_;
    DisplayObjectPtr zold_, piros_, card_, lln1_, lln2_, twind_, cogPointer_, cogLabel_,
        rudderScale_, rudderBar_, current_, minusBtn_, plusBtn_, modeBtn_, helpBtn_, helpOver_;
    TextFieldPtr waypointName_, modeLetter_, port_, starboard_, rudderText_;
    std::unique_ptr<ForgatHandler> cardRot_, twindRot_, cogRot_, cogLabelRot_, llnRot_, wptRot_,
        currentRot_, zoldRot_, pirosRot_;
};

}  // namespace ulvar
