#pragma once

#include "core/UnitKinds.h"
#include "gauges/WindDialParts.h"
#include "hub/LiveData.h"
#include "instruments/BaseInstrument.h"
#include "instruments/ForgatHandler.h"
#include "instruments/Splitter.h"

#include <QString>

#include <memory>
#include <optional>

namespace ulvar {

// A north-up dial of the wind over the ground: the needle at its direction,
// the speed in the centre, the swept directions as two markers, and a digital
// face with direction, speed and their minima and maxima.
class GroundWind final : public BaseInstrument {
  public:
    static inline const QString MIN_MAX_KEY = QStringLiteral("mwd.windSpeed");

    explicit GroundWind(const InstrumentContext& context);
    ~GroundWind() override;

    void updateDatas(const LiveData& datas, bool needTween = true) override;
    void updateState(const QString& stateType) override;
    void dataInvalidated(RecordKey key) override;
    void dataPreInvalidated(RecordKey key) override;
    void unitChanged() override;
    void minMaxChanged() override;

    bool analogShown() const { return faces_.analogShown(); }
    const QString& actualState() const { return actualState_; }
    void digitalis();

  protected:
    void buildComponents() override;
    void constructed() override;
    void initMinMax() override;

  private:
    void invalid();
    void writeUnitLabels();

    FieldRef directionField_, speedField_;
    Splitter splitter_;
    const WindSpeed speedUnit_;
    std::optional<WindSpeed> lastSpeed_;
    QString actualState_;

    dials::WindFaces faces_;
    std::unique_ptr<ForgatHandler> forgatHandler_;
};

}  // namespace ulvar
