#pragma once

#include <QString>

#include <functional>

namespace ulvar {

// Short plain lines for the developer (no level, no date), beside the system
// log; never shown to the user.
class DebugOutput {
  public:
    using Sink = std::function<void(const QString& line)>;

    static void write(const QString& line);
    // Replaces the output (tests capture lines); an empty sink restores stderr.
    static void setSink(Sink sink);

    DebugOutput() = delete;
};

}  // namespace ulvar
