#pragma once

// A dial on the instrument rig with the shipped artwork, fed from a real hub:
// records are stored as the hub stores them and the dial redraws from the
// live view, without tweens unless asked.

#include "InstrumentRig.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "hub/HubServices.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "instruments/BaseInstrument.h"
#include "instruments/InstrumentProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ulvar::test {

// Two turns are the same place on the dial.
inline bool same(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d < 0.01 || d > 359.99;
}

struct DialRig {
    DialRig() {
        Statuses::instance().resetForTests();
        rig.loaded.clock.advance(1000);  // a record stamped at 0 counts as never arrived
    }
    ~DialRig() { Statuses::instance().resetForTests(); }

    template <class T>
    std::shared_ptr<T> make(const QString& uid = QStringLiteral("stage3_1")) {
        auto d = BaseInstrument::create<T>(rig.context, QStringLiteral("test"));
        d->setId(uid);
        return d;
    }
    void store(RecordKey key, std::shared_ptr<BaseSailData> r) {
        hub.updateListeners(key, std::move(r));
    }
    static std::optional<PartState> part(const BaseInstrument& i, const char* path) {
        return probePart(i, QString::fromLatin1(path));
    }
    static QString text(const BaseInstrument& i, const char* path) {
        const auto p = part(i, path);
        return p && p->text ? *p->text : QStringLiteral("<none>");
    }
    static double rotation(const BaseInstrument& i, const char* path) {
        const auto p = part(i, path);
        return p ? p->rotation : -999;
    }
    static bool visible(const BaseInstrument& i, const char* path) {
        const auto p = part(i, path);
        return p && p->visible;
    }

    InstrumentRig rig{true};
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
};

}  // namespace ulvar::test
