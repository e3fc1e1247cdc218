#pragma once

#include "core/BaseSailData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

// The record keys with their record classes, in the aggregate's key order: the
// one list both the registry and the live aggregate are built from.
#define ULVAR_SAIL_DATA_RECORDS(X)        \
    X(apb, Apb)                           \
    X(bwc, Bwc)                           \
    X(dbt, Dbt)                           \
    X(dpt, Dpt)                           \
    X(eta, Eta)                           \
    X(gga, Gga)                           \
    X(gll, Gll)                           \
    X(gsa, Gsa)                           \
    X(gsv, Gsv)                           \
    X(hdg, Hdg)                           \
    X(hdt, Hdt)                           \
    X(hsc, Hsc)                           \
    X(mtw, Mtw)                           \
    X(mwd, Mwd)                           \
    X(mwv, Mwv)                           \
    X(rmb, Rmb)                           \
    X(rmc, Rmc)                           \
    X(rotnmea, Rotnmea)                   \
    X(rsa, Rsa)                           \
    X(vdr, Vdr)                           \
    X(vhw, Vhw)                           \
    X(vlw, Vlw)                           \
    X(vpw, Vpw)                           \
    X(vtg, Vtg)                           \
    X(xte, Xte)                           \
    X(zda, Zda)                           \
    X(hcc, Hcc)                           \
    X(hcd, Hcd)                           \
    X(hdm, Hdm)                           \
    X(htc, Htc)                           \
    X(hvm, Hvm)                           \
    X(mda, Mda)                           \
    X(mhu, Mhu)                           \
    X(mmb, Mmb)                           \
    X(mta, Mta)                           \
    X(vwr, Vwr)                           \
    X(vwt, Vwt)                           \
    X(wdc, Wdc)                           \
    X(zlz, Zlz)                           \
    X(zzu, Zzu)                           \
    X(vmg, Vmg)                           \
    X(vmgwind, VmgWind)                   \
    X(vmgwaypoint, VmgWaypoint)           \
    X(mwvt, MwvT)                         \
    X(mwvr, MwvR)                         \
    X(windsmoothtrue, Windsmoothtrue)     \
    X(windsmoothapp, Windsmoothapp)       \
    X(setanddrift, Setanddrift)           \
    X(positionandspeed, PositionAndSpeed) \
    X(crosstrack, CrossTrack)             \
    X(heading, Heading)                   \
    X(truewindc, TrueWindC)               \
    X(apparentwind, ApparentWind)         \
    X(waterdepth, WaterDepth)             \
    X(offcourse, OffCourse)               \
    X(performance, Performance)

// Every record key of the live aggregate, in one fixed order, with a factory that
// builds a new, never-arrived record of the key's class.
class RecordRegistry {
  public:
    using Factory = std::function<std::shared_ptr<BaseSailData>()>;
    struct Entry {
        QString key;
        Factory create;
    };

    // The 56 keys (39 sentence records, 17 derived), in the aggregate's fixed key order.
    static const std::vector<Entry>& entries();
    static const QStringList& keys();
    static bool contains(const QString& key);
    // A new record for `key`; null for a key that is none of the 56.
    static std::shared_ptr<BaseSailData> create(const QString& key);
};

}  // namespace ulvar
