#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ulvar {

// The clip tables of the spoken messages: which recorded clip (a file base
// name under assets/speech) stands for each word of a message, and which
// effect (a base name under assets/fxes) for each effect key.
class SpeechContainer {
  public:
    // The clip of a key: a number word ("0" to "20", the tens, the hundreds),
    // "point", "minus", "notvalid", a lead text or a unit word with its blanks
    // removed ("waterdepthis", "milesperhour"). Nothing for any other key.
    static std::optional<QString> assetOf(const QString& key);
    // The key of a lead text or unit word: the text without its blanks.
    static QString keyOf(const QString& text);
    // Every clip base name of the table, each once (the shipped speech folder).
    static QStringList allAssets();

    SpeechContainer() = delete;
};

class FxContainer {
  public:
    static inline const QString REINFO_FX = QStringLiteral("reinfofx");
    static inline const QString DISALERT = QStringLiteral("disalert");
    // The data chime, played outside the table.
    static inline const QString DATA_CHIME = QStringLiteral("s_bainer2");

    // The effect of a key ("reinfofx", "pinngg", "csipp", "disalert").
    static std::optional<QString> assetOf(const QString& key);
    // Every effect base name, the data chime included (the shipped fx folder).
    static QStringList allAssets();

    FxContainer() = delete;
};

}  // namespace ulvar
