#pragma once

#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "derived/CombinedData.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace ulvar {

// Navigation values computed from the chosen sources and the BWC and VHW
// sentences. Inputs are read raw (knots, nautical miles, degrees). An input
// record that is older than 60 s, or a value that is the missing marker, yields
// no sample: a stale or missing reading must never produce a fresh-looking value.

// VMG to windward: cos(TWA) x SOG; towards the waypoint: cos(bearing - COG) x SOG.
double vmgToWind(double twa, double sog);
double vmgToWaypoint(double bearing, double cog, double sog);

// "vmgwind": VMG to windward.
class VmgWindCalculator final : public CombinedData {
  public:
    VmgWindCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<VmgWind>& output() const { return out_; }

  private:
    std::shared_ptr<VmgWind> out_;
};

// "vmgwaypoint": VMG towards the waypoint of a BWC with a waypoint id.
class VmgWaypointCalculator final : public CombinedData {
  public:
    VmgWaypointCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<VmgWaypoint>& output() const { return out_; }
    // Whether the latest position-and-speed record is valid at `time` and
    // carries a course.
    bool courseKnown(double time) const;

  private:
    std::shared_ptr<VmgWaypoint> out_;
};

// "vmg": both VMGs in one record; published on every call while a position and
// speed is at hand, a component that cannot be computed keeping its last value.
class VmgCalculator final : public CombinedData {
  public:
    VmgCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<Vmg>& output() const { return out_; }

  private:
    std::shared_ptr<Vmg> out_;
};

// "offcourse": the smaller angle between the bearing to the waypoint and the
// course over ground, 0 to 180, without a side.
class OffCourseCalculator final : public CombinedData {
  public:
    OffCourseCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<OffCourse>& output() const { return out_; }

    // The off-course angle for a bearing and a course, in degrees.
    static double offCourseAngle(double bearing, double cog);

  private:
    std::shared_ptr<OffCourse> out_;
};

// "eta": the time to go as a weighted mean of every accepted sample since the
// last reset, the k-th sample weighing k. Each stored estimate is aged by the
// data time elapsed since it was taken, so the mean stays a time still to go.
class EtaCalculator final : public CombinedData {
  public:
    static constexpr double VMG_MIN = 0.5;

    EtaCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<Eta>& output() const { return out_; }
    std::int32_t sampleCount() const { return n_; }

    // Asked before a sample is taken: whether the boat's course is known now.
    // Without it a VMG kept from before the course went missing would still
    // feed the estimate.
    void setCourseKnown(std::function<bool(double time)> courseKnown) {
        courseKnown_ = std::move(courseKnown);
    }

  private:
    std::shared_ptr<Eta> out_;
    std::int32_t n_ = 0;
    double lastDistance_ = 0;
    double lastVmg_ = 0;
    // The weighted mean as it stood at data time etaTime_.
    double etaAtSample_ = 0;
    double etaTime_ = 0;
    std::function<bool(double)> courseKnown_;
};

// "setanddrift": the current from five pairs of water and ground samples.
class SetAndDriftCalculator final : public CombinedData {
  public:
    static constexpr int AVERAGECOUNTER = 5;
    static constexpr int DATALENGTH = 3;
    static constexpr int AVERAGELENGTH = AVERAGECOUNTER * DATALENGTH;

    struct Sample {
        double direction;  // degrees
        double speed;      // knots
        double time;       // data time, ms
    };

    SetAndDriftCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<Setanddrift>& output() const { return out_; }
    const std::deque<Sample>& waterSamples() const { return water_; }
    const std::deque<Sample>& groundSamples() const { return ground_; }

    struct Current {
        double set;    // degrees, whole, 0 to 359
        double drift;  // knots
    };
    // Set and drift of paired samples (water[i] with ground[i]): the drift is
    // the mean length of the current vectors, the set the direction of their
    // vector mean.
    static Current current(const std::deque<Sample>& water, const std::deque<Sample>& ground);

  private:
    std::shared_ptr<Setanddrift> out_;
    std::deque<Sample> water_;
    std::deque<Sample> ground_;
};

// "windsmoothtrue": the true wind speed averaged over the last three values.
class WindSmoothCaclulator final : public CombinedData {
  public:
    static constexpr int AVG_COUNTER = 3;

    WindSmoothCaclulator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<Windsmoothtrue>& output() const { return out_; }

  private:
    std::shared_ptr<Windsmoothtrue> out_;
    std::deque<double> window_;
};

// "windsmoothapp": the apparent wind direction averaged, as vectors, over the
// last three values.
class WindSmoothAppCaclulator final : public CombinedData {
  public:
    static constexpr int AVG_COUNTER = 3;

    WindSmoothAppCaclulator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<Windsmoothapp>& output() const { return out_; }

  private:
    std::shared_ptr<Windsmoothapp> out_;
    std::deque<double> window_;
};

// The mean direction of `directions` (degrees) taken as unit vectors, in
// [0, 360); 0 when they cancel out.
double meanDirection(const std::deque<double>& directions);

}  // namespace ulvar
