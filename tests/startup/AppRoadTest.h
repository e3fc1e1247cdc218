#pragma once

// The data road as the app wires it (the composition root) on the manual clock,
// fed through the source connection as a live source delivers its bytes, with
// a listener in the messages page's place of the hub.

#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UnitKinds.h"
#include "nmea/NmeaPacketer.h"
#include "startup/AppRoot.h"
#include "support/TestSupport.h"

#include <QByteArrayView>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace ulvar::test {

// Logs the keys the hub announces as changed, in order.
class AnnouncedKeys final : public IParserListener {
  public:
    void sailDataChanged(std::optional<RecordKey> key) override {
        const QString name = key ? recordKeyName(*key) : QString();
        changed.append(name);
        if (onChanged) onChanged(name);
    }
    void sailDataInvalidated(RecordKey) override {}
    void sailDataPreInvalidated(RecordKey) override {}

    QStringList changed;
    std::function<void(const QString&)> onChanged;
};

class AppRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SystemLogger::setSink([](const QString&) {});
        Statuses::instance().resetForTests();
        SettingsConfigs::instance().resetForTests();
        Direction::resetVariationForTests();
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        NmeaPacketer::reset();
        root = std::make_unique<AppRoot>(AppRoot::Options{false, &clock});
        place = data().liveData().listen(ParserNotifier::ListenerSlot::MessagesHandler, announced);
    }
    void TearDown() override {
        place.reset();
        root.reset();
        NmeaPacketer::reset();
        AisContainer::resetForTests();
        AisInterpreter::resetForTests();
        Direction::resetVariationForTests();
        SettingsConfigs::instance().resetForTests();
        Statuses::instance().resetForTests();
        SystemLogger::setSink({});
    }

    DataSide& data() { return root->data(); }
    const SailData& records() { return data().hub().sailData(); }
    // Bytes as the source connection receives them.
    void feed(std::string_view bytes) {
        data().link().handleSocketData(
            QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    void advance(std::int64_t ms) { clock.advance(ms); }

    TempFolders folders;
    ManualClock clock{1000};
    std::unique_ptr<AppRoot> root;
    AnnouncedKeys announced;
    Subscription place;
};

// A line as a source sends it.
inline std::string wire(const std::string& body, char start = '$') {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char hex[8];
    std::snprintf(hex, sizeof hex, "*%02X\r\n", sum);
    return start + body + hex;
}

}  // namespace ulvar::test
