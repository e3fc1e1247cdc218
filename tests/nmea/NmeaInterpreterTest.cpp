#include "nmea/NmeaInterpreter.h"

#include "NmeaMessageTestHelpers.h"
#include "core/SentenceRecords.h"
#include "nmea/NmeaPacketer.h"
#include "nmea/VdmParser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

class NmeaInterpreterTest : public ::testing::Test {
  protected:
    void SetUp() override { resetNmeaState(); }
    void TearDown() override {
        resetNmeaState();
        NmeaVdmMessage::setDecoder({});
    }
};

}  // namespace

TEST_F(NmeaInterpreterTest, TableOfThirtyNineIds) {
    struct Row {
        const char* id;
        const char* key;
    };
    const std::vector<Row> rows{
        {"APB", "apb"}, {"BWC", "bwc"}, {"DBT", "dbt"}, {"DPT", "dpt"},     {"GGA", "gga"},
        {"GLL", "gll"}, {"HCC", "hcc"}, {"HCD", "hcd"}, {"HDG", "hdg"},     {"HDM", "hdm"},
        {"HDT", "hdt"}, {"HSC", "hsc"}, {"HTC", "htc"}, {"HVM", "hvm"},     {"MDA", "mda"},
        {"MHU", "mhu"}, {"MMB", "mmb"}, {"MTA", "mta"}, {"MTW", "mtw"},     {"MWD", "mwd"},
        {"MWV", "mwv"}, {"RMB", "rmb"}, {"RMC", "rmc"}, {"ROT", "rotnmea"}, {"RSA", "rsa"},
        {"VDM", "vdm"}, {"VDO", "vdm"}, {"VDR", "vdr"}, {"VHW", "vhw"},     {"VLW", "vlw"},
        {"VPW", "vpw"}, {"VTG", "vtg"}, {"VWR", "vwr"}, {"VWT", "vwt"},     {"WDC", "wdc"},
        {"XTE", "xte"}, {"ZDA", "zda"}, {"ZLZ", "zlz"}, {"ZZU", "zzu"},
    };
    ASSERT_EQ(rows.size(), 39u);
    std::set<NmeaMessage*> parsers;
    for (const Row& r : rows) {
        NmeaMessage* p = NmeaInterpreter::instance().parserFor(r.id);
        ASSERT_NE(p, nullptr) << r.id;
        parsers.insert(p);
        if (std::string(r.key) == "vdm") {
            EXPECT_EQ(p->record(), nullptr);
            continue;
        }
        // The record class named by the key is the parser's record.
        EXPECT_EQ(p->record()->key(), QString(r.key)) << r.id;
    }
    EXPECT_EQ(parsers.size(), 39u) << "VDM and VDO have objects of their own";
    for (const char* id : {"GSA", "GSV", "RMA", "rmc", "RM", "RMCX", ""})
        EXPECT_EQ(NmeaInterpreter::instance().parserFor(id), nullptr) << id;
}

TEST_F(NmeaInterpreterTest, ChimeForEveryKnownIdOnly) {
    CountingChime chime;
    // Unknown id with a good checksum: the framer accepts it, the dispatcher drops it.
    std::vector<std::string> framed;
    NmeaPacketer::readPacket(sentence("GPRDG,300,,,,") + "\r\n",
                             [&](std::string_view s) { framed.emplace_back(s); });
    ASSERT_EQ(framed.size(), 1u);
    EXPECT_FALSE(NmeaInterpreter::processWithMessageCode(framed[0]));
    EXPECT_EQ(chime.requests, 0);
    // A GLL without time is known: one chime, nothing yielded.
    EXPECT_FALSE(dispatch("IIGLL,4614.087,N,00610.579,E,,A,A"));
    EXPECT_EQ(chime.requests, 1);
    EXPECT_TRUE(dispatch("IIMTW,+14.5,C"));
    EXPECT_EQ(chime.requests, 2);
    // No comma: no id at all.
    EXPECT_FALSE(NmeaInterpreter::processWithMessageCode("IIMTW*00"));
    // Ids are compared exactly, in upper case.
    EXPECT_FALSE(dispatch("iimtw,+14.5,C"));
    EXPECT_FALSE(dispatch("IIMTWX,+14.5,C"));
    EXPECT_EQ(chime.requests, 2);
}

TEST_F(NmeaInterpreterTest, SentenceIdIsTheTextAfterTheTalker) {
    EXPECT_EQ(NmeaInterpreter::sentenceId("GPRMC,1"), "RMC");
    EXPECT_EQ(NmeaInterpreter::sentenceId("AIVDM,1"), "VDM");
    EXPECT_EQ(NmeaInterpreter::sentenceId("PGRME,1"), "RME");
    EXPECT_EQ(NmeaInterpreter::sentenceId("GPGSVH,3"), "GSVH");
    EXPECT_EQ(NmeaInterpreter::sentenceId("GPRMC"), "");
    EXPECT_EQ(NmeaInterpreter::sentenceId("G,"), "");
    EXPECT_EQ(NmeaInterpreter::sentenceId(""), "");
}

TEST_F(NmeaInterpreterTest, AisSentencesGoToTheDecoderAndYieldVdm) {
    std::vector<std::string> seen;
    NmeaVdmMessage::setDecoder([&](std::string_view text, const NmeaFields& fields) {
        seen.emplace_back(std::string(text) + "|" + std::string(fields[0]) + "|" +
                          std::to_string(fields.count()));
    });
    const auto own = dispatch("AIVDO,1,1,,,B39i>1000nTu;gQAlBj:wwS5kP06,0");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->key, "vdm");
    EXPECT_EQ(own->data, nullptr);
    const auto other = dispatch("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->key, "vdm");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "AIVDO,1,1,,,B39i>1000nTu;gQAlBj:wwS5kP06,0|AIVDO|7");
    EXPECT_EQ(seen[1], "AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0|AIVDM|7");
    // Without a decoder the sentence still answers "vdm".
    NmeaVdmMessage::setDecoder({});
    EXPECT_EQ(dispatch("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0")->key, "vdm");
}

TEST_F(NmeaInterpreterTest, ChecksumIsCutBeforeParsing) {
    ASSERT_TRUE(dispatch("IIMTW,+14.5,C"));
    const auto mtw = recordOf<Mtw>("MTW");
    EXPECT_DOUBLE_EQ(mtw->temperature->getPureData(), 14.5);
    // The last field is read without the "*hh" that follows it.
    ASSERT_TRUE(NmeaInterpreter::processWithMessageCode("IIMTW,+15.5*00"));
    EXPECT_DOUBLE_EQ(mtw->temperature->getPureData(), 15.5);
}

TEST_F(NmeaInterpreterTest, ResetRecordsGivesInitialValuesInTheSameObjects) {
    ASSERT_TRUE(dispatch("IIVWR,030,L,12.0,N,,,,"));
    ASSERT_TRUE(dispatch("GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004"));
    const auto vwr = recordOf<Vwr>("VWR");
    const auto bwc = recordOf<Bwc>("BWC");
    const auto speed = vwr->windSpeed;
    NmeaInterpreter::resetRecords();
    EXPECT_EQ(recordOf<Vwr>("VWR"), vwr);
    EXPECT_EQ(vwr->windSpeed, speed);
    EXPECT_EQ(speed->getPureData(), 0);
    EXPECT_EQ(vwr->windDirectionSide, QString(""));
    EXPECT_EQ(bwc->waypointId, QString(""));
    EXPECT_EQ(bwc->lastTimestamp(), -1);
    // A refused sentence after the reset changes nothing either.
    EXPECT_FALSE(dispatch("IIVWR,,L,12.0,N,,,,"));
    EXPECT_EQ(speed->getPureData(), 0);
    EXPECT_TRUE(dispatch("IIVWR,031,R,,N,,,,"));
    EXPECT_EQ(speed->getPureData(), 0);
    EXPECT_EQ(vwr->windDirection->getPureData(), 31);
}
