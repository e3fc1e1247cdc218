#pragma once

#include <QString>
#include <QStringList>

namespace ulvar {

// The few platform services the app shell needs, behind one small interface so
// tests can put a fake in their place.
class PlatformServices {
  public:
    virtual ~PlatformServices() = default;

    // Keeps the screen from dimming while on (desktop: inhibits the screen saver
    // where the desktop offers that, otherwise does nothing).
    virtual void setKeepScreenAwake(bool on) = 0;
    // Opens a web page in the system browser; false when nothing could open it.
    virtual bool openUrl(const QString& url) = 0;
    // The application's version as the build declares it.
    virtual QString applicationVersion() const = 0;
    virtual QString appFolder() const = 0;
    virtual QString storageFolder() const = 0;
    virtual QString documentsFolder() const = 0;

    // The installed services (the desktop ones unless a test installed others).
    static PlatformServices& instance();
    // The caller keeps ownership; nullptr restores the desktop services.
    static void install(PlatformServices* services);
};

class DesktopServices final : public PlatformServices {
  public:
    ~DesktopServices() override;
    void setKeepScreenAwake(bool on) override;
    bool openUrl(const QString& url) override;
    QString applicationVersion() const override;
    QString appFolder() const override;
    QString storageFolder() const override;
    QString documentsFolder() const override;
    // The native window whose screen saver is held off (0: none yet); a
    // keep-awake asked for before the window came is applied to it now.
    void setWindowId(unsigned long long id);

  private:
    unsigned long long windowId_ = 0;
    bool awake_ = false;
};

// Records the calls, for tests.
class FakePlatformServices final : public PlatformServices {
  public:
    void setKeepScreenAwake(bool on) override { keepAwake = on; }
    bool openUrl(const QString& url) override {
        openedUrls << url;
        return true;
    }
    QString applicationVersion() const override { return version; }
    QString appFolder() const override { return app; }
    QString storageFolder() const override { return storage; }
    QString documentsFolder() const override { return documents; }

    bool keepAwake = false;
    QStringList openedUrls;
    QString version = QStringLiteral("0.0.0-test");
    QString app, storage, documents;
};

}  // namespace ulvar
