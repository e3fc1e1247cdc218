#pragma once

#include "base/EventDispatcher.h"

#include <QString>

namespace ulvar {

// The connection's announcements to the menu's connection section.
class SocketEvent : public Event {
  public:
    static inline const QString CONNECTED = QStringLiteral("connected");
    static inline const QString DISCONNECTED = QStringLiteral("disconnected");

    explicit SocketEvent(const QString& type) : Event(type) {}
};

}  // namespace ulvar
