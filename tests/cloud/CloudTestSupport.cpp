/*
 * Gives the tests a WebSocket server they control byte by byte, records of events and log lines,
 * and throw-away TLS certificates. ScriptedPeer listens on a local port, collects what each
 * connection sends, and writes the bytes a test hands it, which serverFrame() and serverClose()
 * can build. In the other direction, clientFrames() decodes what followed the client's request.
 * The peer reads through Qt signals, so nothing arrives unless the event loop runs; its waitFor
 * methods spin the loop until a condition holds. The certificates come from the openssl command,
 * once per process.
 */
#include "CloudTestSupport.h"

#include "base/SystemLogger.h"
#include "cloud/WebSocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTimer>

namespace ulvar::test {

// Runs five short loops of about 2 ms each, so events queued in one round get their turn in the
// next. It ends by time and not on a condition, which suits checks that something did not happen.
void spinBriefly() {
    for (int i = 0; i < 5; ++i) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// ---- EventLog ----

EventLog::EventLog(WebSocket& socket) {
    using E = WebSocketEvent;
    using R = WebSocketErrorEvent;
    // The handlers capture this, so the log has to stay alive for as long as the socket can
    // dispatch events.
    for (const QString& type : {E::OPEN, E::CLOSED})
        socket.addEventListener(type, [this](Event& e) { lines << e.type(); });
    socket.addEventListener(E::MESSAGE, [this](Event& e) {
        const auto& m = *static_cast<WebSocketEvent&>(e).message;
        // A text "hi" is logged as "message:hi", but five binary bytes as "binary:5": the size
        // only, not the content.
        lines << (m.type == WebSocketMessage::TYPE_UTF8
                      ? QStringLiteral("message:") + m.utf8Data
                      : QStringLiteral("binary:") + QString::number(m.binaryData.size()));
    });
    socket.addEventListener(E::PING, [this](Event& e) {
        // Logged before the hook runs, so onPing already finds the ping in lines.
        lines << QStringLiteral("ping");
        if (onPing) onPing(e);
    });
    socket.addEventListener(E::PONG, [this](Event& e) {
        lines << QStringLiteral("pong:") +
                     QString::fromLatin1(static_cast<WebSocketEvent&>(e).frame->binaryPayload);
    });
    socket.addEventListener(E::FRAME, [this](Event& e) {
        // The opcode is written in decimal: a ping frame gives "frame:9" and a close frame
        // "frame:8".
        lines << QStringLiteral("frame:") +
                     QString::number(static_cast<WebSocketEvent&>(e).frame->opcode);
    });
    for (const QString& type :
         {R::CONNECTION_FAIL, R::ABNORMAL_CLOSE, R::IO_ERROR, R::SECURITY_ERROR})
        socket.addEventListener(type, [this](Event& e) {
            lines << e.type() + u':' + static_cast<WebSocketErrorEvent&>(e).text;
        });
}

// Keeps the order of the log. Given an event type, it also finds the lines that carry a colon and
// a text after that type.
QStringList EventLog::withPrefix(const QString& prefix) const {
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix)) out << l;
    return out;
}

// ---- LogCapture ----

LogCapture::LogCapture() {
    // Both setters are static, so captures share the same hooks and should not overlap.
    WebSocket::setLogger([this](const QString& line) { lines << line; });
    SystemLogger::setSink([this](const QString& line) { lines << line; });
}

LogCapture::~LogCapture() {
    // The hooks hold this; left in place, the next log line would be appended to a destroyed list.
    WebSocket::setLogger({});
    SystemLogger::setSink({});
}

// ---- frames as the peer writes and reads them ----

int PeerFrame::closeStatus() const {
    // A close frame may carry no status at all, which is reported as -1.
    if (payload.size() < 2) return -1;
    // The status is big-endian: bytes 0x03 0xE8 give 3 * 256 + 232 = 1000. The casts matter where
    // char is signed, since 0xE8 would otherwise turn negative and set the upper bits.
    return (static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]);
}

// Decodes the complete frames at the start of the buffer and stops at the first one that is cut
// short. It keeps no state, so a frame that has arrived in part simply appears in a later call
// with more bytes.
std::vector<PeerFrame> decodeFrames(const QByteArray& r) {
    std::vector<PeerFrame> frames;
    qsizetype pos = 0;
    auto byte = [&](qsizetype i) { return static_cast<unsigned char>(r[i]); };
    while (pos + 2 <= r.size()) {
        PeerFrame f;
        // The first byte packs three values: 0xC1 gives fin set, rsv 4 and opcode 1.
        f.fin = byte(pos) & 0x80;
        f.rsv = (byte(pos) >> 4) & 7;
        f.opcode = byte(pos) & 0x0F;
        f.masked = byte(pos + 1) & 0x80;
        quint64 n = byte(pos + 1) & 0x7F;
        qsizetype at = pos + 2;
        // Lengths up to 125 stand in the second byte itself; 126 means that the next 2 bytes hold
        // the length, 127 the next 8.
        const int extra = n == 126 ? 2 : n == 127 ? 8 : 0;
        if (at + extra > r.size()) break;
        if (extra) {
            n = 0;
            // Most significant byte first: 0x01 0x2C becomes 1 * 256 + 44 = 300.
            for (int i = 0; i < extra; ++i) n = (n << 8) | byte(at + i);
            at += extra;
        }
        if (f.masked) {
            if (at + 4 > r.size()) break;
            f.maskKey = r.mid(at, 4);
            at += 4;
        }
        if (at + static_cast<qsizetype>(n) > r.size()) break;
        f.payload = r.mid(at, static_cast<qsizetype>(n));
        // Clients mask their payload with a repeating 4-byte key; a second XOR with the same key
        // restores it.
        if (f.masked)
            for (qsizetype i = 0; i < f.payload.size(); ++i)
                f.payload[i] = static_cast<char>(f.payload[i] ^ f.maskKey[i % 4]);
        // Taken before pos moves on. A masked frame with 300 payload bytes has a header of 2 + 2 +
        // 4 = 8.
        f.headerSize = static_cast<int>(at - pos);
        pos = at + static_cast<qsizetype>(n);
        frames.push_back(f);
    }
    return frames;
}

// Builds an unmasked frame, as servers send them. Opcode, fin and rsv are not checked, so a test
// can also build frames that break the protocol.
QByteArray serverFrame(int opcode, const QByteArray& payload, bool fin, int rsv) {
    QByteArray out;
    out.append(static_cast<char>((fin ? 0x80 : 0) | (rsv << 4) | opcode));
    const quint64 n = static_cast<quint64>(payload.size());
    // Picks the shortest length form: 125 takes one byte, 126 becomes 126, 0x00, 0x7E, and 65536
    // is the first size to need the 8-byte form.
    if (n < 126) {
        out.append(static_cast<char>(n));
    } else if (n < 65536) {
        out.append(static_cast<char>(126));
        out.append(static_cast<char>(n >> 8)).append(static_cast<char>(n & 0xFF));
    } else {
        out.append(static_cast<char>(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.append(static_cast<char>((n >> shift) & 0xFF));
    }
    return out + payload;
}

QByteArray serverClose(int status, const QByteArray& reason) {
    QByteArray payload;
    payload.append(static_cast<char>(status >> 8)).append(static_cast<char>(status & 0xFF));
    return serverFrame(8, payload + reason);
}

// ---- ScriptedPeer ----

ScriptedPeer::ScriptedPeer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        // One newConnection signal can stand for several waiting connections, so the queue is
        // emptied each time.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            // The server is the parent of the sockets it hands out and would delete them with
            // itself; clearing the parent leaves their lifetime to sockets_.
            s->setParent(nullptr);
            // The same index addresses the socket, its bytes and its closed flag. The handlers
            // keep the index and not a reference, because the vectors may move their elements as
            // they grow.
            const size_t index = sockets_.size();
            sockets_.emplace_back(s);
            received_.emplace_back();
            closed_.push_back(false);
            QObject::connect(s, &QTcpSocket::readyRead, s,
                             [this, s, index] { received_[index] += s->readAll(); });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s, index] {
                // Takes the remaining bytes before the flag is set, so whoever sees the connection
                // closed also sees all its data.
                received_[index] += s->readAll();
                closed_[index] = true;
            });
        }
    });
}

ScriptedPeer::~ScriptedPeer() {
    // Drops the signal connections, not the TCP connection. A socket can still emit disconnected
    // while it is destroyed, and the handler would then write to members that are going away too.
    for (auto& s : sockets_) s->disconnect();
}

QString ScriptedPeer::url(const QString& path) const {
    return QStringLiteral("ws://127.0.0.1:%1%2").arg(port()).arg(path);
}

bool ScriptedPeer::waitForConnections(int n) {
    return spinUntil([&] { return connections() >= n; });
}

bool ScriptedPeer::waitForRequest() {
    return spinUntil([&] { return !sockets_.empty() && received().contains("\r\n\r\n"); });
}

QStringList ScriptedPeer::requestLines() const {
    const QByteArray& r = received();
    const qsizetype end = r.indexOf("\r\n\r\n");
    // Until the blank line that ends the headers is in, there are no lines at all rather than a
    // partial list.
    if (end < 0) return {};
    return QString::fromLatin1(r.left(end)).split(QStringLiteral("\r\n"));
}

QString ScriptedPeer::requestHeader(const QString& name) const {
    for (const QString& line : requestLines()) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// The handshake answer of RFC 6455: the key is used as text, not decoded, with the standard's
// fixed GUID appended. The 20 hash bytes become 28 Base64 characters.
QByteArray ScriptedPeer::acceptFor(const QString& key) {
    return QCryptographicHash::hash(key.toLatin1() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                    QCryptographicHash::Sha1)
        .toBase64();
}

// Each extra header must end in its own CRLF, because the blank line that closes the response
// follows directly.
QByteArray ScriptedPeer::okResponse(const QByteArray& extraHeaders) const {
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           acceptFor(requestKey()) + "\r\n" + extraHeaders + "\r\n";
}

bool ScriptedPeer::acceptHandshake(const QByteArray& extraHeaders) {
    // Waits for the first connection only. With one already there the condition holds at once, so
    // a test that expects a second must wait for it beforehand.
    if (!waitForConnections(connections() == 0 ? 1 : connections())) return false;
    if (!waitForRequest()) return false;
    send(okResponse(extraHeaders));
    return true;
}

void ScriptedPeer::send(const QByteArray& bytes) {
    socket()->write(bytes);
    socket()->flush();
}

void ScriptedPeer::sendByteByByte(const QByteArray& bytes) {
    for (const char c : bytes) {
        socket()->write(&c, 1);
        socket()->flush();
        // Running the loop after each byte lets the receiver read it on its own, which exercises
        // headers and frames that arrive in pieces.
        spinBriefly();
    }
}

void ScriptedPeer::closeTcp() {
    // Pending writes still go out, but no close frame is sent: the client just sees the TCP
    // connection end.
    socket()->disconnectFromHost();
}

std::vector<PeerFrame> ScriptedPeer::clientFrames() const {
    if (sockets_.empty()) return {};
    const qsizetype end = received().indexOf("\r\n\r\n");
    // The frames begin right after the request's blank line, hence the 4 bytes skipped. All are
    // decoded anew on each call.
    return end < 0 ? std::vector<PeerFrame>{} : decodeFrames(received().mid(end + 4));
}

bool ScriptedPeer::waitForClientFrames(size_t n) {
    return spinUntil([&] { return clientFrames().size() >= n; });
}

bool ScriptedPeer::waitForClientClose() {
    return spinUntil([&] { return !sockets_.empty() && clientClosed(); });
}

// ---- TestCertificates ----

QString TestCertificates::error;

const TestCertificates* TestCertificates::get() {
    // Made on the first call and then kept, failure included: after a failed attempt each later
    // call returns null without trying again, and error holds the reason.
    static std::unique_ptr<TestCertificates> made = [] {
        std::unique_ptr<TestCertificates> c(new TestCertificates);
        if (!c->make()) c.reset();
        return c;
    }();
    return made.get();
}

namespace {

bool run(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    // Merged so that the readAll() below also returns what openssl writes to standard error, which
    // is where it explains a failure.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted(10000)) {
        TestCertificates::error = QStringLiteral("the openssl command could not be started");
        return false;
    }
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        TestCertificates::error = QStringLiteral("openssl ") + args.join(u' ') +
                                  QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too; the file is closed when f goes out of scope.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// With -nodes the private key is written unencrypted, so it can be loaded later without a
// passphrase.
const QStringList EC_KEY = {
    QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

}  // namespace

bool TestCertificates::make() {
    if (!dir_.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString d = dir_.path();
    const QString leafExt = QStringLiteral(
        "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
        "extendedKeyUsage=serverAuth\n");
    // Both leaves come from the same CA and differ in their names, so a client on localhost that
    // accepts this CA can object to the second only for its name.
    if (!writeFile(d + "/localhost.ext",
                   (leafExt + "subjectAltName=DNS:localhost,IP:127.0.0.1\n").toLatin1()) ||
        !writeFile(d + "/other.ext", (leafExt + "subjectAltName=DNS:other.example\n").toLatin1())) {
        error = QStringLiteral("could not write the extension files");
        return false;
    }
    // The CA, then each leaf from a request signed by it, then the self-signed one.
    if (!run(d, QStringList{"req", "-x509"} + EC_KEY +
                    QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                "/CN=Ulvar Throw-away Test CA", "-addext",
                                "basicConstraints=critical,CA:TRUE", "-addext",
                                "keyUsage=critical,keyCertSign,cRLSign"}))
        return false;
    for (const QString& name : {QStringLiteral("localhost"), QStringLiteral("other")}) {
        const QString cn = name == u"other" ? QStringLiteral("other.example") : name;
        if (!run(d, QStringList{"req"} + EC_KEY +
                        QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj",
                                    "/CN=" + cn}) ||
            !run(d, {"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                     "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile",
                     name + ".ext"}))
            return false;
    }
    // The counterpart: the names fit localhost, but the CA has not signed it.
    if (!run(d, QStringList{"req", "-x509"} + EC_KEY +
                    QStringList{"-keyout", "self.key", "-out", "self.pem", "-days", "2", "-subj",
                                "/CN=localhost", "-addext",
                                "subjectAltName=DNS:localhost,IP:127.0.0.1"}))
        return false;

    auto pair = [&](const QString& name) {
        Pair p;
        p.chain = QSslCertificate::fromData(readFile(d + "/" + name + ".pem"));
        // The key type has to be given and must match EC_KEY. A file that cannot be read yields an
        // empty chain or a null key, which the check below catches.
        p.key = QSslKey(readFile(d + "/" + name + ".key"), QSsl::Ec);
        return p;
    };
    const QList<QSslCertificate> cas = QSslCertificate::fromData(readFile(d + "/ca.pem"));
    localhost = pair(QStringLiteral("localhost"));
    otherHost = pair(QStringLiteral("other"));
    selfSigned = pair(QStringLiteral("self"));
    if (cas.isEmpty() || localhost.chain.isEmpty() || localhost.key.isNull() ||
        otherHost.chain.isEmpty() || otherHost.key.isNull() || selfSigned.chain.isEmpty() ||
        selfSigned.key.isNull()) {
        error = QStringLiteral("the certificates made by openssl could not be read");
        return false;
    }
    ca = cas.front();
    return true;
}

}  // namespace ulvar::test
