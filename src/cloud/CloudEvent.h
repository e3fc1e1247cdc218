#pragma once

#include "base/EventDispatcher.h"

#include <QString>
#include <QStringList>

namespace ulvar {

// The event types of the cloud client, the polar list and its polars.
struct CloudEvent {
    static inline const QString SIGNIN_COMPLETE = QStringLiteral("signInComplete");
    // Carries a QStringList: the texts to show, in order.
    static inline const QString SIGNIN_ERROR = QStringLiteral("signInError");
    static inline const QString SIGNOUT = QStringLiteral("signOut");
    static inline const QString GET_POLARS_ERROR = QStringLiteral("getPolarsError");
};

struct PolarHandlerEvent {
    static inline const QString POLAR_LIST_STATUS_CHANGE =
        QStringLiteral("polar-list-status-change");
    static inline const QString POLAR_LIST_READY = QStringLiteral("polar-list-ready");
    static inline const QString POLAR_ELEMENT_ADDED = QStringLiteral("polar-element-added");
};

struct PolarFileEvent {
    static inline const QString FILE_READY = QStringLiteral("polar-file-ready");
};

}  // namespace ulvar
