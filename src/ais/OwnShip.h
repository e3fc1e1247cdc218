#pragma once

#include "base/EventDispatcher.h"
#include "core/Geodesy.h"

#include <limits>
#include <optional>

namespace ulvar {

// The own ship as the AIS store sees it: position, heading, course and speed
// from the own station's reports (or the boat's GPS when those are missing), and
// the time the store ages its targets by. Each property announces a change with
// a plain event.
class OwnShip : public EventDispatcher {
  public:
    static inline const QString COORDINATE_CHANGED = QStringLiteral("coordinate-changed");
    static inline const QString TIMESTAMP_CHANGED = QStringLiteral("timestamp-changed");
    static inline const QString HEADING_CHANGED = QStringLiteral("heading-changed");
    static inline const QString SPEED_CHANGED = QStringLiteral("speed-changed");
    static inline const QString COURSE_CHANGED = QStringLiteral("course-changed");

    const std::optional<Coordinate>& coordinate() const { return coordinate_; }
    // Announces unless old and new both exist with equal latitude and longitude.
    void setCoordinate(const std::optional<Coordinate>& c);

    double timestamp() const { return timestamp_; }
    // Announces unless the value is unchanged (NaN always announces).
    void setTimestamp(double t);

    double heading() const { return heading_; }
    // Announces on every assignment.
    void setHeading(double degrees);

    double speed() const { return speed_; }
    // Announces unless the value is unchanged (NaN always announces).
    void setSpeed(double knots);

    // Course over ground: the direction of motion when no heading is known.
    double course() const { return course_; }
    // Announces unless the value is unchanged (NaN to NaN included).
    void setCourse(double degrees);

  private:
    std::optional<Coordinate> coordinate_;
    double timestamp_ = std::numeric_limits<double>::quiet_NaN();
    double heading_ = std::numeric_limits<double>::quiet_NaN();
    double speed_ = std::numeric_limits<double>::quiet_NaN();
    double course_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace ulvar
