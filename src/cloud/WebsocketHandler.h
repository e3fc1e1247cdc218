#pragma once

#include "cloud/CloudEndpoints.h"
#include "cloud/WebSocket.h"

#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>
#include <memory>

namespace ulvar {

class CloudHandler;
class NetworkMonitor;
class PolarFileHandler;

// The push channel: a WebSocket to the service that carries websocket_rails
// event messages. It subscribes to the signed-in user's channel when the
// service greets it, answers the service's pings, and asks for the polar list
// again when it opens and when the service says a polar was added or deleted.
// A close or failure marks the list as not in step.
//
// A message only ever names an event: its content is never used, and the list
// it may trigger is asked for with the client's own sign-in.
class WebsocketHandler {
  public:
    static inline const QStringList PROTOCOLS = {QStringLiteral("permessage-deflate"),
                                                 QStringLiteral("client_max_window_bits")};
    // The message id n: 65536 to 131071, drawn afresh for each message.
    using IdSource = std::function<int()>;

    WebsocketHandler(NetworkMonitor& network, const CloudEndpoints& endpoints, CloudHandler& cloud,
                     PolarFileHandler& polarList, QList<QSslCertificate> extraCaCertificates = {},
                     IdSource ids = {});
    ~WebsocketHandler();
    WebsocketHandler(const WebsocketHandler&) = delete;
    WebsocketHandler& operator=(const WebsocketHandler&) = delete;

    // Only while a device token is known: turns reconnection on and connects
    // (nothing while connecting or open).
    void connect();
    void disconnect(bool waitForServer = true);
    bool connected() const { return websocket_->connected(); }

    WebSocket& websocket() { return *websocket_; }

  private:
    void onMessage(const WebSocketMessage& message);
    void send(const QString& event, const QJsonObject& data);

    CloudHandler& cloud_;
    PolarFileHandler& polarList_;
    IdSource ids_;
    std::unique_ptr<WebSocket> websocket_;
};

}  // namespace ulvar
