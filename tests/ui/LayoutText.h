/*
 * Joins page layout markup from plain strings: instrument() gives one element, and layout() wraps
 * any number of them, already joined, in a stage 1024 high and returns UTF-8.
 */
#pragma once

// Page layout texts for the layout tests.

#include <QByteArray>
#include <QString>

namespace ulvar::test {

inline QByteArray layout(const QString& width, const QString& instruments) {
    return ("<stage><width>" + width + "</width><height>1024</height>" + instruments + "</stage>")
        .toUtf8();
}

// Nothing is escaped, so a uid or state with markup characters must come in escaped.
inline QString instrument(const QString& uid, const QString& x, const QString& y = "0",
                          const QString& w = "10", const QString& h = "10",
                          const QString& type = "components.instruments.Compass",
                          const QString& state = {}) {
    return "<instrument><uid>" + uid + "</uid><x>" + x + "</x><y>" + y + "</y><type>" + type +
           "</type><w>" + w + "</w><h>" + h + "</h><actualState>" + state +
           "</actualState></instrument>";
}

}  // namespace ulvar::test
