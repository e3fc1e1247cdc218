/*
 * Ties each record type to the sentence that fills it, through the shared template base
 * NmeaRecordMessage. A class hands the base its record type and a lower-case key, and overrides
 * read, the protected hook that turns the fields f into the record r and returns false to refuse
 * the sentence. HDG and HVM also override commit, which gets the record as const and so can act on
 * it but not change it. None of the keys contains a text that
 * TimestampCalculator::isKeyHasTimestamp looks for, so these records do not count as carrying a
 * time of day.
 */
#pragma once

// Parsers of the wind, heading, depth, water, rudder and weather sentences. Each
// needs the fields it reads: a shorter sentence is refused rather than read as empty.
// A sentence whose value fields are all empty (status, unit and reference
// letters are no values) is refused too: its record must never turn fresh on
// values it did not bring.

#include "core/SentenceRecords.h"
#include "nmea/NmeaMessage.h"

#include <optional>

namespace ulvar {

// Wind speeds above this (knots) are taken as sensor faults and refused.
inline constexpr double MAX_WIND_SPEED_KNOTS = 200;

// The other classes repeat this pattern: the template argument picks the record, the constructor
// passes the key, and read gets the fields by position. The three must name the same sentence, and
// the compiler checks only that read takes the record type of the base.
class NmeaDbtMessage final : public NmeaRecordMessage<Dbt> {
  public:
    NmeaDbtMessage() : NmeaRecordMessage("dbt") {}

  protected:
    bool read(const NmeaFields& f, Dbt& r) override;
};

class NmeaDptMessage final : public NmeaRecordMessage<Dpt> {
  public:
    NmeaDptMessage() : NmeaRecordMessage("dpt") {}

  protected:
    bool read(const NmeaFields& f, Dpt& r) override;
};

class NmeaHccMessage final : public NmeaRecordMessage<Hcc> {
  public:
    NmeaHccMessage() : NmeaRecordMessage("hcc") {}

  protected:
    bool read(const NmeaFields& f, Hcc& r) override;
};

class NmeaHcdMessage final : public NmeaRecordMessage<Hcd> {
  public:
    NmeaHcdMessage() : NmeaRecordMessage("hcd") {}

  protected:
    bool read(const NmeaFields& f, Hcd& r) override;
};

class NmeaHdgMessage final : public NmeaRecordMessage<Hdg> {
  public:
    NmeaHdgMessage() : NmeaRecordMessage("hdg") {}

  protected:
    bool read(const NmeaFields& f, Hdg& r) override;
    // The RMC parser splits its work over the same two hooks: its read only notes the variation,
    // and its commit passes it to Direction. That value is shared: the RMB parser subtracts it, so
    // with a variation of 5 a bearing of 100 is stored as 95.
    void commit(const Hdg& r) override;

  private:
    // Optional because 0 is a real variation and could not also mean that none is known. It is a
    // member because commit is given nothing but the record.
    std::optional<double> variation_;
};

class NmeaHdmMessage final : public NmeaRecordMessage<Hdm> {
  public:
    NmeaHdmMessage() : NmeaRecordMessage("hdm") {}

  protected:
    bool read(const NmeaFields& f, Hdm& r) override;
};

// HDT is a true heading and HDM a magnetic one, so each has its own record and key and neither
// overwrites the other.
class NmeaHdtMessage final : public NmeaRecordMessage<Hdt> {
  public:
    NmeaHdtMessage() : NmeaRecordMessage("hdt") {}

  protected:
    bool read(const NmeaFields& f, Hdt& r) override;
};

class NmeaHscMessage final : public NmeaRecordMessage<Hsc> {
  public:
    NmeaHscMessage() : NmeaRecordMessage("hsc") {}

  protected:
    bool read(const NmeaFields& f, Hsc& r) override;
};

class NmeaHtcMessage final : public NmeaRecordMessage<Htc> {
  public:
    NmeaHtcMessage() : NmeaRecordMessage("htc") {}

  protected:
    bool read(const NmeaFields& f, Htc& r) override;
};

class NmeaHvmMessage final : public NmeaRecordMessage<Hvm> {
  public:
    NmeaHvmMessage() : NmeaRecordMessage("hvm") {}

  protected:
    bool read(const NmeaFields& f, Hvm& r) override;
    // Unlike HDG, this class has no member of its own to carry a value over from read, so what
    // commit needs from the sentence has to be in r.
    void commit(const Hvm& r) override;
};

class NmeaMdaMessage final : public NmeaRecordMessage<Mda> {
  public:
    NmeaMdaMessage() : NmeaRecordMessage("mda") {}

  protected:
    bool read(const NmeaFields& f, Mda& r) override;
};

class NmeaMhuMessage final : public NmeaRecordMessage<Mhu> {
  public:
    NmeaMhuMessage() : NmeaRecordMessage("mhu") {}

  protected:
    bool read(const NmeaFields& f, Mhu& r) override;
};

class NmeaMmbMessage final : public NmeaRecordMessage<Mmb> {
  public:
    NmeaMmbMessage() : NmeaRecordMessage("mmb") {}

  protected:
    bool read(const NmeaFields& f, Mmb& r) override;
};

class NmeaMtaMessage final : public NmeaRecordMessage<Mta> {
  public:
    NmeaMtaMessage() : NmeaRecordMessage("mta") {}

  protected:
    bool read(const NmeaFields& f, Mta& r) override;
};

class NmeaMtwMessage final : public NmeaRecordMessage<Mtw> {
  public:
    NmeaMtwMessage() : NmeaRecordMessage("mtw") {}

  protected:
    bool read(const NmeaFields& f, Mtw& r) override;
};

class NmeaMwdMessage final : public NmeaRecordMessage<Mwd> {
  public:
    NmeaMwdMessage() : NmeaRecordMessage("mwd") {}

  protected:
    bool read(const NmeaFields& f, Mwd& r) override;
};

class NmeaMwvMessage final : public NmeaRecordMessage<Mwv> {
  public:
    NmeaMwvMessage() : NmeaRecordMessage("mwv") {}

  protected:
    bool read(const NmeaFields& f, Mwv& r) override;
};

// The key is "rotnmea", like the record type, and not the three letters of the sentence as in the
// other classes: a search for "rot" as a whole key does not find it.
class NmeaRotMessage final : public NmeaRecordMessage<Rotnmea> {
  public:
    NmeaRotMessage() : NmeaRecordMessage("rotnmea") {}

  protected:
    bool read(const NmeaFields& f, Rotnmea& r) override;
};

class NmeaRsaMessage final : public NmeaRecordMessage<Rsa> {
  public:
    NmeaRsaMessage() : NmeaRecordMessage("rsa") {}

  protected:
    bool read(const NmeaFields& f, Rsa& r) override;
};

class NmeaVdrMessage final : public NmeaRecordMessage<Vdr> {
  public:
    NmeaVdrMessage() : NmeaRecordMessage("vdr") {}

  protected:
    bool read(const NmeaFields& f, Vdr& r) override;
};

class NmeaVhwMessage final : public NmeaRecordMessage<Vhw> {
  public:
    NmeaVhwMessage() : NmeaRecordMessage("vhw") {}

  protected:
    bool read(const NmeaFields& f, Vhw& r) override;
};

class NmeaVlwMessage final : public NmeaRecordMessage<Vlw> {
  public:
    NmeaVlwMessage() : NmeaRecordMessage("vlw") {}

  protected:
    bool read(const NmeaFields& f, Vlw& r) override;
};

class NmeaVpwMessage final : public NmeaRecordMessage<Vpw> {
  public:
    NmeaVpwMessage() : NmeaRecordMessage("vpw") {}

  protected:
    bool read(const NmeaFields& f, Vpw& r) override;
};

class NmeaVwrMessage final : public NmeaRecordMessage<Vwr> {
  public:
    NmeaVwrMessage() : NmeaRecordMessage("vwr") {}

  protected:
    bool read(const NmeaFields& f, Vwr& r) override;
};

// VWT has the true wind where VWR has the relative one; separate records keep the two apart.
class NmeaVwtMessage final : public NmeaRecordMessage<Vwt> {
  public:
    NmeaVwtMessage() : NmeaRecordMessage("vwt") {}

  protected:
    bool read(const NmeaFields& f, Vwt& r) override;
};

}  // namespace ulvar
