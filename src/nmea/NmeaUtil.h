#pragma once

namespace ulvar {

// Speed conversions shared by the sentence parsers.
class NmeaUtil {
  public:
    static constexpr double METER_SEC_TO_KNOTS = 1.94384449;
    static constexpr double KMH_TO_KNOTS = 0.539956803;

    static double meterSecToKnots(double meterSec) { return meterSec * METER_SEC_TO_KNOTS; }
    static double kmhToKnots(double kmh) { return kmh * KMH_TO_KNOTS; }

    NmeaUtil() = delete;
};

}  // namespace ulvar
