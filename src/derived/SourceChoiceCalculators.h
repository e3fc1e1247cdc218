#pragma once

#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "derived/CombinedData.h"

#include <memory>
#include <optional>

namespace ulvar {

// The calculators that pick, for one quantity, the sentence that supplies it
// and copy its values into one derived record. Values are copied raw, in the
// internal unit of their kind.
//
// A calculator only ever republishes from a source record that is still valid
// (arrived less than 60 s ago): a sensor that has gone quiet must never show
// as a fresh reading through another sentence's arrival.

// The wait before a fall-back source may publish: it starts with the first call
// after a reset and runs on the aggregate's data time.
class SourceWait {
  public:
    static constexpr double TIME_LIMIT = 5000;

    // True once more than TIME_LIMIT ms of data time have passed since the
    // wait started. A call that finds the wait over does not touch it;
    // otherwise the wait starts (or moves back when the data time moved back
    // by more than 30 ms).
    bool over(double time);
    bool started() const { return start_.has_value(); }
    void reset() { start_.reset(); }

  private:
    std::optional<double> start_;
};

// "mwvt": an MWV record with the reference "T", angle as received.
class MwvTHandler final : public CombinedData {
  public:
    MwvTHandler();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<MwvT>& output() const { return out_; }

  private:
    std::shared_ptr<MwvT> out_;
};

// "mwvr": an MWV record with the reference "R", angle as received.
class MwvRHandler final : public CombinedData {
  public:
    MwvRHandler();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<MwvR>& output() const { return out_; }

  private:
    std::shared_ptr<MwvR> out_;
};

// "truewindc": from "mwvt", or after the wait without it from "vwt"; with the
// user's wind correction.
class TrueWindCalculator final : public CombinedData {
  public:
    TrueWindCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<TrueWindC>& output() const { return out_; }

  private:
    std::shared_ptr<TrueWindC> out_;
    SourceWait wait_;
};

// "apparentwind": from "mwvr", or after the wait without it from "vwr"; with
// the user's wind correction.
class ApparentWindCalculator final : public CombinedData {
  public:
    ApparentWindCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<ApparentWind>& output() const { return out_; }

  private:
    std::shared_ptr<ApparentWind> out_;
    SourceWait wait_;
};

// "heading": from "hdg", or after the wait without it from the first of
// "hdm", "hdt", "vhw". The output shares the source's Direction object.
class HeadingCalculator final : public CombinedData {
  public:
    HeadingCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<Heading>& output() const { return out_; }

  private:
    std::shared_ptr<Heading> out_;
    SourceWait wait_;
};

// "waterdepth": from "dpt" (on either key once a DPT is there), or after the
// wait without it from "dbt". Announces "offsetChanged" on WaterDepth's shared
// dispatcher once the hub has stored each publication.
class WaterDepthCalculator final : public CombinedData {
  public:
    WaterDepthCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    void outputStored(BaseSailData* record) override;
    // Sends an "offsetChanged" that is still owed, should the store not have
    // come back through the engine.
    void published() override { flushOffsetChanged(); }
    const std::shared_ptr<WaterDepth>& output() const { return out_; }

  private:
    void flushOffsetChanged();

    std::shared_ptr<WaterDepth> out_;
    SourceWait wait_;
    bool offsetChangedOwed_ = false;
};

// "positionandspeed": position, SOG and COG of the RMC sentence.
class PositionAndSpeedCalculator final : public CombinedData {
  public:
    PositionAndSpeedCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<PositionAndSpeed>& output() const { return out_; }

  private:
    std::shared_ptr<PositionAndSpeed> out_;
};

// "crosstrack": the first fresh of "apb", "rmb", "xte" becomes the source;
// another is chosen only once that one has gone invalid.
class CrosstrackCalculator final : public CombinedData {
  public:
    CrosstrackCalculator();
    std::shared_ptr<BaseSailData> calculate(double time, RecordKey key) override;
    void reset() override;
    const std::shared_ptr<CrossTrack>& output() const { return out_; }
    // "apb", "rmb" or "xte"; empty while none is chosen.
    const std::optional<RecordKey>& registeredKey() const { return registeredKey_; }

  private:
    std::shared_ptr<CrossTrack> out_;
    std::optional<RecordKey> registeredKey_;
};

}  // namespace ulvar
