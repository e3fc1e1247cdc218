#include "link/SocketDispatcher.h"

#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UnitKinds.h"
#include "hub/ParserNotifier.h"
#include "link/SocketEvent.h"
#include "logs/NmeaLogger.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"

#include <QNetworkDatagram>
#include <QObject>
#include <QTcpSocket>
#include <QUdpSocket>

namespace ulvar {

namespace {

// Sets a socket aside: none of its signals reach us any more, so a local close
// can never run as a remote close or an error.
void discard(QObject* socket) {
    if (!socket) return;
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    if (auto* s = qobject_cast<QAbstractSocket*>(socket)) s->abort();
    socket->deleteLater();
}

}  // namespace

SocketDispatcher::SocketDispatcher(const Road& road, const LinkServices& services)
    : road_(road),
      services_(services),
      connectionType_(static_cast<std::uint32_t>(road.settings.connectionType())),
      owner_(std::make_unique<QObject>()),
      alive_(std::make_shared<bool>(true)) {
    newTcpSocket();
    newUdpSocket();
    poll_.onTick = [this] { poll(); };
    drain_.onTick = [this] { drain(); };
    demo_.onSegment = [this](const QByteArray& bytes) { handleSocketData(bytes); };
    demo_.onEnd = [this] {
        // From the first line again, with a fresh hub and fresh derived data.
        stopDemoConnect();
        connectDemo();
    };
    road_.statuses.setSocketStatus(false);
}

SocketDispatcher::~SocketDispatcher() {
    *alive_ = false;
    if (tcp_) QObject::disconnect(tcp_, nullptr, nullptr, nullptr);
    if (udp_) QObject::disconnect(udp_, nullptr, nullptr, nullptr);
}

void SocketDispatcher::newTcpSocket() {
    discard(tcp_);
    tcp_ = new QTcpSocket(owner_.get());
    // Qt reads no further ahead than this; the sender waits meanwhile.
    tcp_->setReadBufferSize(TCP_READ_BUFFER);
    if (connectionType_ == TCP) drain_.reset();
    tcpConnected_ = false;
    QObject::connect(tcp_, &QTcpSocket::connected, owner_.get(), [this] { onTcpConnected(); });
    QObject::connect(tcp_, &QTcpSocket::disconnected, owner_.get(), [this] { onTcpRemoteClose(); });
    QObject::connect(tcp_, &QTcpSocket::errorOccurred, owner_.get(),
                     [this](QAbstractSocket::SocketError e) { onTcpError(e); });
    QObject::connect(tcp_, &QTcpSocket::readyRead, owner_.get(), [this] {
        // A drain on its way takes this data in its turn.
        if (!drain_.running()) readTcpPiece();
    });
}

void SocketDispatcher::newUdpSocket() {
    discard(udp_);
    udp_ = new QUdpSocket(owner_.get());
    if (connectionType_ == UDP) drain_.reset();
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

void SocketDispatcher::resetDerivedData() {
    if (services_.derivedData) services_.derivedData->resetHandlerDatas();
}

void SocketDispatcher::requestChime() {
    if (services_.dataChime) services_.dataChime->playSound();
}

void SocketDispatcher::stopHub() {
    road_.hub.stop();
    resetDerivedData();
}

void SocketDispatcher::connectDisconnect() {
    if (road_.statuses.socketStatus() && !isDemoConnected_)
        close();
    else
        connect();
}

void SocketDispatcher::prepareForNewData() {
    Direction::setIsVariationValid(false);
    Direction::setVariation(0);
    NmeaPacketer::reset();
    // No value of one source may survive into the next: a parser's record
    // would otherwise come back with fields the new source never sent.
    road_.parsers.resetRecords();
    resetDerivedData();
}

void SocketDispatcher::connect() {
    stopDemoConnect();
    prepareForNewData();
    const SettingsConfigs& settings = road_.settings;
    if (connectionType_ == TCP) {
        if (tcp_->state() != QAbstractSocket::ConnectedState) {
            // A connect still pending from an earlier request is dropped first.
            if (tcp_->state() != QAbstractSocket::UnconnectedState) newTcpSocket();
            tcp_->connectToHost(settings.host(), static_cast<quint16>(settings.port()));
        }
    } else {
        if (udp_->state() == QAbstractSocket::BoundState) newUdpSocket();
        if (!udp_->bind(udpBindAddress_, static_cast<quint16>(settings.ownUDPPort()))) {
            SystemLogger::Debug(QStringLiteral("UDP bind failed: ") + udp_->errorString());
            if (services_.notifications)
                services_.notifications->createWarning(WARNING_TYPE, UDP_BIND_FAILED,
                                                       WARNING_PRIORITY);
            newUdpSocket();
            return;
        }
        const QHostAddress host(settings.host());
        udpSource_ = host;
        const qint64 sent =
            host.isNull()
                ? -1
                : udp_->writeDatagram(QByteArray("u"), host, static_cast<quint16>(settings.port()));
        if (sent != 1) {
            SystemLogger::Debug(QStringLiteral("UDP send failed: ") + udp_->errorString());
            if (services_.notifications)
                services_.notifications->createWarning(WARNING_TYPE, UDP_SEND_FAILED,
                                                       WARNING_PRIORITY);
            // Not left bound: a port that was never woken would look like a live link.
            newUdpSocket();
            return;
        }
    }
    road_.hub.start();
}

void SocketDispatcher::setConnected() {
    Statuses& status = road_.statuses;
    if (status.socketStatus()) return;
    status.setSocketStatus(getStatus() == 1);
    announce(SocketEvent::CONNECTED);
    if (services_.connectionSection) services_.connectionSection->setEnableSimulation(false);
    requestChime();
    if (services_.stateSaver) services_.stateSaver->start();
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
    // Without a notification layer there is no one to ask: the link stays up
    // rather than closing unasked.
    if (!services_.notifications) {
        SystemLogger::Error(QStringLiteral("no notification layer to confirm the close"));
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    services_.notifications->createAlert(
        ALERT_TYPE, CLOSE_QUESTION, ALERT_PRIORITY,
        [this, alive] {
            // The link may have gone while the question was open.
            if (auto a = alive.lock(); a && *a && getStatus() == 1) closeLink();
        },
        nullptr);
}

void SocketDispatcher::dropSockets() {
    poll_.stop();
    drain_.reset();
    if (tcp_->state() != QAbstractSocket::UnconnectedState) newTcpSocket();
    if (udp_->state() != QAbstractSocket::UnconnectedState) newUdpSocket();
    tcpConnected_ = false;
}

void SocketDispatcher::closeLink() {
    dropSockets();
    road_.statuses.setSocketStatus(getStatus() == 1);
    if (services_.stateSaver) services_.stateSaver->save();
    stopHub();
    announce(SocketEvent::DISCONNECTED);
    if (services_.connectionSection) services_.connectionSection->setEnableSimulation(true);
}

void SocketDispatcher::onTcpRemoteClose() {
    // Only a link that was up can be closed by the far side; a connect that
    // fails ends in onTcpError.
    if (!tcpConnected_) return;
    tcpConnected_ = false;
    if (services_.stateSaver) services_.stateSaver->save();  // while the status is still set
    road_.statuses.setSocketStatus(getStatus() == 1);
    poll_.stop();
    announce(SocketEvent::DISCONNECTED);
    if (services_.connectionSection) services_.connectionSection->setEnableSimulation(true);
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
            road_.statuses.setSocketStatus(getStatus() == 1);
            announce(SocketEvent::DISCONNECTED);
            if (services_.connectionSection) services_.connectionSection->setEnableSimulation(true);
            return;
        default:
            break;
    }
    const bool wasUp = tcpConnected_;
    const QString reason = tcp_->errorString();
    // The socket is done with; its own close must not run as a remote close.
    newTcpSocket();
    poll_.stop();
    if (services_.notifications)
        services_.notifications->createWarning(
            WARNING_TYPE, wasUp ? CONNECTION_LOST : CONNECT_FAILED, WARNING_PRIORITY);
    // A connect that failed: do not leave the hub ticking for a source that
    // never came.
    if (!wasUp && !isDemoConnected_) stopHub();
    road_.statuses.setSocketStatus(isDemoConnected_ ? true : getStatus() == 1);
    SystemLogger::Debug(QStringLiteral("TCP error: ") + reason);
    announce(SocketEvent::DISCONNECTED);
    if (services_.connectionSection) services_.connectionSection->setEnableSimulation(true);
}

void SocketDispatcher::onUdpReadyRead() {
    // A drain on its way takes these datagrams in its turn.
    if (!drain_.running()) readUdpBatch();
}

void SocketDispatcher::drain() {
    if (connectionType_ == UDP)
        readUdpBatch();
    else
        readTcpPiece();
}

bool SocketDispatcher::isSourceAddress(const QHostAddress& source, const QHostAddress& sender) {
    // A socket bound on every address reports IPv4 senders as mapped IPv6.
    return !source.isNull() && sender.isEqual(source, QHostAddress::TolerantConversion);
}

void SocketDispatcher::readUdpBatch() {
    // Each datagram is handled to the end before the next; a listener may
    // close the link meanwhile, which puts a fresh socket in place. Foreign
    // datagrams count towards the batch too, so they cannot hold the loop either.
    QUdpSocket* socket = udp_;
    for (int n = 0; n < UDP_BATCH && socket == udp_ && socket->hasPendingDatagrams(); ++n) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!isSourceAddress(udpSource_, datagram.senderAddress())) {
            ++droppedDatagrams_;
            const QByteArray sender = (datagram.senderAddress().toString() + u':' +
                                       QString::number(datagram.senderPort()))
                                          .toLatin1();
            foreignSenders_.refuse("UDP datagram from another sender than the source: ",
                                   std::string_view(sender.constData(), sender.size()));
            continue;
        }
        setConnected();
        if (socket != udp_) return;  // closed by a listener of "connected"
        handleSocketData(datagram.data());
    }
    if (socket == udp_ && socket->hasPendingDatagrams()) drain_.start();
}

void SocketDispatcher::readTcpPiece() {
    QTcpSocket* socket = tcp_;
    const QByteArray bytes = socket->read(TCP_PIECE);
    if (!bytes.isEmpty()) handleSocketData(bytes);
    // A listener may have closed the link meanwhile.
    if (socket == tcp_ && tcp_->bytesAvailable() > 0) drain_.start();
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
    road_.settings.setConnectionType(static_cast<std::int32_t>(type));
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
    road_.statuses.setSocketStatus(true);
    prepareForNewData();
    road_.hub.reset();
    demo_.start();
    isDemoConnected_ = true;
}

void SocketDispatcher::stopDemoConnect() {
    road_.statuses.setSocketStatus(false);
    demo_.stop();
    isDemoConnected_ = false;
    stopHub();
}

void SocketDispatcher::handleSocketData(QByteArrayView bytes) {
    if (!isDemoConnected_) road_.nmeaLog.writeLog(bytes);
    NmeaPacketer::readPacket(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())),
                             [this](std::string_view sentence) { handleSentence(sentence); });
}

void SocketDispatcher::handleSentence(std::string_view sentence) {
    const NmeaMessage* parser = road_.parsers.interpret(sentence);
    if (!parser) return;
    // Every recognised sentence is worth the chime, usable or not.
    requestChime();
    const std::optional<NmeaPair> pair = parser->process();
    if (!pair) return;
    if (services_.ais) {
        if (!pair->aisSentence.empty()) services_.ais->aisSentence(pair->aisSentence);
        // The own ship moves before the hub hears of the fix's record.
        if (pair->gpsFix) services_.ais->gpsFix(*pair->gpsFix);
    }
    if (pair->data) road_.hub.updateSailDatas(*pair);
}

}  // namespace ulvar
