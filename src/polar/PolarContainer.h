#pragma once

#include "base/EventDispatcher.h"
#include "hub/HubServices.h"
#include "polar/PolarData.h"
#include "polar/PolarDataContainer.h"
#include "polar/PolarEvent.h"
#include "polar/PolarTable.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ulvar {

class BaseSailData;
class SpeedToUse;

// The polar service: the polar table of the current polar file with its name,
// opening and remembering polar files, and the live learning of a measured
// polar (the live table's filter and the learned cloud).
//
// Events: "PolarFileLoadedEvent" (a PolarEvent) once a file's table is in use;
// "bad-file", "bad-extension", "too-large" when a file is refused (the current
// table and name stay); "PolarEvent" with every committed live sample below 30
// knots of wind, then "enablePolar".
//
// The data hub feeds the learning through IPolarLiveSink; the composition root
// makes the one service of the run and hands it to the hub.
class PolarContainer : public EventDispatcher, public IPolarLiveSink {
  public:
    static inline const QString BAD_FILE = QStringLiteral("bad-file");
    static inline const QString BAD_EXTENSION = QStringLiteral("bad-extension");
    static inline const QString TOO_LARGE = QStringLiteral("too-large");
    static inline const QString ENABLE_POLAR = QStringLiteral("enablePolar");

    static inline const QString POLAR_FILE_KEY = QStringLiteral("polarFile");
    static inline const QString POLAR_FILE_DATE_KEY = QStringLiteral("polarFileModificationDate");
    // The storage file that holds the kept copy ("polar-1.csv", "polar-2.d",
    // ...); a store without it keeps the copy as "polar.<extension>".
    static inline const QString POLAR_FILE_SLOT_KEY = QStringLiteral("polarFileSlot");
    static inline const QString DEFAULT_POLAR = QStringLiteral("configs/demo_polar.csv");
    static inline const QString DOCUMENTS_POLAR = QStringLiteral("polar.csv");
    static inline const QString DEFAULT_POLAR_NAME = QStringLiteral("Default polar");
    static inline const QString DOCUMENTS_POLAR_NAME = QStringLiteral("Polar.csv");
    static constexpr qint64 MAX_FILE_SIZE = 1'048'576;
    // Wind and boat readings further apart than this (data time, ms) do not pair.
    static constexpr double MAX_SAMPLE_SPREAD_MS = 5000;

    // `speedToUse` picks the boat speed that is learned; `demoRunning` tells
    // whether the demo replay is the source now (it is not the user's boat,
    // so nothing is learned from it).
    PolarContainer(const SpeedToUse& speedToUse, std::function<bool()> demoRunning);

    // Opens the polar chosen last (its stored copy), else the default polar.
    void load();
    // Reads a ".csv" or ".d" polar file and, when it has usable values, puts its
    // table in use. Unless onLoad, the file is also kept as the polar to open at
    // the next start, under `name` (the file's own name when empty).
    void openPolarFromFile(const QString& file, bool onLoad = false,
                           const QString& name = QString());
    // Opens the default polar; the remembered choice is left as it is.
    void reset();

    // The current table; an empty one until a file was read. Fetch it at each
    // use: opening a file replaces it.
    const PolarTable& polarTableFromFile() const { return *polarTableFromFile_; }
    const QString& polarTableName() const { return polarTableName_; }

    PolarDataContainer& dataContainer() { return *dataContainer_; }
    const PolarTable& liveTable() const { return *liveTable_; }

    // The NMEA time of a sentence that carries one, epoch ms.
    void timestampChange(double newTimestamp) override;
    // A "truewindc", "positionandspeed" or "vhw" record that was just stored,
    // paired with the other kind by the aggregate's data time.
    void addLiveData(RecordKey key, BaseSailData& data, double dataTime) override;
    // An accepted live sample: counted in the learned cloud.
    void addData(const PolarData& polarData);

    // The sample being filled, if any.
    const std::optional<PolarData>& pendingSample() const { return pending_; }

  private:
    bool open(const QString& file, bool onLoad, const QString& name);
    void openDefaultPolar();
    void storeChosenPolar(const QByteArray& bytes, const QString& file, const QString& name);
    // The storage file of the kept copy as the store names it: nothing for a
    // store that names none, empty when it names a file no copy may be.
    static std::optional<QString> storedSlot();

    // The demo replay is not the user's boat: while it runs nothing is
    // learned, and a sample begun before it is dropped.
    bool pausedForDemo();
    void startSample();
    void takeWind(double windSpeed, double windDir, double dataTime);
    void takeBoatSpeed(double boatSpeed, double dataTime);
    void pairReadings(bool windIsNewer);
    void commit();

    const SpeedToUse& speedToUse_;
    std::function<bool()> demoRunning_;
    std::shared_ptr<PolarTable> polarTableFromFile_;
    QString polarTableName_;
    std::unique_ptr<PolarTable> liveTable_;
    std::unique_ptr<PolarDataContainer> dataContainer_;

    std::optional<PolarData> pending_;
    std::optional<double> windTime_;
    std::optional<double> boatSpeedTime_;
    double latestNmeaTime_;
};

}  // namespace ulvar
