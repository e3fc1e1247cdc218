// The app properties: change announcements only on real changes, the screen
// model in its order, the save-log setting kept between runs, the version from
// the application descriptor.

#include "base/SystemLogger.h"
#include "core/UlvarLocalStore.h"
#include "logs/SaveLogSetting.h"
#include "shell/AppProperties.h"
#include "shell/ScreenModel.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ulvar;

namespace {

// Gives each case an emptied local store, a silent log and a temporary folder for the application
// descriptor. A case builds the properties over a save-log setting and the descriptor path, has
// `listen` turn announcements into strings, then compares the whole list, so a missing, extra or
// misplaced announcement fails alike. The store is shared by the process, which is why it is reset
// on both sides of a case.
class AppPropertiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        SystemLogger::setSink([](const QString&) {});
    }
    void TearDown() override {
        SystemLogger::setSink({});
        UlvarLocalStore::resetForTests();
    }
    QString descriptor() const { return folders.storage() + "/ulvar-app.xml"; }
    // WriteOnly truncates, so a later call replaces the descriptor. The file is closed when `f`
    // leaves scope, before the case reads it. A failed ASSERT ends only this helper, not the
    // calling case.
    void writeDescriptor(const QByteArray& xml) const {
        QFile f(descriptor());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    // "name:old->new" for every announcement.
    void listen(AppProperties& p) {
        // The listener holds the fixture's pointer and appends to `changes`, so the fixture must
        // outlive the properties; they are locals of the test body and go first.
        p.staticEventDispatcher().addEventListener(
            PropertyChangeEvent::PROPERTY_CHANGE, [this](Event& e) {
                auto& c = static_cast<PropertyChangeEvent&>(e);
                changes << c.property() + ":" + c.oldValue().toString() + "->" +
                               c.newValue().toString();
            });
    }

    test::TempFolders folders;
    QStringList changes;
};

TEST_F(AppPropertiesTest, AChangeIsAnnouncedOnlyWhenTheValueDiffers) {
    SaveLogSetting saveLog;
    AppProperties p(saveLog, descriptor());
    listen(p);
    p.setScreenWidth(320);
    p.setScreenWidth(320);
    p.setScreenScaleRatio(2.5);
    p.setScreenScaleRatio(2.5);
    p.setScreenScaleRatioName("2_3");
    p.setScreenScaleRatioName("2_3");
    p.setIsIOS(false);  // already false
    p.setServerEndpoint(p.serverEndpoint());
    EXPECT_EQ(changes, (QStringList{"screenWidth:0->320", "screenScaleRatio:1->2.5",
                                    "screenScaleRatioName:->2_3"}));
}

TEST_F(AppPropertiesTest, TheScreenModelGoesInInTheStartUpsOrder) {
    SaveLogSetting saveLog;
    AppProperties p(saveLog, descriptor());
    listen(p);
    // The diagonal is the pixel diagonal over the density: 768 by 1024 gives 1280, and 1280 / 132
    // is about 9.7 inches.
    p.applyScreenModel(ScreenModel::compute("iPad2,5", 768, 1024, 132));
    EXPECT_EQ(changes, (QStringList{"fullScreenWidth:0->768", "fullScreenHeight:0->1024",
                                    "isIOS:false->true", "isJunkIpad:false->true",
                                    "screenWidth:0->768", "screenHeight:0->1024",
                                    "screenScaleRatioName:->3_4", "screenDiagonalInInch:0->9.7"}))
        << "a ratio of 1 is no change";
}

TEST_F(AppPropertiesTest, TheSaveLogSettingSurvivesARestartAndEverySetWrites) {
    {
        SaveLogSetting saveLog;
        AppProperties p(saveLog, descriptor());
        EXPECT_FALSE(p.saveLogFileEnabled()) << "off without a stored value";
        listen(p);
        p.setSaveLogFileEnabled(true);
        EXPECT_TRUE(changes.isEmpty()) << "stored, not announced";
    }
    {
        // New objects over the same store play the next run; the first pair is already destroyed,
        // so the value can only come from the store.
        SaveLogSetting saveLog;
        AppProperties p(saveLog, descriptor());
        EXPECT_TRUE(p.saveLogFileEnabled()) << "the next run finds it on";
        // With the store emptied while the property still holds true, the read below finds true
        // only if the setter writes without comparing first.
        UlvarLocalStore::reset();
        p.setSaveLogFileEnabled(true);
        EXPECT_TRUE(UlvarLocalStore::getBoolean(SaveLogSetting::STORE_KEY))
            << "the same value is written again";
    }
}

TEST_F(AppPropertiesTest, TheVersionComesFromTheDescriptorAndIsReadAgainWhileMissing) {
    SaveLogSetting saveLog;
    AppProperties p(saveLog, descriptor());
    EXPECT_EQ(p.getVersionNumber(), "") << "no descriptor";
    writeDescriptor("<application><name>Ulvar</name></application>");
    EXPECT_EQ(p.getVersionNumber(), "") << "no version in it";
    // The blanks around the number are trimmed from the result.
    writeDescriptor("<application><versionNumber> 1.4.2 </versionNumber></application>");
    EXPECT_EQ(p.getVersionNumber(), "1.4.2");
    writeDescriptor("<application><versionNumber>9.9.9</versionNumber></application>");
    EXPECT_EQ(p.getVersionNumber(), "1.4.2") << "kept once read";
}

}  // namespace
