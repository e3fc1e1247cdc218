#pragma once

#include "core/RecordKey.h"
#include "core/UnitKinds.h"
#include "gauges/WindDialParts.h"
#include "hub/LiveData.h"
#include "instruments/AnimatedSprite.h"
#include "instruments/BaseInstrument.h"
#include "instruments/ForgatHandler.h"
#include "instruments/Splitter.h"

#include <QString>

#include <memory>
#include <optional>

namespace ulvar {

// What tells the apparent and the true wind angle dial apart: which record
// drives the needle and the read-outs, which the second pointer, and their
// artwork and texture names.
struct WindAngleKind {
    QString atlas;
    RecordKey main;
    RecordKey second;
    QString minMaxKey;
    QString analogBackground;
    QString digitalBackground;
    // The zoom controls lie above the centre and the pointers.
    bool zoomOnTop;
};

// A bow-up wind angle dial: the needle at the wind angle, the speed in the
// centre, the other wind's angle as a second pointer, the swept range as two
// markers, and a digital face. The zoom spreads 10 to 70 degrees off the bow
// on either side three times wider.
class WindAngleDial : public BaseInstrument {
  public:
    static constexpr int ZOOM_FRAME = 14;
    static constexpr double ZOOM_SECONDS = 0.8;

    WindAngleDial(const InstrumentContext& context, const WindAngleKind& kind);
    ~WindAngleDial() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void updateState(const QString& stateType) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override;

    bool zoomed() const { return vanzoom_; }
    bool analogShown() const { return faces_.analogShown(); }
    const QString& actualState() const { return actualState_; }

    // A tap on the dial that is not on the zoom controls, and one on them.
    void digitalis();
    void zoomBtnHandler();

  protected:
    void buildComponents() override;
    void constructed() override;
    void initMinMax() override;

  private:
    struct Wind {
        double angle;
        WindSpeed speed;
    };
    static std::optional<Wind> windOf(const BaseSailData& record);

    void onTouch(TouchEvent& event);
    void turnMain(double angle, bool needTween);
    void turnSecond(double angle, bool needTween);
    void minMaxRotate();
    void setZoom(bool on, bool animate);
    void storeState();
    void mainInvalid();
    void secondInvalid();
    void writeUnitLabels();

    const WindAngleKind kind_;
    FieldRef angleField_, speedField_, secondAngleField_;
    Splitter splitter_;
    const WindSpeed speedUnit_;

    std::optional<Wind> lastMain_;
    std::optional<double> lastSecondAngle_;
    bool vanzoom_ = false;
    QString actualState_;
    QString sideText_;

    dials::WindFaces faces_;
    AnimatedSpritePtr anim_;
    DisplayObjectPtr zoomBtn_, zoomIn_, zoomOut_, second_;
    TextFieldPtr sideLabel_;
    std::unique_ptr<ForgatHandler> forgatMutato_, forgatMutato1_;
};

class ApparentWindAngle final : public WindAngleDial {
  public:
    static const WindAngleKind KIND;
    explicit ApparentWindAngle(const InstrumentContext& context) : WindAngleDial(context, KIND) {}
};

class TrueWindAngle final : public WindAngleDial {
  public:
    static const WindAngleKind KIND;
    explicit TrueWindAngle(const InstrumentContext& context) : WindAngleDial(context, KIND) {}
};

}  // namespace ulvar
