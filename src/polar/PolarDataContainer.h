#pragma once

#include "base/EventDispatcher.h"
#include "polar/PolarData.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ulvar {

// The learned cloud of one whole true wind speed: how many accepted samples
// fell at each true wind angle (0 to 359) and tenth of a knot of boat speed
// (step k holds k/10 up to (k + 1)/10 knots, 0.0 to 30.0 knots).
class PolarDataWindLayer {
  public:
    static constexpr int ANGLES = 360;
    static constexpr int MAX_BOAT_SPEED = 30;
    static constexpr int STEPS = MAX_BOAT_SPEED * 10 + 1;
    static constexpr int MAX_POINTS_IN_CELL = 10;

    // Counts never exceed MAX_POINTS_IN_CELL, so a byte holds each.
    using AngleCounts = std::array<std::uint8_t, STEPS>;

    PolarDataWindLayer();

    // Counts one accepted sample; a speed step outside 0 to 300 or an angle
    // outside 0 to 359 (after adding 360 to a negative one) changes nothing.
    void addPolarData(const PolarData& data);

    const std::vector<AngleCounts>& container() const { return container_; }
    std::uint32_t count(int angle, int step) const;
    // The highest boat speed ever counted, knots; 0 at first.
    double maxSpeed() const { return maxSpeed_; }

  private:
    std::vector<AngleCounts> container_;
    double maxSpeed_ = 0;
};

// The learned polar of this run, one layer per whole true wind speed 0 to 30,
// each made at the first accepted sample of its wind.
//
// The learned-polar file is the zlib-compressed form of this stream (numbers
// big-endian):
//   stream := "ULVO" u8 version(1) types value
//   types  := u8 n, n x (u8 length, UTF-8 name)   the registered type names
//   value  := 0x00                                           empty slot
//           | 0x01 u8 type, u32 n, n x value                 list
//           | 0x02 u8 type, u8 n, n x (u8 length, name, value)  object
//           | 0x03 f64                                       number
//           | 0x04 u8 type, u8 element type, u32 n, runs       list of n counts
//   runs   := bytes until n counts are given: 0x00-0x7F one count of that
//             value, 0x80 + k a run of k + 1 zero counts (k 0 to 127)
// The root is the list "outerVector" of 31 slots; a layer is the object
// "com.polar.PolarDataWindLayer" with "container" (the list "InnerVector" of
// 360 lists of counts "InnerInnerVector" of "uint") and "maxSpeed".
class PolarDataContainer : public EventDispatcher {
  public:
    static constexpr int MAX_WINDSPEED = 30;
    static constexpr int LAYERS = MAX_WINDSPEED + 1;
    static inline const QString CLOUD_FILE = QStringLiteral("configs/cloud.flh");

    // The type names of the file, in the order they are registered.
    static inline const QString CONTAINER_TYPE = QStringLiteral("com.polar.PolarDataContainer");
    static inline const QString LAYER_TYPE = QStringLiteral("com.polar.PolarDataWindLayer");
    static inline const QString OUTER_TYPE = QStringLiteral("outerVector");
    static inline const QString INNER_TYPE = QStringLiteral("InnerVector");
    static inline const QString INNER_INNER_TYPE = QStringLiteral("InnerInnerVector");
    static inline const QString UINT_TYPE = QStringLiteral("uint");
    static constexpr std::uint8_t FORMAT_VERSION = 1;

    PolarDataContainer();

    // Counts an accepted sample in the layer of its wind speed (to the nearest knot).
    void addPolarData(const PolarData& data);
    // Null while no sample of that wind has been counted.
    const PolarDataWindLayer* getPolarDataWindLayerAtWind(unsigned wind) const;

    // Appends the serialised layers to the buffer and replaces the whole
    // buffer by its zlib compression.
    void fillUpByteArray(QByteArray& byteArray) const;
    // Writes the learned-polar file into the app storage folder, replacing the
    // old one only once the new one is complete. False (and a log line) on failure.
    bool saveCloudFile() const;

  private:
    std::array<std::unique_ptr<PolarDataWindLayer>, LAYERS> layers_;
};

}  // namespace ulvar
