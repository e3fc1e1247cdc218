/*
 * Holds the fixture that the alarm tests run on, together with builders for definitions files. A
 * test writes its definitions, lets the registry import them, and then feeds records through the
 * hub, so values reach the alarms by the route the program uses. What the alarms offer to say is
 * recorded as text and emptied by each take. The unit handler, the statuses, the app folder and
 * the log sink are shared by the whole process, so they are put back around every test.
 */
#include "AlarmTestSupport.h"

#include "alarms/AlarmNumbers.h"
#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "core/DerivedRecords.h"
#include "core/Settings.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace ulvar::test {

void RecordingSpeech::addText(Alarm& alarm, int severity) {
    offers << alarm.textLabel() + u':' + QString::number(severity);
    // The stamp stands in for the start of the first clip, the moment from which the registry
    // times its repeats.
    if (startsAtOnce) alarm.updateLastSystemTimestamp();
}

QStringList RecordingSpeech::take() {
    QStringList out = offers;
    offers.clear();
    return out;
}

AlarmTest::AlarmTest() {
    SystemLogger::setSink([this](const QString& line) { logged << line; });
    UnitHandler::instance().resetForTests();
    Statuses::instance().resetForTests();
    resetUnitStepRulesForTests();
}

AlarmTest::~AlarmTest() {
    // The registry goes first, since it still writes what it owes and needs the folders and
    // singletons for that. The sink goes last because it captures this fixture.
    alarms_.reset();
    AppPaths::setAppFolder(QString());
    UnitHandler::instance().resetForTests();
    Statuses::instance().resetForTests();
    SystemLogger::setSink({});
}

AlarmHandler& AlarmTest::start(const QByteArray& shipped, const QByteArray& saved) {
    // With nothing shipped the app folder stays unset, so the import reads the app's own file.
    if (!shipped.isEmpty()) {
        AppPaths::setAppFolder(appFolder.path());
        QDir().mkpath(appFolder.filePath(QStringLiteral("configs")));
        QFile f(appFolder.filePath(AlarmHandler::FILE_NAME));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(shipped);
    }
    if (!saved.isEmpty()) writeSaved(saved);
    return restart();
}

AlarmHandler& AlarmTest::restart() {
    services.alarms = nullptr;
    // Ending the old registry before building the new one puts its last writes on disk in time for
    // the import. Assigning over it would build the new one first.
    alarms_.reset();
    alarms_ =
        std::make_unique<AlarmHandler>(live, UnitHandler::instance(), Statuses::instance(), speech);
    // Kinds have to be known before the import meets their elements.
    if (beforeImport) beforeImport(*alarms_);
    alarms_->importAlarms();
    services.alarms = alarms_.get();
    return *alarms_;
}

Alarm& AlarmTest::byUuid(const QString& uuid) {
    // The registry lists its alarms by run-time identity, so the uuid of the definition has to be
    // searched for.
    for (const QString& id : alarms_->orderedAlarms())
        if (alarms_->alarm(id)->xmlID() == uuid) return *alarms_->alarm(id);
    throw std::runtime_error("no alarm " + uuid.toStdString());
}

void AlarmTest::store(RecordKey key, const std::shared_ptr<BaseSailData>& record) {
    hub.updateListeners(key, record);
}

void AlarmTest::storeDepth(double metres, double offset) {
    auto r = std::make_shared<WaterDepth>();
    // The depth is stored as given and the offset is not added: 12 with an offset of 0.5 stays 12.
    r->waterDepthWithOffset->setValue(metres);
    r->offset->setValue(offset);
    store(RecordKey::waterdepth, r);
}

void AlarmTest::storeTrueWindSpeed(double knots) {
    auto r = std::make_shared<Windsmoothtrue>();
    r->windSpeedExpAvg->setValue(knots);
    store(RecordKey::windsmoothtrue, r);
}

void AlarmTest::storeApparentAngle(double degrees) {
    auto r = std::make_shared<ApparentWind>();
    r->windAngle->setValue(degrees);
    store(RecordKey::apparentwind, r);
}

void AlarmTest::storeWaterTemperature(double celsius) {
    auto r = std::make_shared<Mtw>();
    r->temperature->setValue(celsius);
    store(RecordKey::mtw, r);
}

void AlarmTest::setSourceRunning(bool running) {
    Statuses::instance().setSocketStatus(running);
}

QString AlarmTest::savedPath() const {
    return AppPaths::storageFile(AlarmHandler::FILE_NAME);
}

QByteArray AlarmTest::savedBytes() const {
    QFile f(savedPath());
    // A file that cannot be opened reads as empty, so the two cases look alike to a test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AlarmTest::writeSaved(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(savedPath()).absolutePath());
    QFile f(savedPath());
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray definitions(const QString& body) {
    return ("<alarms>\n  <version>1</version>\n" + body + "</alarms>\n").toUtf8();
}

QString limitAlarm(const QString& uuid, const QString& key, const QString& type, double alert,
                   double info, const QString& label, const QString& extra) {
    // All places are filled in one pass, so a percent sign in a label is not taken for another
    // place. One test replaces the slider step by its exact text here.
    return QStringLiteral(
               "<LimitAlarm><uuid>%1</uuid><listenerKey>%2</listenerKey><type>%3</type>"
               "<initAlertLimit>%4</initAlertLimit><initInfoLimit>%5</initInfoLimit>"
               "<textLabel>%6</textLabel><severity>warning</severity><sliderStep>1</sliderStep>"
               "<enabled>true</enabled><thresholdLevel>high</thresholdLevel>%7</LimitAlarm>\n")
        .arg(uuid, key, type, shortestDecimal(alert), shortestDecimal(info), label, extra);
}

}  // namespace ulvar::test
