#pragma once

// Parsers of the position, navigation and time sentences. Each needs the fields it
// reads: a shorter sentence is refused rather than read as empty.
// A sentence whose value fields are all empty (status, unit and reference
// letters are no values) is refused too: its record must never turn fresh on
// values it did not bring.

#include "core/SentenceRecords.h"
#include "nmea/NmeaMessage.h"

#include <cmath>
#include <optional>

namespace ulvar {

class NmeaApbMessage final : public NmeaRecordMessage<Apb> {
  public:
    NmeaApbMessage() : NmeaRecordMessage("apb") {}

  protected:
    bool read(const NmeaFields& f, Apb& r) override;
};

class NmeaBwcMessage final : public NmeaRecordMessage<Bwc> {
  public:
    NmeaBwcMessage() : NmeaRecordMessage("bwc") {}

  protected:
    bool read(const NmeaFields& f, Bwc& r) override;
};

class NmeaGgaMessage final : public NmeaRecordMessage<Gga> {
  public:
    NmeaGgaMessage() : NmeaRecordMessage("gga") {}

  protected:
    bool read(const NmeaFields& f, Gga& r) override;
};

class NmeaGllMessage final : public NmeaRecordMessage<Gll> {
  public:
    NmeaGllMessage() : NmeaRecordMessage("gll") {}

  protected:
    bool read(const NmeaFields& f, Gll& r) override;
};

class NmeaRmbMessage final : public NmeaRecordMessage<Rmb> {
  public:
    NmeaRmbMessage() : NmeaRecordMessage("rmb") {}

  protected:
    bool read(const NmeaFields& f, Rmb& r) override;
};

class NmeaRmcMessage final : public NmeaRecordMessage<Rmc> {
  public:
    NmeaRmcMessage() : NmeaRecordMessage("rmc") {}

    // The pair carries the fix for the AIS own ship.
    std::optional<NmeaPair> process() const override;

  protected:
    bool read(const NmeaFields& f, Rmc& r) override;
    void commit(const Rmc& r) override;

  private:
    std::optional<double> variation_;
    // The fix of the last accepted sentence.
    GpsFix fix_{NAN, NAN, NAN, NAN};
};

class NmeaVtgMessage final : public NmeaRecordMessage<Vtg> {
  public:
    NmeaVtgMessage() : NmeaRecordMessage("vtg") {}

  protected:
    bool read(const NmeaFields& f, Vtg& r) override;
};

class NmeaXteMessage final : public NmeaRecordMessage<Xte> {
  public:
    NmeaXteMessage() : NmeaRecordMessage("xte") {}

  protected:
    bool read(const NmeaFields& f, Xte& r) override;
};

class NmeaWdcMessage final : public NmeaRecordMessage<Wdc> {
  public:
    NmeaWdcMessage() : NmeaRecordMessage("wdc") {}

  protected:
    bool read(const NmeaFields& f, Wdc& r) override;
};

class NmeaZdaMessage final : public NmeaRecordMessage<Zda> {
  public:
    NmeaZdaMessage() : NmeaRecordMessage("zda") {}

  protected:
    bool read(const NmeaFields& f, Zda& r) override;
};

class NmeaZlzMessage final : public NmeaRecordMessage<Zlz> {
  public:
    NmeaZlzMessage() : NmeaRecordMessage("zlz") {}

  protected:
    bool read(const NmeaFields& f, Zlz& r) override;
};

class NmeaZzuMessage final : public NmeaRecordMessage<Zzu> {
  public:
    NmeaZzuMessage() : NmeaRecordMessage("zzu") {}

  protected:
    bool read(const NmeaFields& f, Zzu& r) override;
};

}  // namespace ulvar
