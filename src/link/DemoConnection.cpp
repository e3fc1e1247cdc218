/*
 * Holds the demo log in memory and hands it out in fixed-size pieces, one per timer tick. start()
 * rewinds to the first line, and the listener of onEnd decides whether to replay.
 */
#include "link/DemoConnection.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"

#include <QFile>

#include <algorithm>

namespace ulvar {

DemoConnection::DemoConnection() {
    timer_.onTick = [this] { tick(); };
    QFile file(AppPaths::appFile(DEMO_LOG));
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLogger::Error(QStringLiteral("demo log unreadable: ") + file.fileName());
        return;
    }
    lines_ = file.readAll().split('\n');
}

void DemoConnection::start() {
    position_ = 0;
    timer_.reset();
    timer_.start();
}

void DemoConnection::stop() {
    timer_.stop();
}

void DemoConnection::tick() {
    QByteArray bytes;
    const qsizetype end = std::min<qsizetype>(position_ + SEQUENCE_LENGTH, lines_.size());
    for (qsizetype i = position_; i < end; ++i) {
        bytes += lines_[i];
        bytes += '\n';
    }
    // Moves a full step even past the end: 25 lines go out as 11, 11 and 3, leaving 33, which the
    // check below takes as the end.
    position_ += SEQUENCE_LENGTH;
    if (onSegment) onSegment(bytes);
    // The segment's listeners may have stopped the replay (a connect); then
    // there is nothing to restart.
    if (timer_.running() && position_ >= lines_.size() && onEnd) onEnd();
}

}  // namespace ulvar
