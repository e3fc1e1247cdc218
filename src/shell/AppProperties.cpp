/*
 * Passes the save-log setting through to its own object, reads the version from the application
 * descriptor on demand, and copies a screen model into the properties through their announcing
 * setters.
 */
#include "shell/AppProperties.h"

#include "base/SystemLogger.h"
#include "logs/SaveLogSetting.h"
#include "shell/ScreenModel.h"

#include <QFile>
#include <QXmlStreamReader>

namespace ulvar {

AppProperties::AppProperties(SaveLogSetting& saveLog, QString descriptorPath)
    : saveLog_(saveLog), descriptorPath_(std::move(descriptorPath)) {}

bool AppProperties::saveLogFileEnabled() const {
    return saveLog_.enabled();
}

void AppProperties::setSaveLogFileEnabled(bool on) {
    saveLog_.setEnabled(on);
}

QString AppProperties::getVersionNumber() {
    // An empty version is not kept, so after a missing file or element the next call opens the
    // descriptor again.
    if (!versionNumber_.isEmpty()) return versionNumber_;
    QFile file(descriptorPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLogger::Warn("application descriptor missing or unreadable: " + descriptorPath_);
        return {};
    }
    QXmlStreamReader xml(&file);
    // atEnd() also turns true on a parse error, so malformed XML ends the loop; the first
    // versionNumber element at any depth is taken.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("versionNumber")) {
            versionNumber_ = xml.readElementText().trimmed();
            break;
        }
    }
    return versionNumber_;
}

// Each setter announces at once, so a listener hearing fullScreenWidth still reads the old values
// of the properties set after it.
void AppProperties::applyScreenModel(const ScreenModel& m) {
    setFullScreenWidth(m.fullScreenWidth);
    setFullScreenHeight(m.fullScreenHeight);
    setIsIOS(m.isIOS);
    setIsJunkIpad(m.isJunkIpad);
    setScreenWidth(m.screenWidth);
    setScreenHeight(m.screenHeight);
    setScreenScaleRatio(m.screenScaleRatio);
    setScreenScaleRatioName(m.screenScaleRatioName);
    setScreenDiagonalInInch(m.screenDiagonalInInch);
}

}  // namespace ulvar
