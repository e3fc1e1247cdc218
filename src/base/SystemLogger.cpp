/*
 * Turns each level call into one tagged line with the local time and passes it through output() to
 * the installed sink, or to standard error when there is none.
 */
#include "base/SystemLogger.h"

#include <QDateTime>

#include <cstdio>

namespace ulvar {

namespace {
// A local static, so logging during the start-up of other static objects finds it constructed.
SystemLogger::Sink& sink() {
    static SystemLogger::Sink s;
    return s;
}
}  // namespace

void SystemLogger::setSink(Sink s) {
    sink() = std::move(s);
}

void SystemLogger::write(const char* tag, const QString& message) {
    output(QString::fromLatin1(tag) + QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
           u' ' + message);
}

void SystemLogger::plainLine(const QString& line) {
    output(line);
}

void SystemLogger::output(const QString& line) {
    if (sink()) {
        // A sink must not log through this class, or it would call itself without end.
        sink()(line);
        return;
    }
    // A failing debug output is ignored: tracing must never stop the data road.
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

void SystemLogger::Debug(const QString& m) {
    write("[DEBUG] ", m);
}
void SystemLogger::Info(const QString& m) {
    write("[INFO] ", m);
}
void SystemLogger::Warn(const QString& m) {
    write("[WARN] ", m);
}
void SystemLogger::Error(const QString& m) {
    write("[ERROR] ", m);
}
void SystemLogger::Fatal(const QString& m) {
    write("[FATAL] ", m);
}

}  // namespace ulvar
