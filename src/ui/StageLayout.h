#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ulvar {

// The page layout files: stages/<ratio name>/<page id>[@<inches>].xml in the
// app folder. Each holds the design width and the page's instruments in
// drawing order; every position and size is scaled by the screen width over
// the design width, fractions cut.
namespace StageLayout {

inline const QString FOLDER = QStringLiteral("stages");
inline const QString EXTENSION = QStringLiteral(".xml");

// One instrument of a layout, scaled to the screen.
struct Entry {
    QString uid;
    QString type;
    int x = 0, y = 0, w = 0, h = 0;
    // The initial state text; empty means the instrument's default.
    QString actualState;
};

struct Layout {
    std::vector<Entry> entries;
    // One line per instrument element left out, saying why.
    QStringList skipped;
};

// The layout file for page `pageId` on a screen of `diagonal` inches among the
// file names of its folder, in the folder's order; only names ending in ".xml"
// count. A single file serves every page. Otherwise, of the names beginning
// with the page id, the "@N" variant with the largest N not above the diagonal
// wins, and the plain name is the fallback while no variant fits; on equal N
// the first stays. A name whose "@" part is not a number is passed over.
std::optional<QString> chooseFile(const QStringList& fileNames, const QString& pageId,
                                  double diagonal);

// Reads one layout for a screen `screenWidth` points wide. Nothing, with the
// reason in `error`, when the text is not well-formed XML or its width is
// missing, zero or not a positive number. An instrument without a uid or type,
// or whose x, y, w or h is not a number (or leaves the range of whole numbers
// once scaled), is left out and named in `skipped`; the rest stays.
std::optional<Layout> read(const QByteArray& xml, int screenWidth, QString* error = nullptr);

}  // namespace StageLayout

}  // namespace ulvar
