/*
 * Turns a base URL into the server and WebSocket endpoints, or into nothing when it holds more
 * than scheme, host and port.
 */
#include "cloud/CloudEndpoints.h"

#include <QHostAddress>
#include <QUrl>

namespace ulvar {

std::optional<CloudEndpoints> CloudEndpoints::forServer(const QString& baseUrl) {
    QString text = baseUrl.trimmed();
    while (text.endsWith(u'/')) text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    QString wsScheme;
    if (scheme == u"https") {
        wsScheme = QStringLiteral("wss");
    } else if (scheme == u"http") {
        // A host name that is not an IP address leaves this null, which is not loopback, so plain
        // http to it is refused.
        const QHostAddress address(url.host());
        if (url.host().compare(u"localhost", Qt::CaseInsensitive) != 0 && !address.isLoopback())
            return std::nullopt;
        wsScheme = QStringLiteral("ws");
    } else {
        return std::nullopt;
    }
    CloudEndpoints e;
    e.server = text;
    // The copy keeps the port: http on localhost:8080 becomes ws on localhost:8080.
    QUrl ws = url;
    ws.setScheme(wsScheme);
    ws.setPath(QStringLiteral("/websocket"));
    e.websocket = ws.toString();
    return e;
}

}  // namespace ulvar
