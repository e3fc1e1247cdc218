/*
 * Runs the client side of a WebSocket over a QSslSocket. connect() opens the transport, the
 * socket's signals lead to the handshake request and its response, and later bytes pass through
 * readFrames() and processFrame() to become message events. readyState_ is what listeners see,
 * while transportUp_ follows the socket itself, and the two can differ: after close(true) the
 * state is CLOSED with the transport still up. Listeners run inside dispatchEvent() and may call
 * connect(), so code that goes on after an event compares a saved attempt_ with the current one
 * before touching the connection.
 */
#include "cloud/WebSocket.h"

#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "cloud/CloudTls.h"
#include "cloud/NetworkMonitor.h"

#include <QObject>
#include <QSslError>
#include <QSslSocket>

#include <stdexcept>

namespace ulvar {

namespace {

// One logger shared by all sockets, created on first use. While it is empty, log() writes to
// SystemLogger instead.
WebSocket::Logger& loggerSlot() {
    static WebSocket::Logger logger;
    return logger;
}

void log(const QString& line) {
    if (loggerSlot()) {
        loggerSlot()(line);
        return;
    }
    SystemLogger::plainLine(line);
}

// A control frame leaves 123 bytes for the reason after the status; a longer
// text is cut at a character boundary rather than making the frame writer throw
// in the middle of a drop.
QByteArray closeReason(const QString& text) {
    QByteArray reason = text.toUtf8();
    constexpr qsizetype MAX = WebSocketFrame::MAX_CONTROL_PAYLOAD - 2;
    if (reason.size() <= MAX) return reason;
    // Example: if bytes 122 and 123 are the two halves of "é", the cut starts at 123, sees a
    // continuation byte and moves back to 122, so the whole character is left out.
    qsizetype cut = MAX;
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    return reason.left(cut);
}

}  // namespace

void WebSocket::setLogger(Logger logger) {
    loggerSlot() = std::move(logger);
}

WebSocket::WebSocket(NetworkMonitor& network, const QString& uri, const QString& origin,
                     std::optional<QStringList> protocols, std::uint32_t timeoutMs)
    : network_(network),
      uri_(WebSocketUri::parse(uri)),
      origin_(origin),
      timeout_(timeoutMs),
      owner_(std::make_unique<QObject>()),
      currentFrame_(std::make_shared<WebSocketFrame>()),
      connectTimer_(timeoutMs, 1),
      handshakeTimer_(timeoutMs, 1) {
    // Names are checked after trimming, so " chat " is checked and sent as "chat". The member is
    // set only once the whole list has passed.
    if (protocols) {
        QStringList trimmed;
        for (const QString& p : *protocols) {
            trimmed << p.trimmed();
            checkSubprotocol(trimmed.back());
        }
        protocols_ = std::move(trimmed);
    }
    // This timer covers the time up to the TCP connection and handshakeTimer_ the time after it.
    // With a time-out of 5000 ms an attempt can therefore take nearly 10 s before it fails.
    connectTimer_.onTick = [this] {
        if (socket_ && !transportUp_)
            transportFailed(WebSocketErrorEvent::IO_ERROR,
                            QStringLiteral("Connection to %1 on port %2 timed out after %3 ms.")
                                .arg(uri_.host)
                                .arg(uri_.port)
                                .arg(timeout_));
    };
    handshakeTimer_.onTick = [this] {
        if (readyState_ == WebSocketState::CONNECTING)
            failHandshake(QStringLiteral("Timed out waiting for server response."));
    };
    closeTimer_.onTick = [this] { onCloseTimeout(); };
    connectedTimer_.onTick = [this] { watchdogTick(); };
    networkHandler_ = network_.addChangeHandler([this] { onNetworkChange(); });
}

WebSocket::~WebSocket() {
    // The handler captures this, so it is removed before the rest is torn down. Destruction sends
    // no close frame and dispatches no event.
    network_.removeChangeHandler(networkHandler_);
    dropTransport();
}

void WebSocket::debugLine(const QString& line) const {
    if (debug_) log(line);
}

// ---- transport ----

void WebSocket::openTransport() {
    socket_ = new QSslSocket(owner_.get());
    QSslSocket* s = socket_;
    if (uri_.secure) {
        s->setSslConfiguration(cloudTlsConfiguration(extraCaCertificates_));
        // Verification and SNI use the URI's host, whatever address it resolved to.
        s->setPeerVerifyName(uri_.host);
    }
    // The connections are kept in links_ so that dropTransport() can cut them before it aborts the
    // socket.
    links_.push_back(
        QObject::connect(s, &QSslSocket::connected, s, [this] { onTransportConnected(); }));
    // For "wss" the request waits for this signal, so it never travels unencrypted.
    links_.push_back(QObject::connect(s, &QSslSocket::encrypted, s, [this] {
        if (readyState_ == WebSocketState::CONNECTING) sendHandshakeRequest();
    }));
    links_.push_back(QObject::connect(s, &QSslSocket::readyRead, s, [this] { onTransportData(); }));
    links_.push_back(QObject::connect(s, &QSslSocket::disconnected, s, [this] { onPeerClose(); }));
    links_.push_back(
        QObject::connect(s, &QSslSocket::errorOccurred, s,
                         [this](QAbstractSocket::SocketError e) { onTransportError(e); }));
    // Only collects the texts for onTransportError(). The errors are not ignored here, so Qt goes
    // on to fail the TLS handshake.
    links_.push_back(
        QObject::connect(s, &QSslSocket::sslErrors, s, [this](const QList<QSslError>& errors) {
            QStringList texts;
            for (const QSslError& e : errors) texts << e.errorString();
            sslErrorText_ = texts.join(QStringLiteral("; "));
        }));
    // Started before the queued call below, so the wait includes the host name lookup.
    connectTimer_.reset();
    connectTimer_.start();
    // Started from the event loop, never inside connect(): a failure that the
    // socket reports at once cannot reach a "closed" listener that calls
    // connect() again from within this call. An attempt closed before then is
    // never started.
    QMetaObject::invokeMethod(
        s,
        [this, s] {
            if (socket_ == s) s->connectToHost(uri_.host, uri_.port);
        },
        Qt::QueuedConnection);
}

// Can be called at any time and more than once. It stops the connect and close timers but leaves
// handshakeTimer_ and connectedTimer_ to the callers, and it neither changes readyState_ nor
// dispatches an event.
void WebSocket::dropTransport() {
    connectTimer_.stop();
    closeTimer_.stop();
    waitingForServerClose_ = false;
    transportUp_ = false;
    sslErrorText_.clear();
    if (!socket_) return;
    // Closing from this side gives no close notice: the links go first.
    for (const QMetaObject::Connection& link : links_) QObject::disconnect(link);
    links_.clear();
    QSslSocket* s = socket_;
    // Cleared before abort(), so code that tests socket_ already sees the transport as gone.
    // Deletion is deferred because this often runs inside a signal of that same socket.
    socket_ = nullptr;
    s->abort();
    s->deleteLater();
}

void WebSocket::onTransportConnected() {
    connectTimer_.stop();
    transportUp_ = true;
    debugLine(QStringLiteral("Socket Connected"));
    // For "wss" the wait also covers the TLS negotiation, so a server that
    // accepts TCP and then says nothing ends in the time-out too.
    handshakeTimer_.reset();
    handshakeTimer_.start();
    if (uri_.secure) {
        debugLine(QStringLiteral("starting SSL/TLS"));
        socket_->startClientEncryption();
    } else {
        sendHandshakeRequest();
    }
    connectedTimer_.start();
}

void WebSocket::onTransportData() {
    if (!socket_) return;
    // Bytes are gathered in input_ because a read can end in the middle of a header or frame.
    input_.append(socket_->readAll());
    processInput();
}

// Qt can report one close both as an error and as a disconnect. The first report clears socket_
// and cuts the links, so a second one ends at the check below.
void WebSocket::onPeerClose() {
    if (!socket_) return;
    const std::uint64_t attempt = attempt_;
    // What came just before the close is read first: it may be the server's
    // close frame, which ends the transport from this side.
    if (socket_->bytesAvailable() > 0) onTransportData();
    if (attempt != attempt_ || !socket_) return;
    debugLine(QStringLiteral("Socket Disconnected"));
    dropTransport();
    dispatchClosedEvent();
    // Stopping the watchdog here means that its ticks do not reconnect after the peer has closed;
    // onNetworkChange() still can.
    connectedTimer_.stop();
}

void WebSocket::onTransportError(QAbstractSocket::SocketError error) {
    if (!socket_) return;
    // Qt reports an ordinary close by the server as this error, so it takes the close path and
    // gives no IO_ERROR event.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onPeerClose();
        return;
    }
    const bool security = error == QAbstractSocket::SslHandshakeFailedError ||
                          error == QAbstractSocket::SslInternalError ||
                          error == QAbstractSocket::SslInvalidUserDataError;
    // Built as a local copy before transportFailed(), whose dropTransport() clears sslErrorText_.
    // The certificate texts are added only when the socket's own text lacks them.
    QString text = socket_->errorString();
    if (security && !sslErrorText_.isEmpty() && !text.contains(sslErrorText_))
        text += QStringLiteral(" (") + sslErrorText_ + u')';
    transportFailed(security ? WebSocketErrorEvent::SECURITY_ERROR : WebSocketErrorEvent::IO_ERROR,
                    text);
}

void WebSocket::transportFailed(const QString& type, const QString& text) {
    dropTransport();
    WebSocketErrorEvent event(type, text);
    dispatchEvent(event);
    debugLine((type == WebSocketErrorEvent::SECURITY_ERROR ? QStringLiteral("Security Error: ")
                                                           : QStringLiteral("IO Error: ")) +
              text);
    // Follows the error event, so on an open or connecting socket listeners get the error first
    // and "closed" second. connectedTimer_ is left running, which lets the watchdog try again.
    dispatchClosedEvent();
}

// ---- opening handshake ----

void WebSocket::connect() {
    if (readyState_ != WebSocketState::INIT && readyState_ != WebSocketState::CLOSED) return;
    readyState_ = WebSocketState::CONNECTING;
    // Makes every attempt number saved further up the call stack out of date, so those callers
    // leave the new connection alone.
    ++attempt_;
    base64nonce_ = newWebSocketKey();
    responseReader_.reset();
    input_.clear();
    // An earlier transport may still be up here, waiting for the server's close frame, because the
    // state is already CLOSED by then.
    dropTransport();
    openTransport();
    debugLine(QStringLiteral("Connecting to %1 on port %2").arg(uri_.host).arg(uri_.port));
}

void WebSocket::sendHandshakeRequest() {
    const QByteArray request = webSocketRequest(uri_, base64nonce_, origin_, protocols_, GREETING);
    debugLine(QString::fromLatin1(request));
    socket_->write(request);
    socket_->flush();
}

void WebSocket::processInput() {
    // Saved before acceptResponse(), whose OPEN event can lead a listener to close and connect
    // again.
    const std::uint64_t attempt = attempt_;
    if (readyState_ == WebSocketState::CONNECTING) {
        switch (responseReader_.read(input_)) {
            case HandshakeResponseReader::Result::NeedMore:
                return;
            case HandshakeResponseReader::Result::TooLarge:
                failHandshake(QStringLiteral("Received more than %1 bytes during handshake.")
                                  .arg(HandshakeResponseReader::MAX_HANDSHAKE_BYTES));
                return;
            case HandshakeResponseReader::Result::Complete:
                if (!acceptResponse()) return;
                break;
        }
        if (attempt != attempt_) return;
    }
    // Frames that arrived in the same packet as the response headers are handled now; no further
    // readyRead may come for them.
    readFrames();
}

bool WebSocket::acceptResponse() {
    debugLine(QStringLiteral("Server Response Headers:\n") +
              QString::fromLatin1(responseReader_.text()));
    const HandshakeCheck check =
        checkHandshakeResponse(responseReader_.text(), base64nonce_, protocols_);
    if (check.statusCode != 0)
        debugLine(QStringLiteral("HTTP Status Received: %1 %2")
                      .arg(check.statusCode)
                      .arg(check.statusReason));
    debugLine(QStringLiteral("Expected Sec-WebSocket-Accept value: ") + check.expectedAccept);
    if (!check.accepted) {
        failHandshake(check.failure);
        return false;
    }
    if (check.protocol) serverProtocol_ = *check.protocol;
    serverExtensions_ = check.extensions;
    debugLine(QStringLiteral("Server Extensions: ") +
              serverExtensions_.join(QStringLiteral(" | ")));
    // All per-connection state is reset before the OPEN event, because a listener may send or
    // close from within it, and sending needs the OPEN state.
    handshakeTimer_.stop();
    responseReader_.reset();
    readyState_ = WebSocketState::OPEN;
    currentFrame_ = std::make_shared<WebSocketFrame>();
    frameQueue_.clear();
    fragmentationOpcode_ = 0;
    fragmentationSize_ = 0;
    fatalError_ = false;
    waitingForServerClose_ = false;
    WebSocketEvent open(WebSocketEvent::OPEN);
    dispatchEvent(open);
    return true;
}

void WebSocket::failHandshake(const QString& text) {
    debugLine(text);
    readyState_ = WebSocketState::CLOSED;
    dropTransport();
    // dropTransport() does not stop this timer, so it is stopped here.
    handshakeTimer_.stop();
    WebSocketErrorEvent fail(WebSocketErrorEvent::CONNECTION_FAIL, text);
    dispatchEvent(fail);
    // Dispatched directly, since dispatchClosedEvent() does nothing once the state is CLOSED.
    WebSocketEvent closed(WebSocketEvent::CLOSED);
    dispatchEvent(closed);
}

// ---- reading frames ----

void WebSocket::readFrames() {
    const std::uint64_t attempt = attempt_;
    // One read can hold several frames, so the loop runs until the input is used up. It also ends
    // when handling a frame drops the transport, reports a fatal error or starts a new attempt.
    while (attempt == attempt_ && transportUp_ && !fatalError_) {
        const std::shared_ptr<WebSocketFrame> frame = currentFrame_;
        // False means that the frame is still incomplete; currentFrame_ stays in place and goes on
        // with the next bytes.
        if (!frame->addData(input_, config_)) return;
        if (frame->protocolError || frame->frameTooLarge) {
            drop(frame->protocolError ? WebSocketCloseStatus::PROTOCOL_ERROR
                                      : WebSocketCloseStatus::MESSAGE_TOO_LARGE,
                 frame->dropReason);
            // The refused reader stays in place: nothing more on this transport
            // is read, so nothing needs keeping.
            if (attempt == attempt_) input_.clear();
            return;
        }
        // Each frame gets a reader of its own, so a listener may keep the finished one from the
        // event without it being overwritten.
        currentFrame_ = std::make_shared<WebSocketFrame>();
        // Without assembly every frame goes out as it is. processFrame() then still answers pings
        // and closes but skips data frames.
        if (!config_.assembleFragments) {
            WebSocketEvent event(WebSocketEvent::FRAME);
            event.frame = frame;
            dispatchEvent(event);
            if (attempt != attempt_) return;
        }
        processFrame(frame);
    }
}

void WebSocket::processFrame(const std::shared_ptr<WebSocketFrame>& frame) {
    if (frame->rsv1 || frame->rsv2 || frame->rsv3) {
        drop(
            WebSocketCloseStatus::PROTOCOL_ERROR,
            QStringLiteral("Received frame with reserved bit set without a negotiated extension."));
        return;
    }
    const std::uint64_t attempt = attempt_;
    switch (frame->opcode) {
        case WebSocketOpcode::CONTINUATION:
        case WebSocketOpcode::TEXT_FRAME:
        case WebSocketOpcode::BINARY_FRAME:
            if (config_.assembleFragments) processDataFrame(frame);
            return;
        case WebSocketOpcode::CONNECTION_CLOSE:
            debugLine(QStringLiteral("Received close frame"));
            // The frame either answers our own close, and then only the transport is left to end,
            // or it is the server's request, which close(false) answers before the transport goes.
            if (waitingForServerClose_) {
                debugLine(QStringLiteral("Got close confirmation from server."));
                dropTransport();
            } else {
                debugLine(QStringLiteral("Sending close response to server."));
                close(false);
                // A "closed" listener may have connected again, in which case socket_ belongs to
                // the new attempt and must stay.
                if (attempt == attempt_) dropTransport();
            }
            return;
        case WebSocketOpcode::PING: {
            debugLine(QStringLiteral("Received Ping"));
            WebSocketEvent event(WebSocketEvent::PING, true);
            event.frame = frame;
            dispatchEvent(event);
            // A listener can suppress the automatic reply by preventing the event's default.
            // Otherwise the pong returns the ping's payload unchanged.
            if (!event.isDefaultPrevented() && attempt == attempt_)
                sendFrame(WebSocketOpcode::PONG, frame->binaryPayload, true);
            return;
        }
        case WebSocketOpcode::PONG: {
            debugLine(QStringLiteral("Received Pong"));
            WebSocketEvent event(WebSocketEvent::PONG);
            event.frame = frame;
            dispatchEvent(event);
            return;
        }
        default: {
            const QString text =
                QStringLiteral("Unrecognized Opcode: 0x") + QString::number(frame->opcode, 16);
            debugLine(text);
            drop(WebSocketCloseStatus::PROTOCOL_ERROR, text);
            return;
        }
    }
}

void WebSocket::processDataFrame(const std::shared_ptr<WebSocketFrame>& frame) {
    const std::uint32_t maxMessage = config_.maxMessageSize;
    if (frame->opcode == WebSocketOpcode::CONTINUATION) {
        // Zero means that no fragmented message is open, so there is nothing to continue.
        if (fragmentationOpcode_ == 0) {
            drop(WebSocketCloseStatus::PROTOCOL_ERROR,
                 QStringLiteral("Unexpected continuation frame."));
            return;
        }
        // This running sum covers the continuation frames only and stops a long series early. The
        // first fragment is counted in the total below: with a limit of 100, fragments of 60 and
        // 50 pass here with 50 and are refused there with 110.
        fragmentationSize_ += frame->length();
        if (fragmentationSize_ > maxMessage) {
            drop(WebSocketCloseStatus::MESSAGE_TOO_LARGE,
                 QStringLiteral("Maximum message size exceeded."));
            return;
        }
        frameQueue_.push_back(frame);
        if (!frame->fin) return;
        std::uint64_t total = 0;
        for (const auto& f : frameQueue_) total += f->length();
        if (total > maxMessage) {
            drop(WebSocketCloseStatus::MESSAGE_TOO_LARGE,
                 QStringLiteral("Message size of %1 bytes exceeds maximum accepted message size "
                                "of %2 bytes.")
                     .arg(total)
                     .arg(maxMessage));
            return;
        }
        QByteArray joined;
        joined.reserve(static_cast<qsizetype>(total));
        for (const auto& f : frameQueue_) {
            joined.append(f->binaryPayload);
            // Each fragment is released as soon as it is copied, so a large message is not held
            // twice in full.
            f->binaryPayload = QByteArray();
        }
        // The type comes from the first fragment, as continuation frames carry no type of their
        // own. It is copied before the fields are reset for the next message.
        const int opcode = fragmentationOpcode_;
        frameQueue_.clear();
        fragmentationOpcode_ = 0;
        fragmentationSize_ = 0;
        // An assembled text message does not count as a sign of life for the
        // watchdog; only an unfragmented one does.
        deliver(opcode, std::move(joined));
        return;
    }

    // A new text or binary frame may not start while fragments are waiting. Control frames may
    // come in between, as they never reach this method.
    if (!frameQueue_.empty()) {
        drop(WebSocketCloseStatus::PROTOCOL_ERROR,
             QStringLiteral("Illegal %1 received in the middle of a fragmented message.  Expected "
                            "a continuation or control frame.")
                 .arg(frame->opcode == WebSocketOpcode::TEXT_FRAME
                          ? QStringLiteral("TEXT_FRAME")
                          : QStringLiteral("BINARY_FRAME")));
        return;
    }
    // The first fragment opens a message: its opcode is kept for deliver() and the following
    // frames must be continuations.
    if (!frame->fin) {
        frameQueue_.push_back(frame);
        fragmentationOpcode_ = frame->opcode;
        return;
    }
    deliver(frame->opcode, frame->binaryPayload);
    if (frame->opcode == WebSocketOpcode::TEXT_FRAME) setLastMessageTime();
}

void WebSocket::deliver(int opcode, QByteArray payload) {
    auto message = std::make_shared<WebSocketMessage>();
    if (opcode == WebSocketOpcode::TEXT_FRAME) {
        message->type = WebSocketMessage::TYPE_UTF8;
        // Never trusted to be valid: bad sequences become U+FFFD.
        message->utf8Data = QString::fromUtf8(payload);
    } else {
        message->type = WebSocketMessage::TYPE_BINARY;
        message->binaryData = std::move(payload);
    }
    WebSocketEvent event(WebSocketEvent::MESSAGE);
    event.message = std::move(message);
    dispatchEvent(event);
}

// ---- sending ----

void WebSocket::sendUTF(const QString& data) {
    sendMessage(WebSocketOpcode::TEXT_FRAME, data.toUtf8());
}

void WebSocket::sendBytes(const QByteArray& data) {
    sendMessage(WebSocketOpcode::BINARY_FRAME, data);
}

// The payload must fit a control frame, since pings are not split. On a closed socket a valid ping
// is dropped without an error.
void WebSocket::ping(const QByteArray& payload) {
    if (readyState_ == WebSocketState::CONNECTING)
        throw WebSocketError(QStringLiteral("Invalid State: Cannot send data before connected."));
    sendFrame(WebSocketOpcode::PING, payload, true);
}

void WebSocket::sendMessage(int opcode, const QByteArray& payload) {
    if (readyState_ == WebSocketState::CONNECTING)
        throw WebSocketError(QStringLiteral("Invalid State: Cannot send data before connected."));
    // Frames go out only while OPEN; building them first would only be thrown away.
    if (readyState_ != WebSocketState::OPEN) return;
    const qsizetype threshold = config_.fragmentationThreshold;
    // A threshold of zero or less turns splitting off, as the loop below could not advance with
    // it. An empty payload also leaves here, as one empty frame.
    if (!config_.fragmentOutgoingMessages || threshold <= 0 || payload.size() <= threshold) {
        sendFrame(opcode, payload, true);
        return;
    }
    // With 2500 bytes and a threshold of 1000 this sends 1000, 1000 and 500. The first frame
    // carries the opcode, the others are continuations, and only the last has fin set. Exactly
    // 2000 bytes make two frames, with no empty one at the end.
    for (qsizetype offset = 0; offset < payload.size(); offset += threshold) {
        const bool last = offset + threshold >= payload.size();
        sendFrame(offset == 0 ? opcode : WebSocketOpcode::CONTINUATION,
                  payload.mid(offset, threshold), last);
    }
}

void WebSocket::sendFrame(int opcode, const QByteArray& payload, bool fin, bool randomMask,
                          int closeStatus) {
    WebSocketFrame frame;
    frame.fin = fin;
    frame.opcode = opcode;
    // The protocol requires a client to mask every frame. randomMask only overrides the null-mask
    // setting.
    frame.mask = true;
    frame.useNullMask = randomMask ? false : useNullMask_;
    frame.binaryPayload = payload;
    frame.closeStatus = closeStatus;
    QByteArray out;
    frame.send(out);
    // Checked after the frame is built, so a payload that the frame writer refuses throws in any
    // state. Frames for a connection that is not open are discarded here.
    if (readyState_ != WebSocketState::OPEN || !socket_ || !transportUp_) return;
    socket_->write(out);
    socket_->flush();
}

// ---- closing ----

void WebSocket::close(bool waitForServer) {
    if (!transportUp_) {
        // Before the TCP connection is up there is nobody to tell, so the attempt ends with no
        // close frame and no event.
        if (readyState_ == WebSocketState::CONNECTING) {
            readyState_ = WebSocketState::CLOSED;
            dropTransport();
        }
        return;
    }
    if (readyState_ == WebSocketState::CONNECTING) {
        // The opening handshake is under way: a response read after this would
        // only be refused as frames, so the transport goes at once.
        dropTransport();
        dispatchClosedEvent();
        return;
    }
    // Sent before dispatchClosedEvent() changes the state, because sendFrame() writes only while
    // OPEN.
    if (readyState_ == WebSocketState::OPEN)
        sendFrame(WebSocketOpcode::CONNECTION_CLOSE, {}, true, true, WebSocketCloseStatus::NORMAL);
    // Set before the event below: a listener that connects again passes through dropTransport(),
    // which clears the flag and stops the timer for the new attempt.
    if (waitForServer) {
        waitingForServerClose_ = true;
        closeTimer_.reset();
        closeTimer_.start();
    }
    dispatchClosedEvent();
}

void WebSocket::onCloseTimeout() {
    // Needs no event, since close() dispatched "closed" when the wait began.
    if (waitingForServerClose_ && transportUp_) dropTransport();
}

void WebSocket::drop(int status, const QString& text) {
    if (readyState_ != WebSocketState::OPEN) return;
    // Ends the loop in readFrames(), so nothing after the offending frame is processed.
    fatalError_ = true;
    log(QStringLiteral("WebSocket: Dropping Connection. Code: ") + QString::number(status) +
        (text.isEmpty() ? QString() : QStringLiteral(" - ") + text));
    frameQueue_.clear();
    fragmentationSize_ = 0;
    const std::uint64_t attempt = attempt_;
    if (status != WebSocketCloseStatus::NORMAL) {
        WebSocketErrorEvent event(WebSocketErrorEvent::ABNORMAL_CLOSE,
                                  QStringLiteral("Close reason: ") + QString::number(status));
        dispatchEvent(event);
        // A listener may have closed the socket and connected again during the error event. The
        // close frame must not go out on that new connection.
        if (attempt != attempt_) return;
    }
    sendFrame(WebSocketOpcode::CONNECTION_CLOSE, closeReason(text), true, false, status);
    dispatchClosedEvent();
    if (attempt == attempt_) dropTransport();
}

void WebSocket::dispatchClosedEvent() {
    // Stopped even when the event is skipped. The state check gives listeners one "closed" per
    // connection, however many paths lead here, and the state changes first so that a listener can
    // call connect() at once.
    handshakeTimer_.stop();
    if (readyState_ == WebSocketState::CLOSED) return;
    readyState_ = WebSocketState::CLOSED;
    WebSocketEvent closed(WebSocketEvent::CLOSED);
    dispatchEvent(closed);
}

// ---- watchdog and network changes ----

void WebSocket::setLastMessageTime() {
    lastMessageTime_ = Clock::now();
}

void WebSocket::watchdogTick() {
    // Without a first unfragmented text message there is no time to measure from, so the watchdog
    // does nothing. A silence of exactly the limit is still accepted.
    if (!lastMessageTime_ || Clock::now() - *lastMessageTime_ <= SILENCE_LIMIT_MS) return;
    try {
        if (transportUp_) {
            // With the close wait, a half-open connection whose server never
            // answers loses its transport 5 s later, and the next tick reconnects.
            close(true);
        } else if (reconnectEnabled_) {
            SystemLogger::plainLine(QStringLiteral("try reconnect"));
            // Ticks during a running attempt do no harm, because connect() returns at once while
            // the state is CONNECTING.
            connect();
        } else {
            close(false);
            connectedTimer_.stop();
        }
    } catch (const std::exception&) {
        close(false);
    }
}

void WebSocket::onNetworkChange() {
    if (network_.hasActiveInterface()) {
        // Several change notices in a row start one attempt, as connect() ignores a call while it
        // is already connecting.
        if (!transportUp_ && reconnectEnabled_) connect();
    } else if (transportUp_) {
        close(false);
    }
}

}  // namespace ulvar
