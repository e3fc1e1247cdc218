#include "polar/PolarContainer.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "derived/CombinedData.h"
#include "polar/PolarFileReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>

#include <cmath>
#include <limits>

namespace ulvar {

namespace {

// The text after the last dot; empty without one.
QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Only these two become a file name in the storage folder, so a name from
// outside can never point the copy anywhere else.
bool isPolarExtension(const QString& ext) {
    return ext == QLatin1String("csv") || ext == QLatin1String("d");
}

// The copy's files in the storage folder: the one of a store that names no
// slot, and the two slots a new choice alternates between, so the copy in use
// is never overwritten.
QString legacyCopy(const QString& ext) {
    return QStringLiteral("polar.") + ext;
}
QString slotCopy(int n, const QString& ext) {
    return QStringLiteral("polar-%1.%2").arg(n).arg(ext);
}
QStringList everyCopy() {
    QStringList all;
    for (const QString& ext : {QStringLiteral("csv"), QStringLiteral("d")})
        all << legacyCopy(ext) << slotCopy(1, ext) << slotCopy(2, ext);
    return all;
}

}  // namespace

PolarContainer::PolarContainer(const SpeedToUse& speedToUse, std::function<bool()> demoRunning)
    : speedToUse_(speedToUse),
      demoRunning_(std::move(demoRunning)),
      polarTableFromFile_(std::make_shared<PolarTable>()),
      liveTable_(std::make_unique<PolarTable>()),
      dataContainer_(std::make_unique<PolarDataContainer>()),
      latestNmeaTime_(std::numeric_limits<double>::quiet_NaN()) {}

// ---- polar files ----

void PolarContainer::load() {
    const auto stored = UlvarLocalStore::deserialize(UlvarLocalStore::getItem(POLAR_FILE_KEY));
    if (stored && stored->typeId() == QMetaType::QString) {
        polarTableName_ = stored->toString();
        const QString ext = extensionOf(polarTableName_);
        const std::optional<QString> slot = storedSlot();
        // A store of before the slots kept the copy under the name's extension.
        const QString copy = !slot ? legacyCopy(ext) : *slot;
        if (isPolarExtension(ext) && copy.endsWith(QLatin1Char('.') + ext)) {
            const QString path = AppPaths::storageFile(copy);
            if (QFileInfo(path).isFile() && open(path, true, QString())) return;
        }
        SystemLogger::Warn(
            QStringLiteral("stored polar \"%1\" cannot be opened; using the default polar")
                .arg(polarTableName_));
    }
    openDefaultPolar();
}

void PolarContainer::reset() {
    openDefaultPolar();
}

void PolarContainer::openDefaultPolar() {
    polarTableName_.clear();
    if (!AppPaths::documentsFolder().isEmpty()) {
        const QString documents = AppPaths::documentsFile(DOCUMENTS_POLAR);
        if (QFileInfo(documents).isFile()) {
            polarTableName_ = DOCUMENTS_POLAR_NAME;
            open(documents, true, QString());
            return;
        }
    }
    const QString shipped = AppPaths::appFile(DEFAULT_POLAR);
    if (QFileInfo(shipped).isFile()) polarTableName_ = DEFAULT_POLAR_NAME;
    open(shipped, true, QString());
}

void PolarContainer::openPolarFromFile(const QString& file, bool onLoad, const QString& name) {
    open(file, onLoad, name);
}

bool PolarContainer::open(const QString& file, bool onLoad, const QString& name) {
    const QFileInfo info(file);
    if (!info.isFile()) {
        SystemLogger::Warn(QStringLiteral("polar file %1 does not exist").arg(file));
        dispatchEventWith(BAD_FILE);
        return false;
    }
    if (info.size() > MAX_FILE_SIZE) {
        dispatchEventWith(TOO_LARGE);
        return false;
    }
    const QString ext = info.suffix();
    if (!isPolarExtension(ext)) {
        dispatchEventWith(BAD_EXTENSION);
        return false;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        SystemLogger::Warn(
            QStringLiteral("polar file %1 cannot be read: %2").arg(file, in.errorString()));
        dispatchEventWith(BAD_FILE);
        return false;
    }
    // Read one byte past the limit: the file may have grown since the check.
    const QByteArray bytes = in.read(MAX_FILE_SIZE + 1);
    if (bytes.size() > MAX_FILE_SIZE) {
        dispatchEventWith(TOO_LARGE);
        return false;
    }
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');

    // Built aside: a refused file leaves the table in use untouched.
    auto table = std::make_shared<PolarTable>();
    const bool polarLine = ext == QLatin1String("d") ? PolarFileReader::readDeckman(lines, *table)
                                                     : PolarFileReader::readCsv(lines, *table);
    if (!polarLine || !table->hasUsableFilePoints()) {
        SystemLogger::Warn(QStringLiteral("polar file %1 holds no polar values").arg(file));
        dispatchEventWith(BAD_FILE);
        return false;
    }
    table->polarLoadReadyForFile();
    polarTableFromFile_ = std::move(table);
    if (!onLoad) storeChosenPolar(bytes, file, name);
    PolarEvent loaded(PolarEvent::POLAR_FILE_LOADED);
    dispatchEvent(loaded);
    return true;
}

void PolarContainer::storeChosenPolar(const QByteArray& bytes, const QString& file,
                                      const QString& name) {
    const QFileInfo info(file);
    const QString chosen = name.isEmpty() ? info.fileName() : name;
    polarTableName_ = chosen;

    const QString ext = extensionOf(chosen);
    if (!isPolarExtension(ext)) {
        SystemLogger::Warn(
            QStringLiteral("polar \"%1\" is not kept for the next start: its name does not end "
                           "in .csv or .d")
                .arg(chosen));
        return;
    }
    // The new copy goes to the slot not in use, and name and slot are then
    // stored in one write: a crash at any moment leaves the stored name with
    // its own table, the old pair or the new one.
    const QString inUse = storedSlot().value_or(QString());
    auto taken = [](int n) {
        return QFileInfo::exists(AppPaths::storageFile(slotCopy(n, QStringLiteral("csv")))) ||
               QFileInfo::exists(AppPaths::storageFile(slotCopy(n, QStringLiteral("d"))));
    };
    // Without a stored slot to go by, a copy that is there may still be the
    // one in use.
    int n = taken(1) && !taken(2) ? 2 : 1;
    if (inUse.startsWith(QStringLiteral("polar-1.")))
        n = 2;
    else if (inUse.startsWith(QStringLiteral("polar-2.")))
        n = 1;
    const QString slot = slotCopy(n, ext);
    QSaveFile copy(AppPaths::storageFile(slot));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        SystemLogger::Error(
            QStringLiteral("polar \"%1\" cannot be kept: %2").arg(chosen, copy.errorString()));
        return;
    }
    std::vector<std::pair<QString, UlvarLocalStore::Item>> items{
        {POLAR_FILE_KEY, UlvarLocalStore::serialize(QVariant(chosen))},
        {POLAR_FILE_SLOT_KEY, UlvarLocalStore::serialize(QVariant(slot))}};
    const QDateTime modified = info.lastModified();
    if (modified.isValid())
        items.emplace_back(POLAR_FILE_DATE_KEY, UlvarLocalStore::serialize(QVariant(modified)));
    if (!UlvarLocalStore::setItems(items)) {
        // The stored choice still names the previous copy, which stays; the
        // new one goes with the next choice that is stored.
        SystemLogger::Error(
            QStringLiteral("polar \"%1\" is not kept for the next start: the choice cannot be "
                           "stored")
                .arg(chosen));
        return;
    }
    // Copies no stored choice names any more, left by earlier choices or by a
    // crash before the store was written.
    for (const QString& stale : everyCopy())
        if (stale != slot) QFile::remove(AppPaths::storageFile(stale));
}

std::optional<QString> PolarContainer::storedSlot() {
    const UlvarLocalStore::Item item = UlvarLocalStore::getItem(POLAR_FILE_SLOT_KEY);
    if (!item) return std::nullopt;
    const auto stored = UlvarLocalStore::deserialize(item);
    // Only one of the slots: any other text could point the read at another file.
    if (stored && stored->typeId() == QMetaType::QString)
        for (const QString& ext : {QStringLiteral("csv"), QStringLiteral("d")})
            for (int n : {1, 2})
                if (stored->toString() == slotCopy(n, ext)) return slotCopy(n, ext);
    return QString();
}

// ---- live learning ----

bool PolarContainer::pausedForDemo() {
    if (!demoRunning_ || !demoRunning_()) return false;
    pending_.reset();
    windTime_.reset();
    boatSpeedTime_.reset();
    return true;
}

void PolarContainer::startSample() {
    pending_ = PolarData(latestNmeaTime_);
    windTime_.reset();
    boatSpeedTime_.reset();
}

void PolarContainer::timestampChange(double newTimestamp) {
    if (pausedForDemo()) return;
    latestNmeaTime_ = newTimestamp;
    // Learning begins with the first sentence that carries a time.
    if (!pending_) startSample();
    if (newTimestamp == pending_->timestamp) return;
    if (pending_->isValid()) commit();
}

void PolarContainer::addLiveData(RecordKey key, BaseSailData& record, double dataTime) {
    if (pausedForDemo() || !pending_) return;
    BaseSailData* data = &record;
    if (key == RecordKey::truewindc) {
        const auto* wind = dynamic_cast<const TrueWindC*>(data);
        // A missing marker is no sample: it would teach the polar a 9999 kn wind.
        if (!wind || !derived::hasValue(wind->windSpeed) || !derived::hasValue(wind->windDirection))
            return;
        takeWind(std::floor(wind->windSpeed->getPureData()), wind->windDirection->getPureData(),
                 dataTime);
        pairReadings(true);
    } else if (key == RecordKey::vhw) {
        if (speedToUse_.selected() != SpeedToUse::STW) return;
        const auto* vhw = dynamic_cast<const Vhw*>(data);
        if (!vhw || !derived::hasValue(vhw->waterSpeed)) return;
        takeBoatSpeed(vhw->waterSpeed->getPureData(), dataTime);
        pairReadings(false);
    } else if (key == RecordKey::positionandspeed) {
        if (speedToUse_.selected() != SpeedToUse::SOG) return;
        const auto* pos = dynamic_cast<const PositionAndSpeed*>(data);
        if (!pos || !derived::hasValue(pos->sog)) return;
        takeBoatSpeed(pos->sog->getPureData(), dataTime);
        pairReadings(false);
    }
}

void PolarContainer::takeWind(double windSpeed, double windDir, double dataTime) {
    pending_->windSpeed = windSpeed;
    pending_->windDir = windDir;
    windTime_ = dataTime;
}

void PolarContainer::takeBoatSpeed(double boatSpeed, double dataTime) {
    pending_->boatSpeed = boatSpeed;
    boatSpeedTime_ = dataTime;
}

void PolarContainer::pairReadings(bool windIsNewer) {
    if (!windTime_ || !boatSpeedTime_) return;
    if (std::fabs(*windTime_ - *boatSpeedTime_) <= MAX_SAMPLE_SPREAD_MS) {
        if (pending_->isValid()) commit();
        return;
    }
    // Too far apart to describe one moment: the older reading goes, and the
    // newer one starts the next sample.
    const PolarData stale = *pending_;
    const double newest = windIsNewer ? *windTime_ : *boatSpeedTime_;
    startSample();
    if (windIsNewer)
        takeWind(stale.windSpeed, stale.windDir, newest);
    else
        takeBoatSpeed(stale.boatSpeed, newest);
}

void PolarContainer::commit() {
    PolarData sample = *pending_;
    sample.timestamp = latestNmeaTime_;
    pending_->timestamp = latestNmeaTime_;
    if (sample.windSpeed < PolarTable::MAX_WINDSPEED) {
        if (liveTable_->addData(sample)) addData(sample);
        PolarEvent event(PolarEvent::POLAR_EVENT, sample);
        dispatchEvent(event);
        dispatchEventWith(ENABLE_POLAR);
    }
    startSample();
}

void PolarContainer::addData(const PolarData& polarData) {
    dataContainer_->addPolarData(polarData);
}

}  // namespace ulvar
