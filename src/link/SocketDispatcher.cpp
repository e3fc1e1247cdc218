#include "link/SocketDispatcher.h"

#include "core/Settings.h"
#include "base/SystemLogger.h"
#include "core/UnitKinds.h"
#include "hub/DataChime.h"
#include "hub/NeighbourServices.h"
#include "nmea/NmeaInterpreter.h"
#include "logs/NmeaLogger.h"
#include "nmea/NmeaPacketer.h"
#include "hub/ParserNotifier.h"
#include "link/SocketEvent.h"

#include <QNetworkDatagram>
#include <QObject>
#include <QTcpSocket>
#include <QUdpSocket>

namespace ulvar {

namespace {

std::unique_ptr<SocketDispatcher>& slot() {
    static std::unique_ptr<SocketDispatcher> dispatcher;
    return dispatcher;
}

// Sets a socket aside: none of its signals reach us any more, so a local close
// can never run as a remote close or an error.
void discard(QObject* socket) {
    if (!socket) return;
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    if (auto* s = qobject_cast<QAbstractSocket*>(socket)) s->abort();
    socket->deleteLater();
}

}  // namespace

SocketDispatcher& SocketDispatcher::instance() {
    auto& d = slot();
    if (!d) d.reset(new SocketDispatcher());
    return *d;
}

void SocketDispatcher::resetForTests() {
    slot().reset();
}

SocketDispatcher::SocketDispatcher()
    : connectionType_(static_cast<std::uint32_t>(SettingsConfigs::instance().connectionType())),
      owner_(std::make_unique<QObject>()),
      alive_(std::make_shared<bool>(true)) {
    newTcpSocket();
    newUdpSocket();
    poll_.onTick = [this] { poll(); };
    demo_.onSegment = [this](const QString& text) { handleSocketData(text); };
    demo_.onEnd = [this] {
        // From the first line again, with a fresh hub and fresh derived data.
        stopDemoConnect();
        connectDemo();
    };
    Statuses::instance().setSocketStatus(false);
}

SocketDispatcher::~SocketDispatcher() {
    *alive_ = false;
    if (tcp_) QObject::disconnect(tcp_, nullptr, nullptr, nullptr);
    if (udp_) QObject::disconnect(udp_, nullptr, nullptr, nullptr);
}

void SocketDispatcher::newTcpSocket() {
    discard(tcp_);
    tcp_ = new QTcpSocket(owner_.get());
    tcpConnected_ = false;
    tcpDecoder_.resetState();
    QObject::connect(tcp_, &QTcpSocket::connected, owner_.get(), [this] { onTcpConnected(); });
    QObject::connect(tcp_, &QTcpSocket::disconnected, owner_.get(), [this] { onTcpRemoteClose(); });
    QObject::connect(tcp_, &QTcpSocket::errorOccurred, owner_.get(),
                     [this](QAbstractSocket::SocketError e) { onTcpError(e); });
    QObject::connect(tcp_, &QTcpSocket::readyRead, owner_.get(), [this] {
        const QByteArray bytes = tcp_->readAll();
        handleSocketData(tcpDecoder_.decode(bytes));
    });
}

void SocketDispatcher::newUdpSocket() {
    discard(udp_);
    udp_ = new QUdpSocket(owner_.get());
    QObject::connect(udp_, &QUdpSocket::readyRead, owner_.get(), [this] { onUdpReadyRead(); });
    QObject::connect(
        udp_, &QUdpSocket::errorOccurred, owner_.get(),
        [](QAbstractSocket::SocketError) { SystemLogger::Debug(QStringLiteral("UDP IO ERROR")); });
    QObject::connect(udp_, &QUdpSocket::disconnected, owner_.get(),
                     [] { SystemLogger::Debug(QStringLiteral("UDP CLOSED")); });
}

int SocketDispatcher::getStatus() const {
    if (connectionType_ == TCP) return tcp_->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return udp_->state() == QAbstractSocket::BoundState ? 1 : 0;
}

void SocketDispatcher::announce(const QString& type) {
    SocketEvent event(type);
    dispatchEvent(event);
}

void SocketDispatcher::stopHub() {
    ParserNotifier::instance().stop();
    NeighbourServices::derivedData().resetHandlerDatas();
}

void SocketDispatcher::connectDisconnect() {
    if (Statuses::instance().socketStatus() && !isDemoConnected_)
        close();
    else
        connect();
}

void SocketDispatcher::prepareForNewData() {
    Direction::setIsVariationValid(false);
    Direction::setVariation(0);
    NmeaPacketer::reset();
    NeighbourServices::derivedData().resetHandlerDatas();
}

void SocketDispatcher::connect() {
    stopDemoConnect();
    prepareForNewData();
    SettingsConfigs& settings = SettingsConfigs::instance();
    if (connectionType_ == TCP) {
        if (tcp_->state() != QAbstractSocket::ConnectedState) {
            // A connect still pending from an earlier request is dropped first.
            if (tcp_->state() != QAbstractSocket::UnconnectedState) newTcpSocket();
            tcpDecoder_.resetState();
            tcp_->connectToHost(settings.host(), static_cast<quint16>(settings.port()));
        }
    } else {
        if (udp_->state() == QAbstractSocket::BoundState) newUdpSocket();
        if (!udp_->bind(udpBindAddress_, static_cast<quint16>(settings.ownUDPPort()))) {
            SystemLogger::Debug(QStringLiteral("UDP bind failed: ") + udp_->errorString());
            NeighbourServices::notifications().createWarning(WARNING_TYPE, UDP_BIND_FAILED,
                                                             WARNING_PRIORITY);
            newUdpSocket();
            return;
        }
        const QHostAddress host(settings.host());
        const qint64 sent =
            host.isNull()
                ? -1
                : udp_->writeDatagram(QByteArray("u"), host, static_cast<quint16>(settings.port()));
        if (sent != 1) {
            SystemLogger::Debug(QStringLiteral("UDP send failed: ") + udp_->errorString());
            NeighbourServices::notifications().createWarning(WARNING_TYPE, UDP_SEND_FAILED,
                                                             WARNING_PRIORITY);
            // Not left bound: a port that was never woken would look like a live link.
            newUdpSocket();
            return;
        }
    }
    ParserNotifier::instance().start();
}

void SocketDispatcher::setConnected() {
    Statuses& status = Statuses::instance();
    if (status.socketStatus()) return;
    status.setSocketStatus(getStatus() == 1);
    announce(SocketEvent::CONNECTED);
    NeighbourServices::connectionSection().setEnableSimulation(false);
    DataChime::request();
    NeighbourServices::stateSaver().start();
}

void SocketDispatcher::onTcpConnected() {
    tcpConnected_ = true;
    poll_.start();
    setConnected();
}

void SocketDispatcher::poll() {
    if (tcp_->state() == QAbstractSocket::ConnectedState) {
        tcp_->write("u", 1);
        tcp_->flush();
    } else {
        poll_.stop();
    }
}

void SocketDispatcher::close(bool withMessage) {
    if (getStatus() != 1) return;
    if (!withMessage) {
        closeLink();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    NeighbourServices::notifications().createAlert(
        ALERT_TYPE, CLOSE_QUESTION, ALERT_PRIORITY,
        [this, alive] {
            // The link may have gone while the question was open.
            if (auto a = alive.lock(); a && *a && getStatus() == 1) closeLink();
        },
        nullptr);
}

void SocketDispatcher::dropSockets() {
    poll_.stop();
    if (tcp_->state() != QAbstractSocket::UnconnectedState) newTcpSocket();
    if (udp_->state() != QAbstractSocket::UnconnectedState) newUdpSocket();
    tcpConnected_ = false;
}

void SocketDispatcher::closeLink() {
    dropSockets();
    Statuses::instance().setSocketStatus(getStatus() == 1);
    NeighbourServices::stateSaver().save();
    stopHub();
    announce(SocketEvent::DISCONNECTED);
    NeighbourServices::connectionSection().setEnableSimulation(true);
}

void SocketDispatcher::onTcpRemoteClose() {
    // Only a link that was up can be closed by the far side; a connect that
    // fails ends in onTcpError.
    if (!tcpConnected_) return;
    tcpConnected_ = false;
    NeighbourServices::stateSaver().save();  // while the status is still set
    Statuses::instance().setSocketStatus(getStatus() == 1);
    poll_.stop();
    announce(SocketEvent::DISCONNECTED);
    NeighbourServices::connectionSection().setEnableSimulation(true);
}

void SocketDispatcher::onTcpError(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            return;  // the close itself follows as "disconnected"
        case QAbstractSocket::NetworkError:
            SystemLogger::Debug(QStringLiteral("network error"));
            return;
        case QAbstractSocket::SslHandshakeFailedError:
        case QAbstractSocket::SslInternalError:
        case QAbstractSocket::SslInvalidUserDataError:
            newTcpSocket();
            Statuses::instance().setSocketStatus(getStatus() == 1);
            announce(SocketEvent::DISCONNECTED);
            NeighbourServices::connectionSection().setEnableSimulation(true);
            return;
        default:
            break;
    }
    const bool wasUp = tcpConnected_;
    const QString reason = tcp_->errorString();
    // The socket is done with; its own close must not run as a remote close.
    newTcpSocket();
    poll_.stop();
    if (wasUp) {
        NeighbourServices::notifications().createWarning(WARNING_TYPE, CONNECTION_LOST,
                                                         WARNING_PRIORITY);
    } else {
        // A connect that failed: say so, and do not leave the hub ticking for
        // a source that never came.
        NeighbourServices::notifications().createWarning(WARNING_TYPE, CONNECT_FAILED,
                                                         WARNING_PRIORITY);
        if (!isDemoConnected_) stopHub();
    }
    Statuses::instance().setSocketStatus(isDemoConnected_ ? true : getStatus() == 1);
    SystemLogger::Debug(QStringLiteral("TCP error: ") + reason);
    announce(SocketEvent::DISCONNECTED);
    NeighbourServices::connectionSection().setEnableSimulation(true);
}

void SocketDispatcher::onUdpReadyRead() {
    // Each datagram is handled to the end before the next; a listener may
    // close the link meanwhile, which puts a fresh socket in place.
    QUdpSocket* socket = udp_;
    while (socket == udp_ && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        setConnected();
        if (socket != udp_) break;  // closed by a listener of "connected"
        handleSocketData(QString::fromUtf8(datagram.data()));
    }
}

void SocketDispatcher::setConnectionType(std::uint32_t type) {
    if (getStatus() == 1) {
        closeLink();
    } else if (tcp_->state() != QAbstractSocket::UnconnectedState ||
               udp_->state() != QAbstractSocket::UnconnectedState) {
        // A connect still pending: dropped, and the hub stops waiting for it.
        dropSockets();
        stopHub();
    }
    connectionType_ = type;
    SettingsConfigs::instance().setConnectionType(static_cast<std::int32_t>(type));
}

void SocketDispatcher::connectDemo() {
    if (!demo_.hasLines()) {
        SystemLogger::Error(QStringLiteral("demo log missing or empty: nothing to replay"));
        return;
    }
    // Live and demo data never mix: a bound or pending socket goes first, and
    // a link that was up is closed as the user's close would, without asking.
    if (getStatus() == 1)
        closeLink();
    else
        dropSockets();
    Statuses::instance().setSocketStatus(true);
    prepareForNewData();
    ParserNotifier::instance().reset();
    demo_.start();
    isDemoConnected_ = true;
}

void SocketDispatcher::stopDemoConnect() {
    Statuses::instance().setSocketStatus(false);
    demo_.stop();
    isDemoConnected_ = false;
    stopHub();
}

void SocketDispatcher::handleSocketData(const QString& text) {
    if (!isDemoConnected_) NmeaLogger::instance().writeLog(text);
    const QByteArray bytes = text.toUtf8();
    ParserNotifier& hub = ParserNotifier::instance();
    NmeaPacketer::readPacket(
        std::string_view(bytes.constData(), bytes.size()), [&hub](std::string_view sentence) {
            const auto pair = NmeaInterpreter::processWithMessageCode(sentence);
            if (pair && pair->data) hub.updateSailDatas(*pair);
        });
}

}  // namespace ulvar
