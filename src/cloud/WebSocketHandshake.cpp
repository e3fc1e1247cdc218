/*
 * Carries out the client's side of the opening handshake, from splitting the URI to judging the
 * server's answer. The parsed URI and a fresh random key go into the request text; the reader then
 * gathers the response header block across as many calls as it takes, leaving later bytes in the
 * input. The check needs that block together with the same key and subprotocol list that were
 * sent, since it recomputes the expected accept value from the key. Bad caller input throws,
 * whereas a bad response comes back as a failure text.
 */
#include "cloud/WebSocketHandshake.h"

#include "cloud/InputBuffer.h"
#include "cloud/WebSocketEvent.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <stdexcept>

namespace ulvar {

namespace {

// Fixed by RFC 6455 and appended to the key by client and server alike; with one character
// changed, no conforming server's accept value would match.
const QByteArray ACCEPT_GUID = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");

// IPv6 literals go into the Host line and the URI text in brackets.
QString bracketed(const QString& host) {
    // Without brackets the address's own colons would run into the port: "::1" with port 8080 must
    // become "[::1]:8080".
    return host.contains(u':') ? u'[' + host + u']' : host;
}

// Removes only spaces and tabs, and only at the ends. For empty or all-blank text both indexes
// meet and the result is empty.
QString trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
    return s.mid(b, e - b).toString();
}

}  // namespace

// The scheme is tested before validity and host, so a text with a foreign scheme gets the scheme
// message even when it has no host either.
WebSocketUri WebSocketUri::parse(const QString& uri) {
    const QUrl url(uri);
    const QString scheme = url.scheme().toLower();
    if (scheme != u"ws" && scheme != u"wss")
        throw std::invalid_argument(("Unsupported scheme: " + scheme).toStdString());
    if (!url.isValid() || url.host().isEmpty())
        throw std::invalid_argument(("Invalid WebSocket URI: " + uri).toStdString());
    WebSocketUri out;
    out.secure = scheme == u"wss";
    out.host = url.host(QUrl::FullyEncoded);
    const int port = url.port();
    // QUrl reports -1 when the URI names no port, and an explicit 0 is treated the same way.
    // defaultPort() reads out.secure, so that field has to be set before this line.
    out.port = port > 0 ? static_cast<std::uint16_t>(port) : out.defaultPort();
    // The encoded form keeps raw spaces out of the request line, where a space separates the
    // parts. Path "/chat" with query "a=1" gives "/chat?a=1"; a fragment is not carried over.
    out.resource = url.path(QUrl::FullyEncoded);
    if (out.resource.isEmpty()) out.resource = QStringLiteral("/");
    const QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) out.resource += u'?' + query;
    return out;
}

QString WebSocketUri::hostHeader() const {
    QString h = bracketed(host);
    // The comparison depends on the scheme: port 443 is left out for "wss" but written for "ws".
    if (port != defaultPort()) h += u':' + QString::number(port);
    return h;
}

QString WebSocketUri::text() const {
    return (secure ? QStringLiteral("wss://") : QStringLiteral("ws://")) + hostHeader() + resource;
}

void checkSubprotocol(const QString& protocol) {
    static const QString separators = QStringLiteral("()<>@,;:\\\"/[]?={} \t");
    for (const QChar c : protocol) {
        // The range 33 to 126 shuts out control characters, the space, DEL and everything beyond
        // ASCII, so a name that passes cannot end its header line. The comma is barred as a
        // separator because the request joins the names with ", ".
        if (c.unicode() < 33 || c.unicode() > 126 || separators.contains(c))
            throw WebSocketError(QStringLiteral("Illegal character '") + c +
                                 QStringLiteral("' in subprotocol."));
    }
}

// The hash runs over the Base64 text of the key as sent, not over the 16 bytes it encodes. The
// 20-byte SHA-1 digest becomes 28 characters.
QString webSocketAcceptValue(const QString& base64Key) {
    return QString::fromLatin1(
        QCryptographicHash::hash(base64Key.toLatin1() + ACCEPT_GUID, QCryptographicHash::Sha1)
            .toBase64());
}

QString newWebSocketKey() {
    // Four 32-bit words make the 16 bytes; their byte order is irrelevant because the content is
    // random.
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words.data()), 16).toBase64());
}

QByteArray webSocketRequest(const WebSocketUri& uri, const QString& base64Key,
                            const QString& origin, const std::optional<QStringList>& protocols,
                            const QString& greeting) {
    QStringList lines;
    lines << QStringLiteral("GET ") + uri.resource + QStringLiteral(" HTTP/1.1")
          << QStringLiteral("Host: ") + uri.hostHeader() << QStringLiteral("Upgrade: websocket")
          << QStringLiteral("Connection: Upgrade")
          << QStringLiteral("Sec-WebSocket-Key: ") + base64Key
          << QStringLiteral("Custom-header: ") + greeting;
    if (!origin.isEmpty()) lines << QStringLiteral("Origin: ") + origin;
    lines << QStringLiteral("Sec-WebSocket-Version: 13");
    if (protocols) lines << QStringLiteral("Sec-WebSocket-Protocol: ") + protocols->join(u", ");
    // This empty entry produces the blank line that ends the header block: joining puts CR LF
    // after the last header, and the CR LF appended below follows directly, giving "13\r\n\r\n"
    // when the version line is last.
    lines << QString();
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Collected text survives between calls, so a response split over several reads is put together
// here. NeedMore means the input ran dry before the block ended.
HandshakeResponseReader::Result HandshakeResponseReader::read(InputBuffer& input) {
    while (!input.empty()) {
        const char c = input.readByte();
        text_.append(c);
        // Measured at every byte, not only at line ends: a server that never ends
        // its line cannot make the client hold more than the cap.
        if (text_.size() > MAX_HANDSHAKE_BYTES) return Result::TooLarge;
        if (c != '\n') continue;
        // A blank line shows up as two line feeds with at most a CR between them, so servers that
        // end lines with a bare LF are accepted too. Since the size test comes first, a block of
        // exactly 10240 bytes can still complete.
        if (text_.endsWith("\n\n") || text_.endsWith("\n\r\n")) return Result::Complete;
    }
    return Result::NeedMore;
}

// Needed before another response is read, because read() appends to whatever text is already held.
void HandshakeResponseReader::reset() {
    text_.clear();
}

// The status line is judged first, then each header line, and only then the three required
// headers. A malformed line returns at once with failure set and accepted still false.
HandshakeCheck checkHandshakeResponse(const QByteArray& headerBlock, const QString& base64Key,
                                      const std::optional<QStringList>& protocols) {
    HandshakeCheck check;
    check.expectedAccept = webSocketAcceptValue(base64Key);

    QList<QByteArray> lines = headerBlock.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    // The final empty line and what the split leaves after its line feed.
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();

    static const QRegularExpression statusLine(
        QStringLiteral("^HTTP/[0-9]\\.[0-9] ([0-9]{3}) ?(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A block of nothing but empty lines leaves the list empty; matching an empty string then
    // fails like a malformed status line, and front() is not called on an empty list.
    const auto status =
        statusLine.match(lines.isEmpty() ? QString() : QString::fromLatin1(lines.front()));
    if (!status.hasMatch()) {
        check.failure = QStringLiteral("Unable to find correctly-formed HTTP status line.");
        return check;
    }
    check.statusCode = status.captured(1).toInt();
    check.statusReason = status.captured(2);
    if (check.statusCode != 101) {
        check.failure = QStringLiteral(
                            "An HTTP response code other than 101 was received.  Actual Response "
                            "Code: ") +
                        QString::number(check.statusCode) + u' ' + check.statusReason;
        return check;
    }

    bool upgrade = false, connection = false, accept = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        // RFC 7230 field syntax: the name up to the first colon, then the value
        // with the blanks around it (any number, or none) left out.
        const qsizetype colon = line.indexOf(u':');
        // -1 means no colon and 0 means an empty name; both are refused. Only the first colon
        // splits the line, so "Name: a:b" has the value "a:b".
        if (colon <= 0) {
            check.failure = QStringLiteral(
                                "There was an error while parsing the following HTTP Header "
                                "line:\n") +
                            line;
            return check;
        }
        // Header names are case-insensitive in HTTP, hence the lowercase comparison below.
        const QString name = line.left(colon).toLower();
        const QString value = trimBlanks(QStringView(line).mid(colon + 1));
        if (name == u"upgrade") {
            // Once true it stays true, so a repeated header with another value does not undo a
            // match. The connection and accept flags work the same way.
            upgrade = upgrade || value.toLower() == u"websocket";
        } else if (name == u"connection") {
            // A token list (RFC 7230 section 6.1): "keep-alive, Upgrade" names upgrade.
            for (const QString& token : value.split(u','))
                connection = connection || trimBlanks(token).toLower() == u"upgrade";
        } else if (name == u"sec-websocket-extensions") {
            // Entries from repeated lines accumulate. They are only recorded here and play no part
            // in whether the response is accepted.
            if (!value.isEmpty()) check.extensions += value.split(u',');
        } else if (name == u"sec-websocket-accept") {
            // Compared with case intact, unlike the two values above, because upper and lower case
            // are different digits in Base64.
            accept = accept || value == check.expectedAccept;
        } else if (name == u"sec-websocket-protocol" && protocols) {
            if (protocols->contains(value)) check.protocol = value;
        }
    }
    // Only the first missing requirement is reported, in this order. accepted is set in the last
    // branch alone, so it is never true together with a failure text.
    if (!upgrade)
        check.failure = QStringLiteral(
            "The server response did not include a valid Upgrade: websocket header.");
    else if (!connection)
        check.failure = QStringLiteral(
            "The server response did not include a valid Connection: upgrade header.");
    else if (!accept)
        check.failure =
            QStringLiteral("Unable to validate server response for Sec-Websocket-Accept header.");
    else
        check.accepted = true;
    return check;
}

}  // namespace ulvar
