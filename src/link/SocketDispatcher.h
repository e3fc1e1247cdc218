#pragma once

#include "base/EventDispatcher.h"
#include "base/RefusalLog.h"
#include "base/Timer.h"
#include "hub/LinkServices.h"
#include "link/DemoConnection.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <memory>

class QObject;
class QTcpSocket;
class QUdpSocket;

namespace ulvar {

class NmeaInterpreter;
class NmeaLogger;
class ParserNotifier;
class SettingsConfigs;
class Statuses;

// The only door for NMEA data: a TCP client polled with "u" every 100 ms, a
// bound UDP port woken with one "u" datagram, or the demo replay. Every chunk
// of bytes received goes to the NMEA log (not the demo's), the framer, the
// parsers and the data hub, with the AIS sentences and the GPS fix going to
// the AIS side. A link hands over at most a bounded batch per turn of the
// event loop, and UDP takes datagrams only from the configured source's
// address. Keeps Statuses::socketStatus and announces "connected" and
// "disconnected" (SocketEvent). Every connect, close and demo start resets the
// hub and the derived data, and every start of a source the parsers' records,
// so no value survives from one source into the next. No connection is opened
// at start: the menu drives it.
class SocketDispatcher : public EventDispatcher {
  public:
    static constexpr std::uint32_t TCP = 0;
    static constexpr std::uint32_t UDP = 1;
    static constexpr std::int64_t POLL_MS = 100;
    // What one turn of the event loop takes from a link before the rest of the
    // app (timers, frames, touches) gets its turn; the rest waits for the next
    // turn, so no flood can hold the loop.
    static constexpr int UDP_BATCH = 64;                  // datagrams
    static constexpr qint64 TCP_PIECE = 32 * 1024;        // bytes
    static constexpr qint64 TCP_READ_BUFFER = 64 * 1024;  // bytes Qt holds for us

    static inline const QString CLOSE_QUESTION =
        QStringLiteral("This will end the active connection!\nDo you want to continue?");
    static inline const QString CONNECTION_LOST = QStringLiteral("The connection has been lost.");
    static inline const QString CONNECT_FAILED =
        QStringLiteral("The connection could not be established.");
    static inline const QString UDP_BIND_FAILED =
        QStringLiteral("The UDP port could not be opened.");
    static inline const QString UDP_SEND_FAILED =
        QStringLiteral("The NMEA source could not be reached over UDP.");
    static constexpr int ALERT_TYPE = 0;
    static constexpr int ALERT_PRIORITY = 1;
    static constexpr int WARNING_TYPE = 1;
    static constexpr int WARNING_PRIORITY = 0;

    // What the connection drives, all kept by reference: the composition root
    // owns them and outlives the connection. `services` is the root's and may
    // gain members later.
    struct Road {
        ParserNotifier& hub;
        NmeaInterpreter& parsers;
        NmeaLogger& nmeaLog;
        Statuses& statuses;
        SettingsConfigs& settings;
    };
    SocketDispatcher(const Road& road, const LinkServices& services);

    // The menu's "Connect"/"Disconnect" button: close (with the question)
    // while a live source runs, connect otherwise.
    void connectDisconnect();
    // Opens a live link of the current type.
    void connect();
    // Closes a live link, after asking when withMessage is true; nothing
    // happens while no live link is up.
    void close(bool withMessage = true);
    // The menu's "Start simulation"/"Stop simulation" button.
    void connectDemo();
    void stopDemoConnect();
    bool isDemoConnected() const { return isDemoConnected_; }

    std::uint32_t connectionType() const { return connectionType_; }
    // Closes a live link at once, without asking, and drops a pending one;
    // then stores the type here and in the settings.
    void setConnectionType(std::uint32_t type);

    // 1 while the link of the current type is up (TCP connected, UDP bound).
    int getStatus() const;

    // One received chunk of bytes: the log (unless the demo runs), the framer,
    // the parsers, the hub and the AIS side. The bytes are never decoded as
    // text: what the source sent is what is logged and checksummed.
    void handleSocketData(QByteArrayView bytes);

    const DemoConnection& demo() const { return demo_; }
    // UDP datagrams dropped because they came from another sender than the
    // configured source.
    std::uint64_t droppedDatagrams() const { return droppedDatagrams_; }
    // Whether a datagram from `sender` comes from the configured `source`.
    static bool isSourceAddress(const QHostAddress& source, const QHostAddress& sender);
    // The local address the UDP port is bound on; every address unless set
    // (tests bind the loopback only).
    void setUdpBindAddress(const QHostAddress& address) { udpBindAddress_ = address; }

    ~SocketDispatcher() override;

  private:
    SocketDispatcher();

    void newTcpSocket();
    void newUdpSocket();
    void prepareForNewData();
    void closeLink();
    void dropSockets();
    void setConnected();
    void poll();
    void onTcpConnected();
    void onTcpRemoteClose();
    void onTcpError(QAbstractSocket::SocketError error);
    void onUdpReadyRead();
    // One bounded batch of datagrams or piece of the TCP stream; what is left
    // is taken in a later turn.
    void readUdpBatch();
    void readTcpPiece();
    void drain();
    void announce(const QString& type);
    void stopHub();
    void resetDerivedData();
    void requestChime();
    void handleSentence(std::string_view sentence);

    Road road_;
    const LinkServices& services_;
    std::uint32_t connectionType_;
    // Owns the sockets; sockets set aside are deleted with it at the latest.
    std::unique_ptr<QObject> owner_;
    QTcpSocket* tcp_ = nullptr;
    QUdpSocket* udp_ = nullptr;
    bool tcpConnected_ = false;
    Timer poll_{POLL_MS};
    // Fires in a later turn of the event loop while a link has data left.
    Timer drain_{0, 1};
    // The UDP source's address, from the settings at connect.
    QHostAddress udpSource_;
    std::uint64_t droppedDatagrams_ = 0;
    RefusalLog foreignSenders_{QStringLiteral("UDP datagrams from other senders")};
    DemoConnection demo_;
    bool isDemoConnected_ = false;
    QHostAddress udpBindAddress_{QHostAddress::Any};
    std::shared_ptr<bool> alive_;
};

}  // namespace ulvar
