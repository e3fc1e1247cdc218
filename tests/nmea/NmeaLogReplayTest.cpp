// A real sailing log replayed through the framer and the dispatcher in chunks of
// random sizes, as a TCP source delivers it: the sentences accepted, the records
// yielded and the final records must not depend on where the chunks were cut.

#include "NmeaMessageTestHelpers.h"
#include "nmea/NmeaPacketer.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

struct Replay {
    std::map<std::string, int> accepted;  // by sentence id
    std::map<std::string, int> yielded;   // by record key
    std::map<std::string, std::shared_ptr<BaseSailData>> finalRecords;
};

Replay replay(const std::string& log, std::size_t seed) {
    resetNmeaState();
    NmeaPacketer::reset();
    Replay r;
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<std::size_t> size(1, 1500);
    std::size_t pos = 0;
    while (pos < log.size()) {
        // Seed 0 reads the whole log at once.
        const std::size_t n = seed == 0 ? log.size() : std::min(size(rng), log.size() - pos);
        NmeaPacketer::readPacket(std::string_view(log).substr(pos, n), [&](std::string_view s) {
            ++r.accepted[std::string(NmeaInterpreter::sentenceId(s))];
            if (const auto pair = parsers().processWithMessageCode(s))
                ++r.yielded[std::string(pair->key)];
        });
        pos += n;
    }
    for (std::string_view id : parsers().ids())
        if (const auto rec = parsers().parserFor(id)->record())
            r.finalRecords[std::string(id)] = rec->clone();
    return r;
}

}  // namespace

TEST(NmeaLogReplay, SameResultForEveryChunking) {
    ULVAR_REQUIRE_TESTDATA(path, "nmea/irene-geneva-race-2014-06-29.nmea");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::string log(bytes.constData(), static_cast<std::size_t>(bytes.size()));

    LogCapture quiet;
    const Replay whole = replay(log, 0);
    int total = 0;
    for (const auto& [id, n] : whole.accepted) {
        std::printf("accepted %s: %d\n", id.c_str(), n);
        total += n;
    }
    for (const auto& [key, n] : whole.yielded) std::printf("yielded \"%s\": %d\n", key.c_str(), n);
    std::printf("accepted in all: %d\n", total);
    // Every line of this log has a good checksum.
    EXPECT_EQ(total, 99'550);
    EXPECT_TRUE(quiet.lines.isEmpty());
    EXPECT_GT(whole.yielded.at("mwv"), 0);
    EXPECT_GT(whole.yielded.at("rmc"), 0);

    for (std::size_t seed : {1u, 2u, 3u}) {
        const Replay chunked = replay(log, seed);
        EXPECT_EQ(chunked.accepted, whole.accepted) << "seed " << seed;
        EXPECT_EQ(chunked.yielded, whole.yielded) << "seed " << seed;
        // The records the log wrote (the others hold their creation time).
        for (const auto& [id, rec] : whole.finalRecords)
            if (whole.accepted.count(id)) {
                EXPECT_TRUE(sameValues(*rec, *chunked.finalRecords.at(id)))
                    << id << " seed " << seed;
            }
    }
    resetNmeaState();
    NmeaPacketer::reset();
}
