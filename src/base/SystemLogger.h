#pragma once

#include <QString>

#include <functional>

namespace ulvar {

// The trace facility: one line per call, "[LEVEL] " + local date and time + " " +
// message, to the debug output only. Nothing is stored and there is no level filter.
class SystemLogger {
  public:
    using Sink = std::function<void(const QString& line)>;

    static void Debug(const QString& message);
    static void Info(const QString& message);
    static void Warn(const QString& message);
    static void Error(const QString& message);
    static void Fatal(const QString& message);
    // A short plain line for the developer (no level, no date), to the same output.
    static void plainLine(const QString& line);

    // Replaces the debug output (tests capture lines); an empty sink restores it.
    static void setSink(Sink sink);

    SystemLogger() = delete;

  private:
    static void write(const char* tag, const QString& message);
    static void output(const QString& line);
};

}  // namespace ulvar
