#include "core/RecordRegistry.h"

#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"

namespace ulvar {

namespace {

template <class R>
RecordRegistry::Entry entry() {
    return {R().key(), [] { return std::shared_ptr<BaseSailData>(std::make_shared<R>()); }};
}

}  // namespace

const std::vector<RecordRegistry::Entry>& RecordRegistry::entries() {
    static const std::vector<Entry> all = {
        entry<Apb>(),
        entry<Bwc>(),
        entry<Dbt>(),
        entry<Dpt>(),
        entry<Eta>(),
        entry<Gga>(),
        entry<Gll>(),
        entry<Gsa>(),
        entry<Gsv>(),
        entry<Hdg>(),
        entry<Hdt>(),
        entry<Hsc>(),
        entry<Mtw>(),
        entry<Mwd>(),
        entry<Mwv>(),
        entry<Rmb>(),
        entry<Rmc>(),
        entry<Rotnmea>(),
        entry<Rsa>(),
        entry<Vdr>(),
        entry<Vhw>(),
        entry<Vlw>(),
        entry<Vpw>(),
        entry<Vtg>(),
        entry<Xte>(),
        entry<Zda>(),
        entry<Hcc>(),
        entry<Hcd>(),
        entry<Hdm>(),
        entry<Htc>(),
        entry<Hvm>(),
        entry<Mda>(),
        entry<Mhu>(),
        entry<Mmb>(),
        entry<Mta>(),
        entry<Vwr>(),
        entry<Vwt>(),
        entry<Wdc>(),
        entry<Zlz>(),
        entry<Zzu>(),
        entry<Vmg>(),
        entry<VmgWind>(),
        entry<VmgWaypoint>(),
        entry<MwvT>(),
        entry<MwvR>(),
        entry<Windsmoothtrue>(),
        entry<Windsmoothapp>(),
        entry<Setanddrift>(),
        entry<PositionAndSpeed>(),
        entry<CrossTrack>(),
        entry<Heading>(),
        entry<TrueWindC>(),
        entry<ApparentWind>(),
        entry<WaterDepth>(),
        entry<OffCourse>(),
        entry<Performance>(),
    };
    return all;
}

const QStringList& RecordRegistry::keys() {
    static const QStringList list = [] {
        QStringList l;
        for (const Entry& e : entries()) l.append(e.key);
        return l;
    }();
    return list;
}

bool RecordRegistry::contains(const QString& key) {
    return keys().contains(key);
}

std::shared_ptr<BaseSailData> RecordRegistry::create(const QString& key) {
    for (const Entry& e : entries())
        if (e.key == key) return e.create();
    return nullptr;
}

}  // namespace ulvar
