#pragma once

#include "gauges/SpeedDialGauge.h"

namespace ulvar {

class CrossTrack;
class SmallDistance;

// The way to the active waypoint, heading-up: the compass card turns so the
// heading is at the top, pointers show the course over ground and the bearing
// to the waypoint relative to it, and a small boat symbol slides off its rest
// point with the cross-track error (full deflection at 0.161987 nautical
// miles, 300 m), rising and leaning as it goes. The analog face also shows
// the name, the distance and the time to go; the digital face all of it as
// digits, with the relative bearing and its side.
class WaypointHU final : public TwoFaceInstrument {
  public:
    static constexpr double XTE_WIDTH_IN_NM = 0.161987;
    static constexpr double XTE_END_ANGLE = 50;

    explicit WaypointHU(const InstrumentContext& context);
    ~WaypointHU() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override {}

    // Folds an angle into -180..180.
    static double to180(double angle);

    float boatX() const { return boatX_; }
    float boatY() const { return boatY_; }
    int xteWidthInPixel() const { return xteWidth_; }
    int xteHeightInPixel() const { return xteHeight_; }
    bool isCourseValid() const { return isCourseValid_; }
    bool isBearingValid() const { return isBearingValid_; }
    bool isCTValid() const { return isCTValid_; }
    const ForgatHandler& card() const { return *headingHandler_; }
    const ForgatHandler& coursePointer() const { return *courseHandler_; }
    const ForgatHandler& bearingPointer() const { return *bearingHandler_; }

  protected:
    void buildComponents() override;
    void constructed() override;

  private:
    void placeBoat(const CrossTrack& ct, double rb);
    void showEta(double seconds);
    void showDistance();
    void showCrossTrack();
    bool setLetters(const char* a, const char* b, const char* c);
    void hideRelativeBearing();
    void hideCourse();
    void hideBearing();
    void setHeadingInvalid();
    void setPASInvalid();
    void setBwcInvalid();
    void setEtaInvalid();
    void setCTInvalid();
    void removeBwcBlinker();
    void blink(const DisplayObjectPtr& o) const;
    void unblink(const DisplayObjectPtr& o) const;

    FieldRef heading_, cog_, bearing_, eta_;
    Splitter splitter_;
    float boatX_ = 0, boatY_ = 0;
    int xteWidth_ = 117, xteHeight_ = 12;
    bool isCourseValid_ = false, isBearingValid_ = false, isCTValid_ = false;
    std::shared_ptr<SmallDistance> lastBwc_, lastCT_;
    bool hasLastBwc_ = false, hasLastCT_ = false;
    QString lastSteer_;

    DynamicSpritePtr background_, center_, analog_, digitalBackground_, digital_;
    DisplayObjectPtr card_, wpt_, boat_, boatCourse_, course_, courseVissza_;
    DisplayObjectPtr steerLeft_, steerRight_;
    std::array<std::shared_ptr<InstrumentTextField>, 3> analogLetters_, digitalLetters_,
        analogNumbers_;
    std::array<GaugeReadout, 3> digitalNumbers_;
    std::shared_ptr<InstrumentTextField> dtwUnit_, analogName_, digitalName_, distanceUnit_, side_,
        ctUnit_;
    GaugeReadout dtw_, distance_, bearingOut_, rbearing_, xteA_, xteB_;
    std::unique_ptr<ForgatHandler> headingHandler_, courseHandler_, bearingHandler_;
    std::unique_ptr<InstrumentQuadBatcher> centerBatch_, digitalBatch_;
};

}  // namespace ulvar
