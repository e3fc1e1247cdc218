#pragma once

#include "core/BaseSailData.h"
#include "core/RecordKey.h"
#include "nmea/NmeaFields.h"

#include <QLatin1String>
#include <QString>

#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace ulvar {

// Where the boat is now by its own GPS (an accepted RMC): degrees, knots and the
// true course; NaN for what the sentence does not tell.
struct GpsFix {
    double lat;
    double lon;
    double sog;
    double cog;
};

// What a parser yields for a usable sentence: the record key and the parser's own
// record (the same object every time). The AIS parser yields the key "vdm" with no
// record and no record key, and the sentence itself for the AIS decoder.
struct NmeaPair {
    std::string_view key;
    std::shared_ptr<BaseSailData> data;
    // For the time-bearing records: the sentence carried a time of day (and, for
    // ZDA, a valid date). When false the record's time is not a new time and must
    // not be converted.
    bool hasTimeOfDay = false;
    // The aggregate slot of `key`; none for the AIS sentences.
    std::optional<RecordKey> recordKey;
    // VDM and VDO: the sentence without start character and checksum, valid
    // only while the framer's callback runs.
    std::string_view aisSentence;
    // RMC: the fix the sentence gives the AIS own ship.
    std::optional<GpsFix> gpsFix;
};

// The contract of every sentence parser: parse() reads one sentence into the
// parser's record, process() reports on that last parse.
class NmeaMessage {
  public:
    virtual ~NmeaMessage() = default;

    // `text`: the sentence without its start character and without "*" and checksum;
    // field 0 is the address (talker and id).
    virtual void parse(std::string_view text) = 0;
    // The pair for the last parse, or nullopt when that sentence was not usable.
    virtual std::optional<NmeaPair> process() const = 0;
    // Back to the initial record values, so a new source starts from scratch.
    virtual void resetRecord() = 0;
    // The parser's own record (null for the AIS parser).
    virtual std::shared_ptr<BaseSailData> record() const = 0;

  protected:
    // One split buffer for every parser: parsing runs on the one thread, one
    // sentence at a time, and no parser keeps the fields past its parse().
    static const NmeaFields& split(std::string_view text);
};

// An empty number field is no reading: it must never write 0 over a record's
// value, nor reach derived data as a number. A unit field takes its kind's
// missing marker (9999, which every unit kind a parser writes tests), a plain
// number field NaN.
inline double unitReading(const NmeaFields& f, int i) {
    return f.isEmpty(i) ? Unit::INVALID_VALUE : f.number(i);
}
inline double plainReading(const NmeaFields& f, int i) {
    return f.isEmpty(i) ? std::numeric_limits<double>::quiet_NaN() : f.number(i);
}

// Writes a sentence field into a text field of a record. The same text again (the
// usual case: a letter that does not change) costs no allocation.
inline void setText(OptionalText& dst, std::string_view src) {
    const QLatin1String latin(src.data(), static_cast<qsizetype>(src.size()));
    if (dst && *dst == latin) return;
    dst = QString::fromUtf8(src.data(), static_cast<qsizetype>(src.size()));
}

// The frame of the record parsers. A sentence is read into a working copy of the
// record; only a usable sentence is committed into the record itself, so a refused
// sentence (a 250 kn wind, a GLL without time) leaves the record as it was.
template <class R>
class NmeaRecordMessage : public NmeaMessage {
  public:
    explicit NmeaRecordMessage(std::string_view key)
        : key_(key),
          recordKey_(recordKeyOf(key)),
          record_(std::make_shared<R>()),
          work_(std::make_shared<R>()) {}

    void parse(std::string_view text) final {
        const NmeaFields& f = split(text);
        if (workStale_) {
            work_->assignValuesFrom(*record_);
            workStale_ = false;
        }
        hasTimeOfDay_ = false;
        yielded_ = read(f, *work_);
        if (yielded_) {
            record_->assignValuesFrom(*work_);
            commit(*record_);
        } else {
            workStale_ = true;
        }
    }

    std::optional<NmeaPair> process() const override {
        if (!yielded_) return std::nullopt;
        return NmeaPair{key_, record_, hasTimeOfDay_, recordKey_, {}, {}};
    }

    void resetRecord() override {
        record_->resetValues();
        work_->resetValues();
        workStale_ = false;
        yielded_ = false;
    }

    std::shared_ptr<BaseSailData> record() const override { return record_; }
    std::string_view key() const { return key_; }

  protected:
    // Reads the sentence into `r`; true when it is usable.
    virtual bool read(const NmeaFields& f, R& r) = 0;
    // Shared effects of an accepted sentence (the magnetic variation).
    virtual void commit(const R& /*r*/) {}
    void setHasTimeOfDay(bool v) { hasTimeOfDay_ = v; }

  private:
    std::string_view key_;
    std::optional<RecordKey> recordKey_;
    std::shared_ptr<R> record_;
    std::shared_ptr<R> work_;
    bool workStale_ = false;
    bool yielded_ = false;
    bool hasTimeOfDay_ = false;
};

}  // namespace ulvar
