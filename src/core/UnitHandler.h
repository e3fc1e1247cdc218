#pragma once

#include "base/EventDispatcher.h"
#include "core/Unit.h"

#include <QString>

#include <optional>

namespace ulvar {

// Announces a change of the user's unit for one kind.
class UnitChangedEvent : public Event {
  public:
    static inline const QString CHANGE = QStringLiteral("unit-changed-event");

    explicit UnitChangedEvent(UnitKind kind) : Event(CHANGE), typeKlass(kind) {}

    // The kind whose unit changed.
    UnitKind typeKlass;
};

// The user's unit choice per kind, with the choice each field held before its
// writer last ran (alarm limits are carried across a change with it). Every
// write announces "unit-changed-event" on this dispatcher; the listeners run
// inside the writer. A choice that is none of the kind's allowed values, written
// or loaded, falls back to the kind's default, so no conversion ever sees NaN.
class UnitHandler : public EventDispatcher {
  public:
    static inline const QString STORE_KEY = QStringLiteral("unitSettings");

    static UnitHandler& instance();

    double temperature() const { return temperature_.current; }
    double depth() const { return depth_.current; }
    double distance() const { return distance_.current; }
    double smallDistance() const { return smallDistance_.current; }
    double anchorDistance() const { return anchorDistance_.current; }
    double speed() const { return speed_.current; }
    double windSpeed() const { return windSpeed_.current; }
    double direction() const { return direction_.current; }

    double prevTemperature() const { return temperature_.previous; }
    double prevDepth() const { return depth_.previous; }
    double prevDistance() const { return distance_.previous; }
    double prevSmallDistance() const { return smallDistance_.previous; }
    double prevAnchorDistance() const { return anchorDistance_.previous; }
    double prevSpeed() const { return speed_.previous; }
    double prevWindSpeed() const { return windSpeed_.previous; }
    double prevDirection() const { return direction_.previous; }

    void setTemperature(double v);
    void setDepth(double v);
    // Also moves the anchor distance to feet (miles) or metres (kilometres,
    // metres), then announces AnchorDistance, Distance and SmallDistance.
    void setDistance(double v);
    void setSmallDistance(double v);
    void setAnchorDistance(double v);
    void setSpeed(double v);
    void setWindSpeed(double v);
    void setDirection(double v);

    // Reads the stored choices; every previous value then equals its choice.
    // Announces nothing.
    void loadUnits();
    // Stores the eight current choices under "unitSettings".
    void saveUnits() const;

    // The current (previous) choice of one of the eight kinds above; nothing
    // for a kind without a choice.
    std::optional<double> choiceOf(UnitKind kind) const;
    std::optional<double> previousChoiceOf(UnitKind kind) const;
    // Sets a kind's current and previous choice and announces nothing, so
    // values written under one choice can be carried into another by the
    // kind's own conversion. False for a kind without a choice or a value
    // that is none of its choices.
    bool setChoiceQuietly(UnitKind kind, double current, double previous);

    // Whether `v` is one of the allowed choices of the kind `kind`.
    static bool isAllowedChoice(UnitKind kind, double v);
    static double defaultChoice(UnitKind kind);

    // Back to the defaults, with no listeners.
    void resetForTests();

  private:
    UnitHandler();

    struct Choice {
        double current;
        double previous;
    };

    void write(Choice& field, UnitKind kind, double v);
    Choice* choiceField(UnitKind kind);
    void announce(UnitKind kind);
    double checked(UnitKind kind, double v) const;

    Choice temperature_;
    Choice depth_;
    Choice distance_;
    Choice smallDistance_;
    Choice anchorDistance_;
    Choice speed_;
    Choice windSpeed_;
    Choice direction_;
};

}  // namespace ulvar
