#include "nmea/NmeaInterpreter.h"

#include "NmeaMessageTestHelpers.h"
#include "core/SentenceRecords.h"
#include "nmea/NmeaPacketer.h"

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
    void TearDown() override { resetNmeaState(); }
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
    std::set<NmeaMessage*> seen;
    for (const Row& r : rows) {
        NmeaMessage* p = parsers().parserFor(r.id);
        ASSERT_NE(p, nullptr) << r.id;
        seen.insert(p);
        if (std::string(r.key) == "vdm") {
            EXPECT_EQ(p->record(), nullptr);
            continue;
        }
        // The record class named by the key is the parser's record.
        EXPECT_EQ(p->record()->key(), QString(r.key)) << r.id;
    }
    EXPECT_EQ(seen.size(), 39u) << "VDM and VDO have objects of their own";
    for (const char* id : {"GSA", "GSV", "RMA", "rmc", "RM", "RMCX", ""})
        EXPECT_EQ(parsers().parserFor(id), nullptr) << id;
}

// The source connection asks for the data chime on what the interpreter
// recognises: every known id, usable or not.
TEST_F(NmeaInterpreterTest, RecognisesEveryKnownIdOnly) {
    auto recognised = [](const std::string& message) {
        return parsers().interpret(message) != nullptr;
    };
    // Unknown id with a good checksum: the framer accepts it, the dispatcher drops it.
    std::vector<std::string> framed;
    NmeaPacketer::readPacket(sentence("GPRDG,300,,,,") + "\r\n",
                             [&](std::string_view s) { framed.emplace_back(s); });
    ASSERT_EQ(framed.size(), 1u);
    EXPECT_FALSE(recognised(framed[0]));
    // A GLL without time is known, though it yields nothing.
    EXPECT_TRUE(recognised(withChecksum("IIGLL,4614.087,N,00610.579,E,,A,A")));
    EXPECT_FALSE(dispatch("IIGLL,4614.087,N,00610.579,E,,A,A"));
    EXPECT_TRUE(recognised(withChecksum("IIMTW,+14.5,C")));
    // No comma: no id at all.
    EXPECT_FALSE(recognised("IIMTW*00"));
    // Ids are compared exactly, in upper case.
    EXPECT_FALSE(recognised(withChecksum("iimtw,+14.5,C")));
    EXPECT_FALSE(recognised(withChecksum("IIMTWX,+14.5,C")));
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

TEST_F(NmeaInterpreterTest, AisSentencesYieldVdmWithTheSentenceForTheDecoder) {
    // The sentence is a view into the framed text: it lives as long as that text.
    const std::string ownText = withChecksum("AIVDO,1,1,,,B39i>1000nTu;gQAlBj:wwS5kP06,0");
    const auto own = parsers().processWithMessageCode(ownText);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->key, "vdm");
    EXPECT_EQ(own->data, nullptr);
    EXPECT_FALSE(own->recordKey);
    EXPECT_EQ(own->aisSentence, "AIVDO,1,1,,,B39i>1000nTu;gQAlBj:wwS5kP06,0");
    const std::string otherText = withChecksum("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0");
    const auto other = parsers().processWithMessageCode(otherText);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->key, "vdm");
    EXPECT_EQ(other->aisSentence, "AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0");
    // Record pairs carry their aggregate slot and no AIS sentence.
    const auto mtw = dispatch("IIMTW,+14.5,C");
    ASSERT_TRUE(mtw);
    EXPECT_EQ(mtw->recordKey, RecordKey::mtw);
    EXPECT_TRUE(mtw->aisSentence.empty());
    EXPECT_FALSE(mtw->gpsFix);
}

TEST_F(NmeaInterpreterTest, ChecksumIsCutBeforeParsing) {
    ASSERT_TRUE(dispatch("IIMTW,+14.5,C"));
    const auto mtw = recordOf<Mtw>("MTW");
    EXPECT_DOUBLE_EQ(mtw->temperature->getPureData(), 14.5);
    // The last field is read without the "*hh" that follows it.
    ASSERT_TRUE(parsers().processWithMessageCode("IIMTW,+15.5*00"));
    EXPECT_DOUBLE_EQ(mtw->temperature->getPureData(), 15.5);
}

TEST_F(NmeaInterpreterTest, ResetRecordsGivesInitialValuesInTheSameObjects) {
    ASSERT_TRUE(dispatch("IIVWR,030,L,12.0,N,,,,"));
    ASSERT_TRUE(dispatch("GPBWC,225444,4917.24,N,12309.57,W,051.9,T,031.6,M,001.3,N,004"));
    const auto vwr = recordOf<Vwr>("VWR");
    const auto bwc = recordOf<Bwc>("BWC");
    const auto speed = vwr->windSpeed;
    parsers().resetRecords();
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
