#pragma once

#include "base/EventDispatcher.h"
#include "cloud/CloudEndpoints.h"

#include <QString>
#include <QVariant>

namespace ulvar {

class SaveLogSetting;
struct ScreenModel;

// "propertyChange": a property of AppProperties took a new value.
class PropertyChangeEvent : public Event {
  public:
    static inline const QString PROPERTY_CHANGE = QStringLiteral("propertyChange");

    PropertyChangeEvent(QString property, QVariant oldValue, QVariant newValue)
        : Event(PROPERTY_CHANGE),
          property_(std::move(property)),
          oldValue_(std::move(oldValue)),
          newValue_(std::move(newValue)) {}

    const QString& property() const { return property_; }
    const QVariant& oldValue() const { return oldValue_; }
    const QVariant& newValue() const { return newValue_; }

  private:
    QString property_;
    QVariant oldValue_;
    QVariant newValue_;
};

// What the app knows of its screen and platform, set once at start before any
// view exists, the cloud service's two addresses, the save-log setting (the one
// property the user changes and the only one kept between runs) and the version
// number from the application descriptor. One object for the run, made by the
// composition root and handed to every part that reads it.
//
// A property set to a new value announces "propertyChange" on
// staticEventDispatcher(); the same value announces nothing. The save-log
// setting writes the local store on every set instead.
class AppProperties {
  public:
    // The application descriptor in the app folder, written by the build.
    static inline const QString DESCRIPTOR_FILE = QStringLiteral("ulvar-app.xml");

    // `saveLog` is the log's own setting, read from the local store when it was
    // made; `descriptorPath` the application descriptor.
    AppProperties(SaveLogSetting& saveLog, QString descriptorPath);
    AppProperties(const AppProperties&) = delete;
    AppProperties& operator=(const AppProperties&) = delete;

    int screenWidth() const { return screenWidth_; }
    void setScreenWidth(int v) { assign("screenWidth", screenWidth_, v); }
    int screenHeight() const { return screenHeight_; }
    void setScreenHeight(int v) { assign("screenHeight", screenHeight_, v); }
    int fullScreenWidth() const { return fullScreenWidth_; }
    void setFullScreenWidth(int v) { assign("fullScreenWidth", fullScreenWidth_, v); }
    int fullScreenHeight() const { return fullScreenHeight_; }
    void setFullScreenHeight(int v) { assign("fullScreenHeight", fullScreenHeight_, v); }
    double screenScaleRatio() const { return screenScaleRatio_; }
    void setScreenScaleRatio(double v) { assign("screenScaleRatio", screenScaleRatio_, v); }
    const QString& screenScaleRatioName() const { return screenScaleRatioName_; }
    void setScreenScaleRatioName(const QString& v) {
        assign("screenScaleRatioName", screenScaleRatioName_, v);
    }
    double screenDiagonalInInch() const { return screenDiagonalInInch_; }
    void setScreenDiagonalInInch(double v) {
        assign("screenDiagonalInInch", screenDiagonalInInch_, v);
    }
    bool isIOS() const { return isIOS_; }
    void setIsIOS(bool v) { assign("isIOS", isIOS_, v); }
    bool isJunkIpad() const { return isJunkIpad_; }
    void setIsJunkIpad(bool v) { assign("isJunkIpad", isJunkIpad_, v); }
    const QString& serverEndpoint() const { return serverEndpoint_; }
    void setServerEndpoint(const QString& v) { assign("serverEndpoint", serverEndpoint_, v); }
    const QString& websocketEndpoint() const { return websocketEndpoint_; }
    void setWebsocketEndpoint(const QString& v) {
        assign("websocketEndpoint", websocketEndpoint_, v);
    }

    bool saveLogFileEnabled() const;
    // Writes the store at once, also when the value is the same.
    void setSaveLogFileEnabled(bool on);

    // The application's version; read from the descriptor while none is kept
    // (empty when the descriptor holds none, and read again next time).
    QString getVersionNumber();

    EventDispatcher& staticEventDispatcher() { return events_; }

    // The screen model, in the order the start-up sets it: the full-screen size,
    // the platform flags, the logical size, the scale ratio, its name, the diagonal.
    void applyScreenModel(const ScreenModel& model);

  private:
    template <class T>
    void assign(const char* name, T& field, const T& value) {
        if (field == value) return;
        const T old = field;
        field = value;
        if (!events_.hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE)) return;
        PropertyChangeEvent e(QString::fromLatin1(name), QVariant::fromValue(old),
                              QVariant::fromValue(value));
        events_.dispatchEvent(e);
    }

    SaveLogSetting& saveLog_;
    QString descriptorPath_;
    EventDispatcher events_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int fullScreenWidth_ = 0;
    int fullScreenHeight_ = 0;
    double screenScaleRatio_ = 1;
    QString screenScaleRatioName_;
    double screenDiagonalInInch_ = 0;
    bool isIOS_ = false;
    bool isJunkIpad_ = false;
    // The cloud client's built-in addresses until the root sets those in use.
    QString serverEndpoint_ = CloudEndpoints::BUILT_IN_SERVER;
    QString websocketEndpoint_ = CloudEndpoints::BUILT_IN_WEBSOCKET;
    QString versionNumber_;
};

}  // namespace ulvar
