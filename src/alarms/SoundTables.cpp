/*
 * Maps the words of spoken messages and the effect keys to clip base names. The speech clips live
 * in one ordered table, from which both the hash for lookups and the list of assets are derived,
 * so a new speech clip is entered in one place. The effects have a small hash and a separately
 * written asset list. The tables are built at first use and not changed afterwards.
 */
#include "alarms/SoundTables.h"

#include <QHash>

#include <utility>

namespace ulvar {

namespace {

// Key and asset of every clip, in the order the speech folder lists them.
const std::vector<std::pair<QString, QString>>& speechTable() {
    static const std::vector<std::pair<QString, QString>> table = [] {
        std::vector<std::pair<QString, QString>> t;
        auto same = [&t](const QString& k) { t.emplace_back(k, k); };
        // Numbers have clips only for 0 to 20, the tens from 30 to 90 and the hundreds from 100 to
        // 900. A number such as 57 has no entry of its own and looks up to nothing.
        for (int n = 0; n <= 20; ++n) same(QString::number(n));
        for (int n = 30; n <= 90; n += 10) same(QString::number(n));
        for (int n = 100; n <= 900; n += 100) same(QString::number(n));
        same(QStringLiteral("point"));
        same(QStringLiteral("minus"));
        // The left side must equal what keyOf() makes of the text, the right side the file base
        // name to the letter. Some names end in an underscore and some do not, so "water depth is"
        // becomes "waterdepthis" and finds "water_depth_is_".
        const char* const named[][2] = {
            {"notvalid", "not_valid"},
            // The lead texts.
            {"waterdepthis", "water_depth_is_"},
            {"windspeedis", "wind_speed_is_"},
            {"windangleis", "wind_angle_is_"},
            {"boatspeedis", "boat_speed_is_"},
            {"watertemperatureis", "water_temperature_is_"},
            {"crosstrackerroris", "cross_track_error_is"},
            {"noconnection", "no_connection"},
            {"winddirectionshiftis", "wind_direction_shift_is"},
            {"anchor", "anchor"},
            {"AISVesselwillbein", "AIS_Vessel_will_be_in"},
            {"waypointdistanceis", "waypoint_distance_is"},
            {"offcourseis", "off_course_is"},
            {"performanceis", "performance_is"},
            // The unit words.
            {"knots", "knots"},
            {"milesperhour", "miles_per_hour"},
            {"kilometerperhour", "kilometer_per_hour"},
            {"meterpersecundum", "meter_per_secundum"},
            {"beaufort", "beaufort"},
            {"nauticalmile", "nautical_mile"},
            {"mile", "mile"},
            {"kilometer", "kilometer"},
            {"meter", "meter"},
            {"feet", "feet"},
            {"fathom", "fathom"},
            {"degree", "degree"},
            {"percent", "percent"},
            {"celsius", "celsius"},
            {"fahrenheit", "fahrenheit"},
            {"kelvin", "kelvin"},
        };
        for (const auto& [key, asset] : named)
            t.emplace_back(QString::fromLatin1(key), QString::fromLatin1(asset));
        return t;
    }();
    return table;
}

const QHash<QString, QString>& speechIndex() {
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> h;
        // A key entered twice in the table would silently keep the later asset here, while
        // allAssets() would list both.
        for (const auto& [key, asset] : speechTable()) h.insert(key, asset);
        return h;
    }();
    return index;
}

const QHash<QString, QString>& fxIndex() {
    static const QHash<QString, QString> index = {
        {FxContainer::REINFO_FX, QStringLiteral("alert1")},
        {QStringLiteral("pinngg"), QStringLiteral("pinngg")},
        {QStringLiteral("csipp"), QStringLiteral("csipp")},
        {FxContainer::DISALERT, QStringLiteral("disalert")},
    };
    return index;
}

std::optional<QString> lookUp(const QHash<QString, QString>& index, const QString& key) {
    const auto it = index.constFind(key);
    // An unknown key gives nullopt and not an empty name, so the caller can tell that there is no
    // clip.
    if (it == index.cend()) return std::nullopt;
    return *it;
}

}  // namespace

std::optional<QString> SpeechContainer::assetOf(const QString& key) {
    return lookUp(speechIndex(), key);
}

QString SpeechContainer::keyOf(const QString& text) {
    QString key = text;
    // Only the plain space is removed and the case is kept: "AIS Vessel will be in" becomes
    // "AISVesselwillbein", and the lookup is case-sensitive.
    key.remove(u' ');
    return key;
}

QStringList SpeechContainer::allAssets() {
    QStringList all;
    for (const auto& entry : speechTable()) all << entry.second;
    return all;
}

std::optional<QString> FxContainer::assetOf(const QString& key) {
    return lookUp(fxIndex(), key);
}

QStringList FxContainer::allAssets() {
    // Written out by hand, so an effect added to fxIndex() has to be added here too. DATA_CHIME
    // appears only in this list; assetOf() returns nothing for it.
    return {QStringLiteral("alert1"), QStringLiteral("pinngg"), QStringLiteral("csipp"),
            QStringLiteral("disalert"), DATA_CHIME};
}

}  // namespace ulvar
