#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

namespace ulvar {

class AisDecodeHelper;
class Vessel;
class SarAircraft;

// Decoders of the AIS messages the system handles. parse() requires the exact
// payload length of the type, valid armour and the decoder's own type field, and
// keeps the values as transmitted ("not available" codes included). fill() hands
// them to a target, where "not available" becomes NaN. read() is parse() without
// the MMSI text: the store finds a known target by its number, so a report of a
// known target costs no text at all.

// Fields common to every message.
struct AisHeader {
    std::uint32_t messageType = 0;
    std::uint32_t repeat = 0;
    std::uint32_t mmsiNumber = 0;
    // The MMSI as decimal text; parse() sets it, read() leaves it to the caller.
    QString mmsi;

  protected:
    bool withMmsiText(bool ok) {
        if (ok) mmsi = QString::number(mmsiNumber);
        return ok;
    }
};

// Class A position report (types 1, 2, 3).
class AisMessage123 : public AisHeader {
  public:
    static constexpr qsizetype LENGTH = 28;
    bool parse(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0) {
        return withMmsiText(read(helper, payload, fillBits));
    }
    bool read(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0);
    void fill(Vessel& ship) const;

    double navStatus = 0;
    std::int32_t rateOfTurnIndicator = 0;
    bool rateOfTurnOverRange = false;
    double rateOfTurn = 0;  // degrees per minute, negative to port
    double speedOverGround = 0;
    double positionAccuracy = 0;
    double lon = 0;
    double lat = 0;
    double courseOverGround = 0;
    double trueHeading = 0;
    std::uint32_t speedRaw = 0;
    std::uint32_t courseRaw = 0;
    std::shared_ptr<Vessel> ship;
};

// Base station report (type 4).
class AisMessage4 : public AisHeader {
  public:
    static constexpr qsizetype LENGTH = 28;
    bool parse(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0) {
        return withMmsiText(read(helper, payload, fillBits));
    }
    bool read(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0);
    void fill(Vessel& ship) const;

    double positionAccuracy = 0;
    double lon = 0;
    double lat = 0;
    std::shared_ptr<Vessel> ship;
};

// Static and voyage data (type 5).
class AisMessage5 : public AisHeader {
  public:
    static constexpr qsizetype LENGTH = 71;
    bool parse(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0) {
        return withMmsiText(read(helper, payload, fillBits));
    }
    bool read(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0);
    void fill(Vessel& ship) const;

    double imoNumber = 0;
    QString callsign;
    QString name;
    double shipType = 0;
    double dimensionToBow = 0;
    double dimensionToStern = 0;
    double dimensionToPort = 0;
    double dimensionToStarboard = 0;
    double draught = 0;
    QString destination;
    std::shared_ptr<Vessel> ship;
};

// SAR aircraft position report (type 9).
class AisMessage9 : public AisHeader {
  public:
    static constexpr qsizetype LENGTH = 28;
    bool parse(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0) {
        return withMmsiText(read(helper, payload, fillBits));
    }
    bool read(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0);
    void fill(SarAircraft& aircraft) const;

    unsigned altitude = 0;
    double speedOverGround = 0;  // whole knots
    double positionAccuracy = 0;
    double lon = 0;
    double lat = 0;
    double courseOverGround = 0;
    double trueHeading = 0;
    unsigned radioStatus = 0;
    std::uint32_t courseRaw = 0;
    std::shared_ptr<SarAircraft> ship;
};

// Class B position report (type 18).
class AisMessage18 : public AisHeader {
  public:
    static constexpr qsizetype LENGTH = 28;
    bool parse(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0) {
        return withMmsiText(read(helper, payload, fillBits));
    }
    bool read(const AisDecodeHelper& helper, QStringView payload, int fillBits = 0);
    // Another station's report describes a target like a class A report does.
    void fill(Vessel& ship) const;

    double speedOverGround = 0;
    double positionAccuracy = 0;
    double lon = 0;
    double lat = 0;
    double courseOverGround = 0;
    double trueHeading = 0;
    std::uint32_t speedRaw = 0;
    std::uint32_t courseRaw = 0;
};

// "Not available" codes as NaN, and positions outside the globe as none.
namespace aisvalue {
double speedTenths(std::uint32_t raw);   // 1023 -> NaN
double courseTenths(std::uint32_t raw);  // 3600 and above -> NaN
double heading(std::uint32_t raw);       // 511 (and anything above 359) -> NaN
bool positionAvailable(double lat, double lon);
}  // namespace aisvalue

}  // namespace ulvar
