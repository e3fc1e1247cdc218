/*
 * Keeps the polar list current through a push channel: socket events arrive at listeners, messages
 * are reduced to an event name, and that name leads to a subscription, a pong or a new request for
 * the list. The constructor wires the socket but leaves it idle; connect() starts it once a token
 * is known and disconnect() ends it. Incoming text passes through onMessage(), and replies leave
 * through send(), which adds the id and the outer form.
 */
#include "cloud/WebsocketHandler.h"

#include "base/SystemLogger.h"
#include "cloud/CloudHandler.h"
#include "cloud/PolarFileHandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace ulvar {

namespace {

void debugLine(const QString& line) {
    SystemLogger::plainLine(line);
}

int randomMessageId() {
    // generateDouble() lies in [0, 1): 0 gives 65536, 0.5 gives 98304, and since 1 is never drawn
    // the result stays below 131072.
    const double r = QRandomGenerator::system()->generateDouble();
    return static_cast<int>((1.0 + r) * 65536.0);
}

}  // namespace

WebsocketHandler::WebsocketHandler(NetworkMonitor& network, const CloudEndpoints& endpoints,
                                   CloudHandler& cloud, PolarFileHandler& polarList,
                                   QList<QSslCertificate> extraCaCertificates, IdSource ids)
    : cloud_(cloud),
      polarList_(polarList),
      ids_(ids ? std::move(ids) : IdSource(randomMessageId)),
      websocket_(
          std::make_unique<WebSocket>(network, endpoints.websocket, endpoints.server, PROTOCOLS)) {
    websocket_->setExtraCaCertificates(extraCaCertificates);
    // No channel while no user is signed in, not even on a network change.
    websocket_->setReconnectEnabled(false);
    WebSocket& ws = *websocket_;
    ws.addEventListener(WebSocketEvent::OPEN, [this](Event&) {
        debugLine(QStringLiteral("Connected"));
        cloud_.getPolars();
    });
    ws.addEventListener(WebSocketEvent::CLOSED, [this](Event&) {
        debugLine(QStringLiteral("Disconnected"));
        polarList_.setStatus(PolarFileHandler::STATUS_NOT_SYNCED);
    });
    for (const QString& type : {WebSocketErrorEvent::CONNECTION_FAIL, WebSocketErrorEvent::IO_ERROR,
                                WebSocketErrorEvent::SECURITY_ERROR})
        ws.addEventListener(type, [this](Event& e) {
            debugLine(QStringLiteral("Connection Failure: ") +
                      static_cast<WebSocketErrorEvent&>(e).text);
            polarList_.setStatus(PolarFileHandler::STATUS_NOT_SYNCED);
        });
    ws.addEventListener(WebSocketEvent::MESSAGE, [this](Event& e) {
        const auto& message = static_cast<WebSocketEvent&>(e).message;
        if (message) onMessage(*message);
    });
}

WebsocketHandler::~WebsocketHandler() = default;

void WebsocketHandler::connect() {
    if (!cloud_.token()) return;
    // The constructor and disconnect() leave reconnection off, so each start has to turn it on
    // again.
    websocket_->setReconnectEnabled(true);
    websocket_->connect();
}

void WebsocketHandler::disconnect(bool waitForServer) {
    // Turned off before the close, so that the closing itself does not lead to a reconnect.
    websocket_->setReconnectEnabled(false);
    websocket_->close(waitForServer);
}

void WebsocketHandler::onMessage(const WebSocketMessage& message) {
    if (message.type != WebSocketMessage::TYPE_UTF8) return;
    debugLine(QStringLiteral("Got message: ") + message.utf8Data);
    // The user id names the channel to subscribe to; without one, even a greeting or a ping goes
    // unanswered.
    if (!cloud_.userId() || cloud_.userId()->isEmpty()) return;
    const auto doc = readCloudJson(message.utf8Data.toUtf8());
    if (!doc || !doc->isArray()) return;
    // The expected form is [["new_polar", ...]], and only the first inner array is looked at. On
    // an empty array first() yields an undefined value, which fails the test below.
    const QJsonValue first = doc->array().first();
    if (!first.isArray() || !first.toArray().first().isString()) return;
    const QString name = first.toArray().first().toString();
    if (name == u"client_connected") {
        send(QStringLiteral("websocket_rails.subscribe"),
             {{QStringLiteral("channel"), *cloud_.userId()}});
    } else if (name == u"websocket_rails.ping") {
        send(QStringLiteral("websocket_rails.pong"), {});
    } else if (name == u"new_polar" || name == u"deleted_polar") {
        if (cloud_.signedIn()) cloud_.getPolars();
    }
}

void WebsocketHandler::send(const QString& event, const QJsonObject& data) {
    // A pong goes out as ["websocket_rails.pong",{"data":{},"id":98304}], one array level less
    // than incoming events have.
    const QJsonArray message{
        event, QJsonObject{{QStringLiteral("id"), ids_()}, {QStringLiteral("data"), data}}};
    websocket_->sendUTF(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

}  // namespace ulvar
