#pragma once

#include "base/Timer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace ulvar {

// Replays the shipped demo log, configs/demo.nmea, SEQUENCE_LENGTH lines a
// second, whatever times the log carries. The lines are bytes, as a source
// would send them.
class DemoConnection {
  public:
    static constexpr int SEQUENCE_LENGTH = 11;
    static constexpr std::int64_t TICK_MS = 1000;
    static inline const QString DEMO_LOG = QStringLiteral("configs/demo.nmea");

    // Reads the log's lines once, from the app folder.
    DemoConnection();

    // Receives each tick's bytes: the next lines, each followed by "\n".
    std::function<void(const QByteArray& bytes)> onSegment;
    // Called after the tick that handed out the last line.
    std::function<void()> onEnd;

    // From the first line; the first tick comes one second later.
    void start();
    void stop();
    bool running() const { return timer_.running(); }

    // False when the log could not be read: there is nothing to replay.
    bool hasLines() const {
        return !lines_.isEmpty() && !(lines_.size() == 1 && lines_[0].isEmpty());
    }
    const QList<QByteArray>& lines() const { return lines_; }
    qsizetype position() const { return position_; }

  private:
    void tick();

    QList<QByteArray> lines_;
    qsizetype position_ = 0;
    Timer timer_{TICK_MS};
};

}  // namespace ulvar
