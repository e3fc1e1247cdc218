#pragma once

// The printed scales, as lists of marked values and the needle direction that
// each value gets from the instrument's own formula. The faces are drawn from
// these lists, so a printed tick always lies where the needle points.

#include "ArtModel.h"

#include <QString>

namespace ulvar::art::scales {

// Speed dial faces ("kts", "mph", "kmph", "mps"): 300 degrees from 30 degrees
// clockwise of straight down, 15 / 15 / 10 / 30 degrees per unit.
ScaleFace speed(const QString& unit, double centre, double tickOuter);
// Temperature faces ("C", "F"): 270 degrees from 45 degrees clockwise of straight
// down; (v + 20) x 4.5 and (v + 10) x 2.25 degrees.
ScaleFace temperature(const QString& unit, double centre, double tickOuter);
// Depth faces ("m", "feet", "fathom"): 315 degrees from 22.5 degrees clockwise of
// straight down; straight near zero, cube-root curve beyond.
ScaleFace depth(const QString& unit, double centre, double tickOuter);
// Wind angle frame k of 0..14: frame 0 the plain circle, frame 14 the close-hauled
// zoom (10..70 degrees three times wider), the frames between a blend k / 14 of the way.
ScaleFace windFrame(int k, double centre, double tickOuter);
// The direction of wind angle `a` (signed, starboard positive) on frame k.
double windDirection(int k, double a);
// The dial angle of depth v from the zero mark, before the scale's limits.
double depthAngle(const QString& unit, double v);
// A plain compass rose: 5-degree ticks, 10-degree majors, numbers every 30.
ScaleFace compassRose(double centre, double tickOuter, bool letters);

}  // namespace ulvar::art::scales
