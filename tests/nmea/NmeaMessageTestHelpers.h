#pragma once

#include "base/SystemLogger.h"
#include "core/UnitKinds.h"
#include "nmea/NmeaInterpreter.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <string>

namespace ulvar::test {

// The body with its checksum: "GPGLL,...*hh".
inline std::string withChecksum(const std::string& body) {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char hex[4];
    std::snprintf(hex, sizeof hex, "*%02X", sum);
    return body + hex;
}

// A whole line as a source sends it: "$" + body + checksum.
inline std::string sentence(const std::string& body, char start = '$') {
    return std::string(1, start) + withChecksum(body);
}

// An IEC 61162-450 tag block around `content`, with its checksum.
inline std::string tagBlock(const std::string& content) {
    return "\\" + withChecksum(content) + "\\";
}

// Collects the system log for the lifetime of the object.
class LogCapture {
  public:
    LogCapture() {
        SystemLogger::setSink([this](const QString& line) { lines.push_back(line); });
    }
    ~LogCapture() { SystemLogger::setSink({}); }
    int count(const QString& text) const {
        int n = 0;
        for (const QString& l : lines)
            if (l.contains(text)) ++n;
        return n;
    }
    QStringList lines;
};

// The parsers the nmea tests share, as the app keeps one set for the run.
inline NmeaInterpreter& parsers() {
    static NmeaInterpreter interpreter;
    return interpreter;
}

// Runs one body through the dispatcher (the framer's output form).
inline std::optional<NmeaPair> dispatch(const std::string& body) {
    return parsers().processWithMessageCode(withChecksum(body));
}

// The typed record of a parser.
template <class R>
std::shared_ptr<R> recordOf(std::string_view id) {
    return std::dynamic_pointer_cast<R>(parsers().parserFor(id)->record());
}

// Every parser record, the shared variation and the framer buffer back to the start.
inline void resetNmeaState() {
    parsers().resetRecords();
    Direction::resetVariationForTests();
}

}  // namespace ulvar::test

namespace ulvar::test {

// True when two records of one class hold the same values (unit fields by raw
// value, which reads NaN as 0).
inline bool sameValues(const BaseSailData& a, const BaseSailData& b) {
    for (const FieldDescriptor& f : a.fields()) {
        const FieldValue va = f.get(a);
        const FieldValue vb = f.get(b);
        if (f.type == FieldType::Unit) {
            const auto ua = unitOf(va), ub = unitOf(vb);
            if (!ua || !ub) return false;
            if (ua->getPureData() != ub->getPureData()) return false;
            continue;
        }
        if (va != vb) return false;
    }
    return true;
}

}  // namespace ulvar::test
