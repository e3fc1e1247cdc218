#pragma once

#include "base/EventDispatcher.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ulvar {

// A data source found on the network, as a port scan reports it.
struct DataSourcePort {
    QString type;  // "TCP" or a serial type
    QString address;
    double port = 0;
};

// The connection settings and a few stored switches, kept together under the
// store key "settings". Ports are always 1..65535: anything else written or
// loaded becomes the built-in port. On load, a connection type other than TCP
// or UDP and a log-book interval outside (0, 1 day] take the built-in value.
class SettingsConfigs : public EventDispatcher {
  public:
    static inline const QString STORE_KEY = QStringLiteral("settings");
    static inline const QString SET_CONNECTION = QStringLiteral("setConnection");

    static inline const QString DEFAULT_HOST = QStringLiteral("192.168.1.100");
    static constexpr std::int32_t DEFAULT_PORT = 3331;
    static constexpr std::int32_t DEFAULT_OWN_UDP_PORT = 33331;
    static constexpr double DEFAULT_LOG_BOOK_EVENT_INTERVAL = 3600000;
    // A stored interval must lie above 0 and at most a day (milliseconds).
    static constexpr double MAX_LOG_BOOK_EVENT_INTERVAL = 86400000;
    static constexpr std::int32_t TCP = 0;
    static constexpr std::int32_t UDP = 1;

    static SettingsConfigs& instance();
    // A second event source beside the instance.
    static EventDispatcher& staticEventDispatcher();

    // Restores the fields from the store (start-up).
    static void loadBackInstance();
    // Stores the fields (every closing of the side menu).
    static void saveInstance();

    const QString& host() const { return host_; }
    void setHost(const QString& v) { host_ = v; }
    // Written as a number: cut to its integer part; outside 1..65535, or not a
    // number, gives the built-in port.
    double port() const { return port_; }
    void setPort(double v);
    std::int32_t ownUDPPort() const { return ownUDPPort_; }
    void setOwnUDPPort(double v);
    bool logging() const { return logging_; }
    void setLogging(bool v) { logging_ = v; }
    bool isSerialPort() const { return isSerialPort_; }
    void setIsSerialPort(bool v) { isSerialPort_ = v; }
    std::int32_t connectionType() const { return connectionType_; }
    void setConnectionType(std::int32_t v) { connectionType_ = v; }
    bool isLogBookOn() const { return isLogBookOn_; }
    void setIsLogBookOn(bool v) { isLogBookOn_ = v; }
    double logBookEventInterval() const { return logBookEventInterval_; }
    void setLogBookEventInterval(double v) { logBookEventInterval_ = v; }
    bool isEconomicMode() const { return isEconomicMode_; }
    void setIsEconomicMode(bool v) { isEconomicMode_ = v; }

    // Takes a found data source: a TCP one sets host and port and clears
    // isSerialPort, any other sets isSerialPort; then announces "setConnection".
    void setPort(const DataSourcePort& found);

    // Back to the built-in settings, with no listeners.
    void resetForTests();

  private:
    SettingsConfigs() = default;

    QString host_ = DEFAULT_HOST;
    std::int32_t port_ = DEFAULT_PORT;
    std::int32_t ownUDPPort_ = DEFAULT_OWN_UDP_PORT;
    bool logging_ = false;
    bool isSerialPort_ = false;
    std::int32_t connectionType_ = TCP;
    bool isLogBookOn_ = true;
    double logBookEventInterval_ = DEFAULT_LOG_BOOK_EVENT_INTERVAL;
    bool isEconomicMode_ = false;
};

// Whether a data source (live link or demo) is running.
class Statuses {
  public:
    static Statuses& instance();

    bool socketStatus() const { return socketStatus_; }
    // Also sets inverseSocketStatus to the negation.
    void setSocketStatus(bool v);
    bool inverseSocketStatus() const { return inverseSocketStatus_; }
    void setInverseSocketStatus(bool v) { inverseSocketStatus_ = v; }

    static bool isWindows();
    static bool isMac();

    void resetForTests();

  private:
    Statuses() = default;
    bool socketStatus_ = false;
    bool inverseSocketStatus_ = true;
};

// Degrees added to the measured wind angle; kept finite and within -45..45.
class WindCorrection {
  public:
    static inline const QString STORE_KEY = QStringLiteral("windCorrection");
    static constexpr double MIN_CORRECTION = -45;
    static constexpr double MAX_CORRECTION = 45;

    static WindCorrection& instance();

    double windCorrection() const { return windCorrection_; }
    // Stores the value (clamped; a value that is not finite is refused) and
    // saves it at once.
    void setWindCorrection(double v);
    // Reads the stored value, 0 when absent. A given folder becomes the local
    // store's folder from then on.
    void load(const std::optional<QString>& storageDirectory = std::nullopt);
    void save() const;

    void resetForTests();

  private:
    WindCorrection() = default;
    double windCorrection_ = 0;
};

// Which boat speed the performance features use.
class SpeedToUse : public EventDispatcher {
  public:
    static inline const QString STORE_KEY = QStringLiteral("speedToUse");
    static inline const QString CHANGE = QStringLiteral("speedToUseChange");
    static constexpr std::int32_t SOG = 0;
    static constexpr std::int32_t STW = 1;

    // The first use loads the choice.
    static SpeedToUse& instance();

    std::int32_t selected() const { return selected_; }
    // Sets the choice, saves it, then announces "speedToUseChange".
    void setSelectedAndContainer(std::int32_t value, const void* container = nullptr);
    void setContainer(const void* container) { container_ = container; }

    void save() const;
    void load();

    // Reloads from the store, with no listeners.
    void resetForTests();

  private:
    SpeedToUse();
    std::int32_t selected_ = STW;
    const void* container_ = nullptr;
};

// The lay-line angles of the tactical compass, set by hand or from the polar.
class LLNAngle : public EventDispatcher {
  public:
    static inline const QString UP_KEY = QStringLiteral("llnUpAngle");
    static inline const QString DOWN_KEY = QStringLiteral("llnDownAngle");
    static inline const QString TYPE_KEY = QStringLiteral("llnType");
    static inline const QString UP_CHANGE = QStringLiteral("llnUpAngleChange");
    static inline const QString DOWN_CHANGE = QStringLiteral("llnDownAngleChange");
    static inline const QString TYPE_CHANGE = QStringLiteral("llnTypeChange");

    static constexpr std::int32_t LLN_UP_MIN_LIMIT = 20;
    static constexpr std::int32_t LLN_DOWN_MIN_LIMIT = 0;
    static constexpr std::int32_t LLN_MAX_LIMIT = 80;
    static constexpr std::int32_t LLN_DEFAULT_ANGLE = 40;
    static constexpr std::int32_t LLN_MANUAL = 0;
    static constexpr std::int32_t LLN_AUTO = 1;

    // The first use loads the three values.
    static LLNAngle& instance();

    double llnUpAngle() const { return llnUpAngle_; }
    // Clamped to 20..80; saved only in manual mode; always announced.
    void setLlnUpAngle(double v);
    double llnDownAngle() const { return llnDownAngle_; }
    // Clamped to 0..80; saved only in manual mode; always announced.
    void setLlnDownAngle(double v);
    std::int32_t llnType() const { return llnType_; }
    // Saves all three values whatever the mode, then announces.
    void setLlnType(std::int32_t t);

    // Writes "llnUpAngle", "llnDownAngle" and "llnType", in that order.
    void save() const;
    void load();

    static double clampUp(double v);
    static double clampDown(double v);

    // Reloads from the store, with no listeners.
    void resetForTests();

  private:
    LLNAngle();
    double llnUpAngle_ = LLN_DEFAULT_ANGLE;
    double llnDownAngle_ = LLN_DEFAULT_ANGLE;
    std::int32_t llnType_ = LLN_MANUAL;
};

}  // namespace ulvar
