#pragma once

#include <QString>

#include <optional>

namespace ulvar {

// Where the cloud service is reached: its HTTPS base URL (no trailing "/") and
// its secure WebSocket URL. The built-in values are placeholders under a
// reserved example domain; the composition root passes them in, so tests and
// local runs can point the client at a server on the loopback instead.
struct CloudEndpoints {
    static inline const QString BUILT_IN_SERVER = QStringLiteral("https://cloud.example.com");
    static inline const QString BUILT_IN_WEBSOCKET =
        QStringLiteral("wss://cloud.example.com/websocket");

    QString server = BUILT_IN_SERVER;
    QString websocket = BUILT_IN_WEBSOCKET;

    // The endpoints of a server given as a base URL ("https://host:port"): its
    // WebSocket URL has the matching scheme and the path "/websocket". Plain
    // http is taken only for a loopback host, so the sign-in headers never
    // cross a network in the clear. Nothing for anything else.
    static std::optional<CloudEndpoints> forServer(const QString& baseUrl);
};

}  // namespace ulvar
