/*
 * Counts live samples in a grid of wind speed, wind angle and boat speed, and writes that grid to
 * a compressed file. A sample passes from the container, which picks the layer by wind speed, to
 * the layer, which picks the cell. Layers come into being with their first sample, so a wind speed
 * without one costs a null pointer in memory and a single byte in the stream. Saving builds the
 * whole tagged stream in memory through the put helpers, compresses it with zlib and then writes
 * it in one go.
 */
#include "polar/PolarDataContainer.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ulvar {

namespace {

// The type indices of the file's type table, in registration order.
enum TypeIndex : std::uint8_t { CONTAINER, LAYER, OUTER, INNER, INNER_INNER, UINT, TYPE_COUNT };

// The byte in front of each value that says how to read what follows. A changed number changes the
// file format.
enum Tag : char { NULL_TAG = 0, LIST_TAG = 1, OBJECT_TAG = 2, NUMBER_TAG = 3, COUNTS_TAG = 4 };

void putU8(QByteArray& out, std::uint8_t v) {
    out.append(static_cast<char>(v));
}

// High byte first whatever the machine's own order: 360 is written as 00 00 01 68.
void putU32(QByteArray& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 4);
}

// The bit pattern of the double, high half first, so the value is kept exactly.
void putF64(QByteArray& out, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    putU32(out, static_cast<std::uint32_t>(bits >> 32));
    putU32(out, static_cast<std::uint32_t>(bits));
}

// The length goes into one byte, so a name must not exceed 255 bytes in UTF-8.
void putName(QByteArray& out, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    putU8(out, static_cast<std::uint8_t>(utf8.size()));
    out.append(utf8);
}

// The first non-zero count at or after k, or n.
std::size_t nextCount(const std::uint8_t* counts, std::size_t k, std::size_t n) {
    // Skips eight zero counts at a time. It stops at the first word that is not all zero, or when
    // fewer than eight counts are left, and the byte loop finds the exact place. The memcpy allows
    // any alignment of k.
    for (std::uint64_t word = 0; k + 8 <= n; k += 8) {
        std::memcpy(&word, counts + k, 8);
        if (word != 0) break;
    }
    while (k < n && counts[k] == 0) ++k;
    return k;
}

// One angle's list of counts. A cloud is mostly empty, so runs of zeros are
// written as one byte each.
void putCounts(QByteArray& out, const PolarDataWindLayer::AngleCounts& counts) {
    // Counts and runs share one byte range: below 0x80 is a count, from 0x80 up a run of zeros. A
    // larger cell limit would make the two indistinguishable.
    static_assert(PolarDataWindLayer::MAX_POINTS_IN_CELL < 0x80);
    constexpr std::size_t n = PolarDataWindLayer::STEPS;
    constexpr std::size_t HEADER = 7;
    // One byte per count is room enough, since each byte written stands for at least one count.
    char buffer[HEADER + n] = {COUNTS_TAG,
                               static_cast<char>(INNER_INNER),
                               static_cast<char>(UINT),
                               static_cast<char>(n >> 24),
                               static_cast<char>(n >> 16),
                               static_cast<char>(n >> 8),
                               static_cast<char>(n)};
    std::size_t used = HEADER;
    std::size_t k = 0;
    while (k < n) {
        if (counts[k] != 0) {
            buffer[used++] = static_cast<char>(counts[k++]);
            continue;
        }
        const std::size_t next = nextCount(counts.data(), k, n);
        for (std::size_t run = next - k; run > 0;) {
            const std::size_t chunk = std::min<std::size_t>(run, 128);
            // The low seven bits hold the run length less one. A run of 300 zeros is cut into 128,
            // 128 and 44 and written as FF FF AB.
            buffer[used++] = static_cast<char>(0x80 + chunk - 1);
            run -= chunk;
        }
        k = next;
    }
    out.append(buffer, static_cast<qsizetype>(used));
}

void putLayer(QByteArray& out, const PolarDataWindLayer& layer) {
    putU8(out, OBJECT_TAG);
    putU8(out, LAYER);
    // The number of named fields that follow; it has to change with them.
    putU8(out, 2);
    putName(out, QStringLiteral("container"));
    putU8(out, LIST_TAG);
    putU8(out, INNER);
    putU32(out, PolarDataWindLayer::ANGLES);
    for (const auto& counts : layer.container()) {
        putCounts(out, counts);
    }
    putName(out, QStringLiteral("maxSpeed"));
    putU8(out, NUMBER_TAG);
    putF64(out, layer.maxSpeed());
}

}  // namespace

PolarDataWindLayer::PolarDataWindLayer() : container_(ANGLES, AngleCounts{}) {}

void PolarDataWindLayer::addPolarData(const PolarData& data) {
    if (!std::isfinite(data.boatSpeed) || !std::isfinite(data.windDir)) return;
    // Steps are tenths of a knot, cut down: 6.37 knots falls in step 63. A slightly negative angle
    // wraps to the top, so -0.5 lands in the last one.
    const double step = std::floor(data.boatSpeed * 10);
    double angle = std::floor(data.windDir);
    if (angle < 0) angle += ANGLES;
    if (step < 0 || step >= STEPS || angle < 0 || angle >= ANGLES) return;
    // Comes after the range check, so a dropped sample cannot raise the maximum.
    if (data.boatSpeed > maxSpeed_) maxSpeed_ = data.boatSpeed;
    std::uint8_t& c = container_[static_cast<std::size_t>(angle)][static_cast<std::size_t>(step)];
    // A full cell stays at its limit instead of wrapping round, which also keeps the count below
    // 0x80 for putCounts.
    if (c < MAX_POINTS_IN_CELL) ++c;
}

std::uint32_t PolarDataWindLayer::count(int angle, int step) const {
    if (angle < 0 || angle >= ANGLES || step < 0 || step >= STEPS) return 0;
    return container_[static_cast<std::size_t>(angle)][static_cast<std::size_t>(step)];
}

PolarDataContainer::PolarDataContainer() = default;

void PolarDataContainer::addPolarData(const PolarData& data) {
    if (!std::isfinite(data.windSpeed)) return;
    // Nearest whole knot: 7.5 goes to layer 8 and 7.4 to layer 7. MAX_WINDSPEED itself is
    // accepted, so layers_ needs one entry more than that number.
    const double slot = std::floor(data.windSpeed + 0.5);
    if (slot < 0 || slot > MAX_WINDSPEED) return;
    auto& layer = layers_[static_cast<std::size_t>(slot)];
    if (!layer) layer = std::make_unique<PolarDataWindLayer>();
    layer->addPolarData(data);
}

// Null stands both for a wind beyond the layers and for one without samples. The container keeps
// ownership of the layer.
const PolarDataWindLayer* PolarDataContainer::getPolarDataWindLayerAtWind(unsigned wind) const {
    if (wind >= static_cast<unsigned>(LAYERS)) return nullptr;
    return layers_[wind].get();
}

void PolarDataContainer::fillUpByteArray(QByteArray& byteArray) const {
    // The order must match TypeIndex, because the stream refers to a type by its position in this
    // table.
    const QString names[TYPE_COUNT] = {CONTAINER_TYPE, LAYER_TYPE,       OUTER_TYPE,
                                       INNER_TYPE,     INNER_INNER_TYPE, UINT_TYPE};
    qsizetype layerBytes = 0;
    for (const auto& l : layers_)
        if (l) layerBytes += PolarDataWindLayer::ANGLES * 16 + 64;
    // Only an estimate to save reallocations; the array still grows when the counts need more.
    byteArray.reserve(byteArray.size() + layerBytes + 256);

    byteArray.append("ULVO", 4);
    putU8(byteArray, FORMAT_VERSION);
    putU8(byteArray, TYPE_COUNT);
    for (const QString& n : names) putName(byteArray, n);
    putU8(byteArray, LIST_TAG);
    putU8(byteArray, OUTER);
    putU32(byteArray, LAYERS);
    for (const auto& l : layers_) {
        if (l)
            putLayer(byteArray, *l);
        else
            putU8(byteArray, NULL_TAG);
    }

    // The fastest level: a scattered cloud of a long passage compresses about
    // four times faster than at the default level for a file only a few per
    // cent larger, and the save runs on the display's one thread.
    uLongf packedSize = compressBound(static_cast<uLong>(byteArray.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                             reinterpret_cast<const Bytef*>(byteArray.constData()),
                             static_cast<uLong>(byteArray.size()), Z_BEST_SPEED);
    if (rc != Z_OK) {
        SystemLogger::Error(QStringLiteral("learned polar: compression failed (%1)").arg(rc));
        // An empty array is how saveCloudFile learns of the failure.
        byteArray.clear();
        return;
    }
    // compress2 has replaced the upper bound in packedSize with the real length, so the unused
    // tail is cut off.
    packed.resize(static_cast<qsizetype>(packedSize));
    byteArray = std::move(packed);
}

bool PolarDataContainer::saveCloudFile() const {
    QByteArray bytes;
    fillUpByteArray(bytes);
    if (bytes.isEmpty()) return false;
    const QString path = AppPaths::storageFile(CLOUD_FILE);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile puts the new content in place only at commit, so a failed write leaves the
    // previous file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        SystemLogger::Error(
            QStringLiteral("learned polar: cannot write %1: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}

}  // namespace ulvar
