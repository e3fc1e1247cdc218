/*
 * Keeps the own ship's values and announces changes; each setter stores first and dispatches
 * afterwards, so a handler that asks the getter already sees the new value.
 */
#include "ais/OwnShip.h"

namespace ulvar {

void OwnShip::setCoordinate(const std::optional<Coordinate>& c) {
    // Has to be worked out before the next line overwrites the old position.
    const bool same = coordinate_ && c && coordinate_->lat == c->lat && coordinate_->lon == c->lon;
    coordinate_ = c;
    if (!same) dispatchEventWith(COORDINATE_CHANGED);
}

void OwnShip::setTimestamp(double t) {
    if (t == timestamp_) return;
    timestamp_ = t;
    dispatchEventWith(TIMESTAMP_CHANGED);
}

void OwnShip::setHeading(double degrees) {
    heading_ = degrees;
    dispatchEventWith(HEADING_CHANGED);
}

void OwnShip::setSpeed(double knots) {
    if (knots == speed_) return;
    speed_ = knots;
    dispatchEventWith(SPEED_CHANGED);
}

void OwnShip::setCourse(double degrees) {
    // Unlike speed, a course that stays unknown is no change.
    if (degrees == course_ || (degrees != degrees && course_ != course_)) return;
    course_ = degrees;
    dispatchEventWith(COURSE_CHANGED);
}

}  // namespace ulvar
