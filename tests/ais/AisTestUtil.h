/*
 * Turns report values into the text of an AIS sentence. A PositionReport is written field by field
 * into a PayloadWriter, which only ever appends bits, so the order of the put calls is the message
 * layout. Its armoured method then makes one character of every six bits, and sentence puts the
 * comma-separated fields around the result. Apart from that path, orderOf gives tests the ship
 * order of a store.
 */
#pragma once

#include "ais/AisContainer.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <vector>

namespace ulvar::test {

// Builds AIS payloads field by field, for messages the open data set lacks.
class PayloadWriter {
  public:
    PayloadWriter& put(std::int64_t value, int len) {
        // Highest bit first. A negative value comes out as two's complement, so -1 in 28 bits is
        // 28 ones; bits above len are dropped.
        for (int i = len - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
        return *this;
    }
    PayloadWriter& putText(const QString& text, int chars) {
        for (int i = 0; i < chars; ++i) {
            int v = 0;
            if (i < text.size()) {
                const int c = text[i].toLatin1();
                // 'A' (65) becomes 1, while digits and the space keep their code. Places past the
                // end of the text stay 0.
                v = c >= 64 ? c - 64 : c;
            }
            put(v, 6);
        }
        return *this;
    }
    PayloadWriter& pad(int totalBits) {
        while (static_cast<int>(bits_.size()) < totalBits) bits_.push_back(0);
        return *this;
    }
    QString armoured() const {
        QString out;
        for (std::size_t i = 0; i < bits_.size(); i += 6) {
            int v = 0;
            // A last group short of six bits is filled with zeros on the right.
            for (std::size_t k = 0; k < 6; ++k)
                v = (v << 1) | (i + k < bits_.size() ? bits_[i + k] : 0);
            out.append(QChar(v < 40 ? v + 48 : v + 56));
        }
        return out;
    }

  private:
    std::vector<int> bits_;
};

struct PositionReport {
    int type = 1;
    std::int64_t mmsi = 244000001;
    int status = 0;
    int rot = 0;
    double sog = 0;
    double lon = 0;
    double lat = 0;
    double cog = 0;
    int heading = 0;
};

inline std::int64_t scaled(double v, double factor) {
    return static_cast<std::int64_t>(std::llround(v * factor));
}

// A class A (types 1-3) or class B (type 18) position report payload.
inline QString positionPayload(const PositionReport& r) {
    PayloadWriter w;
    w.put(r.type, 6).put(0, 2).put(r.mmsi, 30);
    // Eight filler bits replace the 12 of status and rot, so the speed starts at bit 46 instead of
    // 50.
    if (r.type == 18) {
        w.put(0, 8).put(scaled(r.sog, 10), 10).put(1, 1);
        w.put(scaled(r.lon, 600000), 28).put(scaled(r.lat, 600000), 27);
        w.put(scaled(r.cog, 10), 12).put(r.heading, 9);
    } else {
        w.put(r.status, 4).put(r.rot, 8).put(scaled(r.sog, 10), 10).put(1, 1);
        w.put(scaled(r.lon, 600000), 28).put(scaled(r.lat, 600000), 27);
        w.put(scaled(r.cog, 10), 12).put(r.heading, 9);
    }
    return w.pad(168).armoured();
}

// One single-sentence VDM/VDO as the framer passes it on.
inline QString sentence(const QString& payload, const QString& address = QStringLiteral("AIVDM"),
                        const QString& frag = QStringLiteral("1,1,"),
                        const QString& channel = QStringLiteral("A"), int fill = 0) {
    // The defaults give "AIVDM,1,1,,A,payload,0": frag ends in its own comma, which leaves the
    // field before the channel empty.
    return address + QLatin1Char(',') + frag + QLatin1Char(',') + channel + QLatin1Char(',') +
           payload + QLatin1Char(',') + QString::number(fill);
}

// The store's report order, oldest first.
inline QStringList orderOf(const AisContainer& store) {
    return store.shipInOrderedList();
}

}  // namespace ulvar::test
