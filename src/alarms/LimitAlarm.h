#pragma once

#include "alarms/Alarm.h"

#include <memory>
#include <optional>

namespace ulvar {

// The low/high limit alarm on one field of one record. A low alarm is in
// alert at or below its alert limit and in info at or below its info limit; a
// high alarm mirrors that upwards. The info zone always contains the alert
// zone, and the low and high alarm of one key (siblings) keep their limits in
// order, the low alarm's below the high alarm's.
class LimitAlarm : public Alarm {
  public:
    static constexpr int LOW = 0;
    static constexpr int HIGH = 1;
    static inline const QString ELEMENT = QStringLiteral("LimitAlarm");

    LimitAlarm(AlarmHandler& registry, int alarmType);

    // The alarm of a definitions element; null when the registry already
    // holds it or its key is not in the catalogue.
    static std::unique_ptr<LimitAlarm> create(const AlarmElement& props, AlarmHandler& registry);
    // "low" 0, any other text 1.
    static int mapAlarmType(const QString& type);

    AlarmKind kind() const override { return AlarmKind::Limit; }
    bool isInAlert(double valueToCheck = NaN) const override;
    bool isInInfo(double valueToCheck = NaN) const override;
    bool isValidValue() override;
    void setInfoLimitFromSibling(double value) override;
    void setActualValue(double value) override;
    AlarmElement toXML() const override;
    void setSiblingAlarm(Alarm* sibling) override;
    double getPossibleInfoLimit(double value) override;
    void unitChanged(UnitKind kind) override;
    void positionSiblingsAfterUnitChange() override;

    bool isLow() const { return alarmType_ == LOW; }

  protected:
    void setInfoLimitForSibling() override;
    void setAlertLimitForSibling() override;

    // The coupling rules.
    void keepOwnOrder();
    void pushInfo(double value);
    void placeInfoLimit();
    void placeAlertLimit();
    // The sibling, when one of the two is low and the other high.
    Alarm* pairedSibling() const;
    // The limits from the element and the key's range, placed (steps 4 to 6
    // of the creation).
    void takeLimits(const AlarmElement& props);
    // What follows the limits: the key's range, label, severity, slider step,
    // switch (through the kind's own setter) and the sibling gap.
    void takeSettings(const AlarmElement& props);
    // The definition of a kind whose limits are not placed into the range:
    // the info limit (or `infoLimit` when given), the alert limit, the
    // settings, the file's uuid and the step level.
    void takeUnplacedDefinition(const AlarmElement& props,
                                std::optional<double> infoLimit = std::nullopt);
    // The export element of a limit alarm under another kind's name.
    AlarmElement limitElement(const QString& elementName) const;
};

}  // namespace ulvar
