/*
 * Carries a polar notification as a type name with an optional sample; the constructor passes the
 * type on to Event and keeps the sample itself.
 */
#pragma once

#include "base/EventDispatcher.h"
#include "polar/PolarData.h"

#include <optional>

namespace ulvar {

// An event of the polar service, with the live sample it is about (if any).
class PolarEvent : public Event {
  public:
    static inline const QString POLAR_EVENT = QStringLiteral("PolarEvent");
    static inline const QString POLAR_FILE_LOADED = QStringLiteral("PolarFileLoadedEvent");
    static inline const QString POLAR_RESET_EVENT = QStringLiteral("PolarResetEvent");
    static inline const QString POLAR_READY = QStringLiteral("PolarReadyEvent");
    static inline const QString POLAR_CLOUD_READY = QStringLiteral("PolarCloudReadyEvent");
    static inline const QString SHOW_FORCE_DOTS = QStringLiteral("polarShowForceDots");

    explicit PolarEvent(const QString& type = POLAR_EVENT,
                        std::optional<PolarData> polarData_ = std::nullopt)
        : Event(type), polarData(polarData_) {}

    // Empty unless the sender gave a sample, so test it before reading. The event holds its own
    // copy.
    std::optional<PolarData> polarData;
};

}  // namespace ulvar
