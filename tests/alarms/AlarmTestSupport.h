#pragma once

// The alarm registry on the manual clock, fed by a real hub, with a recording
// speech queue and its own app and storage folders.

#include "alarms/AlarmHandler.h"
#include "alarms/AlarmSpeech.h"
#include "base/Clock.h"
#include "core/BaseSailData.h"
#include "core/Settings.h"
#include "hub/HubServices.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Texts in the failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ulvar::test {

// Writes down what the alarms offer to say and the effects they play. With
// `startsAtOnce` every offered message starts its first clip at once, as an
// idle speech queue would.
struct RecordingSpeech : IAlarmSpeech {
    void addText(Alarm& alarm, int severity) override;
    void playEffect(const QString& key) override { effects << key; }
    // "label:severity" of every offer since the last take.
    QStringList take();

    QStringList offers;
    QStringList effects;
    bool startsAtOnce = false;
};

class AlarmTest : public ::testing::Test {
  protected:
    AlarmTest();
    ~AlarmTest() override;

    // The registry with `shipped` as the shipped definitions (the app's own
    // file when empty); `saved` becomes the saved copy when given.
    AlarmHandler& start(const QByteArray& shipped = {}, const QByteArray& saved = {});
    // The registry ends (writing what it owes) and a new one imports.
    AlarmHandler& restart();
    AlarmHandler& alarms() { return *alarms_; }
    // The alarm whose definition had this uuid; fails the test without one.
    Alarm& byUuid(const QString& uuid);

    // One record through the hub, as a parser or calculator would store it.
    void store(RecordKey key, const std::shared_ptr<BaseSailData>& record);
    void storeDepth(double metres, double offset = 0);
    void storeTrueWindSpeed(double knots);
    void storeApparentAngle(double degrees);
    void storeWaterTemperature(double celsius);

    void setSourceRunning(bool running);
    QString savedPath() const;
    QByteArray savedBytes() const;
    void writeSaved(const QByteArray& bytes) const;

    // Runs on every new registry before it imports (kinds of a test's own).
    std::function<void(AlarmHandler&)> beforeImport;

    ScopedManualClock clock{1000};
    TempFolders folders;
    QTemporaryDir appFolder;
    QStringList logged;
    HubServices services;
    ParserNotifier hub{services, Statuses::instance()};
    LiveData live{hub};
    RecordingSpeech speech;
    std::unique_ptr<AlarmHandler> alarms_;
};

// A definitions file of `body` (elements without the root).
QByteArray definitions(const QString& body);
// One limit-alarm element.
QString limitAlarm(const QString& uuid, const QString& key, const QString& type, double alert,
                   double info, const QString& label, const QString& extra = {});

}  // namespace ulvar::test
