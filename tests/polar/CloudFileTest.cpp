/*
 * Saves a learned cloud, reads the file back with a separate decoder and compares every cell with
 * the cloud in memory. The path is readCloudFile, then inflate, then Decoder::decode, which
 * returns one slot per whole knot of wind. Broken input throws std::runtime_error, which
 * GoogleTest reports as a failure of the running test.
 */
#include "polar/PolarDataContainer.h"

#include "base/AppPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace ulvar;

namespace {

// What the file says about one layer.
struct DecodedLayer {
    std::vector<std::vector<std::uint32_t>> counts;  // [angle][step]
    double maxSpeed = 0;
};

// A zlib stream doesn't state its inflated length, so the buffer is simply large: 64 MiB. A full
// cloud has 31 x 360 x 301 = 3,359,160 cells of at most one byte each, which fits well. A longer
// result would make uncompress fail and throw here.
QByteArray inflate(const QByteArray& packed) {
    QByteArray out(64 << 20, Qt::Uninitialized);
    // Goes in as the room available and comes back as the number of bytes written, which the
    // resize below relies on.
    uLongf size = static_cast<uLongf>(out.size());
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                              reinterpret_cast<const Bytef*>(packed.constData()),
                              static_cast<uLong>(packed.size()));
    if (rc != Z_OK) throw std::runtime_error("not a zlib stream");
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// A reader of the learned-polar stream, written from its description alone.
class Decoder {
  public:
    explicit Decoder(QByteArray bytes) : b_(std::move(bytes)) {}

    // Reads strictly forward: magic, version, table of type names, then the root list. Nothing can
    // be skipped, so each field has to be consumed in file order.
    std::vector<std::optional<DecodedLayer>> decode() {
        expect(b_.left(4) == "ULVO", "magic");
        pos_ = 4;
        expect(u8() == 1, "version");
        const int n = u8();
        // The names must be loaded before the first type() call, since later parts of the stream
        // refer to them by index.
        for (int i = 0; i < n; ++i) types_.push_back(name());
        // The left side of && runs first, so the tag byte is read before the type index. Swapping
        // the two would read the wrong bytes.
        expect(u8() == 1 && type() == "outerVector", "root list");
        const std::uint32_t slotCount = u32();
        std::vector<std::optional<DecodedLayer>> layers;
        for (std::uint32_t i = 0; i < slotCount; ++i) {
            const int tag = u8();
            if (tag == 0) {
                // An empty slot still takes its place in the list, because the index is the wind
                // speed.
                layers.emplace_back();
                continue;
            }
            expect(tag == 2 && type() == "com.polar.PolarDataWindLayer", "layer object");
            DecodedLayer layer;
            const int members = u8();
            for (int m = 0; m < members; ++m) {
                const QString member = name();
                if (member == "container") {
                    expect(u8() == 1 && type() == "InnerVector", "container list");
                    const std::uint32_t angles = u32();
                    for (std::uint32_t a = 0; a < angles; ++a) {
                        expect(u8() == 4 && type() == "InnerInnerVector" && type() == "uint",
                               "counts");
                        const std::uint32_t n = u32();
                        std::vector<std::uint32_t> steps;
                        // A byte below 0x80 is a count by itself; a higher one stands for b - 0x80
                        // + 1 zeros, so 0x80 is one zero and 0xff is 128. An angle with 301 empty
                        // steps can thus be 0xff, 0xff, 0xac: 128 + 128 + 45.
                        while (steps.size() < n) {
                            const std::uint8_t b = u8();
                            if (b < 0x80)
                                steps.push_back(b);
                            else
                                steps.insert(steps.end(), b - 0x80 + 1u, 0);
                        }
                        // A run of zeros may overshoot n, which ends the loop just as an exact fit
                        // does.
                        expect(steps.size() == n, "run past the end");
                        layer.counts.push_back(std::move(steps));
                    }
                } else if (member == "maxSpeed") {
                    expect(u8() == 3, "number");
                    // Read in a statement of its own so that the high half surely comes first; two
                    // u32() calls in one expression could run in either order. For 30.0 the halves
                    // are 0x403e0000 and 0.
                    const std::uint64_t hi = u32();
                    layer.maxSpeed = std::bit_cast<double>(hi << 32 | u32());
                } else {
                    // Members carry no length, so an unknown one can't be stepped over.
                    throw std::runtime_error("unknown member");
                }
            }
            layers.push_back(std::move(layer));
        }
        expect(pos_ == b_.size(), "trailing bytes");
        return layers;
    }

  private:
    static void expect(bool ok, const char* what) {
        if (!ok) throw std::runtime_error(what);
    }
    // All reads of single bytes and numbers pass through this check, so a list length that is too
    // large ends in an exception and not in a read past the buffer.
    std::uint8_t u8() {
        expect(pos_ < b_.size(), "truncated");
        return static_cast<std::uint8_t>(b_[pos_++]);
    }
    // Most significant byte first.
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | u8();
        return v;
    }
    // The length is one byte and counts UTF-8 bytes, not characters.
    QString name() {
        const int len = u8();
        expect(pos_ + len <= b_.size(), "truncated name");
        const QString s = QString::fromUtf8(b_.mid(pos_, len));
        pos_ += len;
        return s;
    }
    QString type() {
        const int i = u8();
        expect(i < static_cast<int>(types_.size()), "type index");
        return types_[static_cast<std::size_t>(i)];
    }

    QByteArray b_;
    qsizetype pos_ = 0;
    std::vector<QString> types_;
};

std::vector<std::optional<DecodedLayer>> readCloudFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no file");
    return Decoder(inflate(f.readAll())).decode();
}

}  // namespace

TEST(CloudFile, WrittenIntoTheStorageFolderAndDecodedBack) {
    test::TempFolders folders;
    PolarDataContainer cloud;
    const QString path = QDir(folders.storage()).filePath("configs/cloud.flh");

    // An empty cloud: 31 empty slots.
    ASSERT_TRUE(cloud.saveCloudFile());
    auto layers = readCloudFile(path);
    ASSERT_EQ(layers.size(), 31u);
    for (const auto& l : layers) EXPECT_FALSE(l.has_value());

    // Chosen for the edges: a boat speed of 30.0 falls in step 300, the last one; wind 0 and angle
    // 0 use the first slots; and twelve equal samples go past the limit of 10 per cell.
    const struct {
        double wind, boat, angle;
        int times;
    } samples[] = {
        {4, 6.05, 38, 3}, {4, 5.2, 322, 1}, {12, 7.9, 110, 12}, {29, 30.0, 179, 1}, {0, 0.4, 0, 2}};
    for (const auto& s : samples)
        for (int i = 0; i < s.times; ++i) cloud.addPolarData(PolarData(0, s.wind, s.boat, s.angle));
    // The second save replaces the file written for the empty cloud.
    ASSERT_TRUE(cloud.saveCloudFile());
    layers = readCloudFile(path);
    ASSERT_EQ(layers.size(), 31u);
    for (unsigned w = 0; w < 31; ++w) {
        const PolarDataWindLayer* mine = cloud.getPolarDataWindLayerAtWind(w);
        // Fatal, because the lines below dereference both sides.
        ASSERT_EQ(layers[w].has_value(), mine != nullptr) << "wind " << w;
        if (!mine) continue;
        EXPECT_EQ(layers[w]->maxSpeed, mine->maxSpeed());
        ASSERT_EQ(layers[w]->counts.size(), 360u);
        for (int a = 0; a < 360; ++a) {
            ASSERT_EQ(layers[w]->counts[static_cast<std::size_t>(a)].size(), 301u);
            for (int k = 0; k < 301; ++k)
                ASSERT_EQ(
                    layers[w]->counts[static_cast<std::size_t>(a)][static_cast<std::size_t>(k)],
                    mine->count(a, k))
                    << w << "/" << a << "/" << k;
        }
    }
    EXPECT_EQ(layers[4]->counts[38][60], 3u);
    EXPECT_EQ(layers[12]->counts[110][79], 10u);
    EXPECT_EQ(layers[29]->counts[179][300], 1u);
    // The replaced file leaves nothing beside it.
    EXPECT_EQ(QDir(folders.storage() + "/configs").entryList(QDir::Files | QDir::Hidden),
              QStringList{"cloud.flh"});
}

TEST(CloudFile, FillUpByteArrayGivesOneZlibStream) {
    PolarDataContainer cloud;
    cloud.addPolarData(PolarData(0, 7, 5.5, 60));
    QByteArray bytes;
    cloud.fillUpByteArray(bytes);
    // zlib header: deflate, 32 KiB window, check bits valid.
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]) & 0x0f, 8);
    // The first two bytes, read as one big-endian number, must divide by 31: 0x78 0x9c is 30,876 =
    // 31 x 996.
    EXPECT_EQ(
        (static_cast<std::uint8_t>(bytes[0]) * 256 + static_cast<std::uint8_t>(bytes[1])) % 31, 0);
    const auto layers = Decoder(inflate(bytes)).decode();
    ASSERT_TRUE(layers[7].has_value());
    EXPECT_EQ(layers[7]->counts[60][55], 1u);
}

TEST(CloudFile, UnwritableStorageIsReportedNotHidden) {
    QTemporaryDir dir;
    // A plain file where the configs folder should be.
    QFile blocker(dir.filePath("configs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppPaths::setStorageFolder(dir.path());
    PolarDataContainer cloud;
    // Not fatal, so that the storage folder below is reset even when this fails. Otherwise later
    // tests would inherit a path that is deleted with dir.
    EXPECT_FALSE(cloud.saveCloudFile());
    AppPaths::setStorageFolder(QString());
}
