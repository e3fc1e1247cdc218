#pragma once

// Test peers and helpers for the cloud client: an event-loop spin, a scripted
// raw-socket WebSocket server that shares no code with the client, throw-away
// certificates made with the openssl command, a fake network monitor and an
// event recorder.

#include "cloud/NetworkMonitor.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace ulvar {
class Event;
class WebSocket;
}  // namespace ulvar

namespace ulvar::test {

// Lets pending socket notices run (a few short turns of the loop).
void spinBriefly();

// Notices on demand; `active` answers hasActiveInterface().
class FakeNetworkMonitor final : public NetworkMonitor {
  public:
    bool hasActiveInterface() const override { return active; }
    void change() { notifyChange(); }
    bool active = true;
};

// Every event of a WebSocket as a line: "open", "closed", "message:<text>",
// "binary:<size>", "ping", "pong:<payload>", "frame:<opcode>", and
// "<type>:<text>" for the error events.
class EventLog {
  public:
    explicit EventLog(WebSocket& socket);
    QStringList lines;
    int count(const QString& line) const { return static_cast<int>(lines.count(line)); }
    // Every line starting with `prefix`.
    QStringList withPrefix(const QString& prefix) const;
    // Called for each "ping" before the default answer; may cancel it.
    std::function<void(Event&)> onPing;
};

// Captures the WebSocket log lines and the plain debug lines for its lifetime.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    QStringList lines;
};

// A frame as the peer sees it: the client's frames unmasked by the peer's own
// decoder.
struct PeerFrame {
    bool fin = false;
    int rsv = 0;
    int opcode = 0;
    bool masked = false;
    QByteArray maskKey;
    QByteArray payload;
    int headerSize = 0;
    // For a close frame: the status and the reason.
    int closeStatus() const;
    QByteArray closeReason() const { return payload.mid(2); }
};

// Decodes (and unmasks) every whole frame in `bytes`, independently of the
// client's frame code; a partial frame at the end is left out.
std::vector<PeerFrame> decodeFrames(const QByteArray& bytes);

// Server-side frame bytes, written independently of the client's frame code.
QByteArray serverFrame(int opcode, const QByteArray& payload, bool fin = true, int rsv = 0);
// A close frame from the server with a status (and reason).
QByteArray serverClose(int status, const QByteArray& reason = {});

// A raw WebSocket server on 127.0.0.1 and an ephemeral port, driven by the test:
// it accepts connections, collects what the client sends, and answers only
// what the test scripts.
class ScriptedPeer {
  public:
    ScriptedPeer();
    ~ScriptedPeer();

    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& path = QStringLiteral("/")) const;
    // Stops accepting; connecting to the port is then refused.
    void stopListening() { server_.close(); }

    int connections() const { return static_cast<int>(sockets_.size()); }
    bool waitForConnections(int n);
    // The newest connection.
    QTcpSocket* socket() const { return sockets_.empty() ? nullptr : sockets_.back().get(); }
    // Everything the newest connection (or the one at `index`) has received.
    const QByteArray& received(int index = -1) const {
        return index < 0 ? received_.back() : received_[static_cast<size_t>(index)];
    }

    // Waits for the newest connection's complete request header block.
    bool waitForRequest();
    QStringList requestLines() const;
    // A request header's value by name (any case), empty when absent.
    QString requestHeader(const QString& name) const;
    QString requestKey() const { return requestHeader(QStringLiteral("Sec-WebSocket-Key")); }
    // The accept value, computed by the peer for a key.
    static QByteArray acceptFor(const QString& key);
    // "HTTP/1.1 101 Switching Protocols" with Upgrade, Connection and the right
    // accept value, then `extraHeaders` (each ended by CR LF), then the empty line.
    QByteArray okResponse(const QByteArray& extraHeaders = {}) const;

    // Accept the next connection's handshake with the standard 101 answer.
    bool acceptHandshake(const QByteArray& extraHeaders = {});

    void send(const QByteArray& bytes);
    // One byte per write, with the loop turned between writes.
    void sendByteByByte(const QByteArray& bytes);
    // A TCP close without any close frame.
    void closeTcp();

    // The client's frames after the request, decoded.
    std::vector<PeerFrame> clientFrames() const;
    bool waitForClientFrames(size_t n);
    // Whether the client has closed the newest connection (or the one at `index`).
    bool clientClosed(int index = -1) const {
        return index < 0 ? closed_.back() : closed_[static_cast<size_t>(index)];
    }
    bool waitForClientClose();

  private:
    QTcpServer server_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
    std::vector<QByteArray> received_;
    std::vector<bool> closed_;
};

// The throw-away CA and leaf certificates, made once per test run with the
// openssl command in a temporary folder.
class TestCertificates {
  public:
    struct Pair {
        QList<QSslCertificate> chain;
        QSslKey key;
    };
    // Null when the openssl command is missing or failed; `error` says why.
    static const TestCertificates* get();

    QSslCertificate ca;
    // Signed by the CA for "localhost" and 127.0.0.1.
    Pair localhost;
    // Signed by the CA for "other.example" only.
    Pair otherHost;
    // Self-signed for "localhost" and 127.0.0.1.
    Pair selfSigned;
    static QString error;
    // The PEM files of the folder: "ca.pem", and "<name>.pem" with "<name>.key"
    // for the pairs "localhost", "other" and "self".
    QString file(const QString& name) const { return dir_.path() + u'/' + name; }

  private:
    TestCertificates() = default;
    bool make();
    QTemporaryDir dir_;
};

}  // namespace ulvar::test
