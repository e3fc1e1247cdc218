/*
 * Resolves a folder anew on each call, so a changed override or environment variable takes effect
 * at once. An override set in the process comes first, then a non-empty environment variable, then
 * a default taken from the executable's place, the build or the platform. The file helpers join a
 * relative path to whatever the folder lookup returns. The overrides are process-wide strings in
 * which empty means not set.
 */
#include "base/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ulvar {

namespace {
QString& appOverride() {
    static QString s;
    return s;
}
QString& storageOverride() {
    static QString s;
    return s;
}
QString& documentsOverride() {
    static QString s;
    return s;
}

QString join(const QString& folder, const QString& relative) {
    // An absolute `relative` comes back unchanged, without the folder, because filePath() joins
    // only relative names.
    return QDir(folder).filePath(relative);
}
}  // namespace

QString AppPaths::appFolder() {
    if (!appOverride().isEmpty()) return appOverride();
    const QByteArray env = qgetenv("ULVAR_APP_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    // An app carries its folder beside the executable or, installed, in the
    // prefix's share/ulvar; a build tree has the laid-out copy of data/.
    if (QCoreApplication::instance()) {
        // applicationDirPath() needs an application object; a call made before there is one goes
        // on to the build-time folders.
        const QDir exe(QCoreApplication::applicationDirPath());
        for (const QString& relative :
             {QStringLiteral("appdata"), QStringLiteral(ULVAR_INSTALLED_APP_DIR)}) {
            const QString folder = QDir::cleanPath(exe.filePath(relative));
            // The configs subfolder is the test: a candidate folder without it is passed over.
            if (QFileInfo(folder + "/configs").isDir()) return folder;
        }
    }
    if (QFileInfo(QStringLiteral(ULVAR_APP_DIR)).isDir()) return QStringLiteral(ULVAR_APP_DIR);
    return QStringLiteral(ULVAR_SOURCE_DATA_DIR);
}

QString AppPaths::storageFolder() {
    QString folder = storageOverride();
    if (folder.isEmpty()) {
        const QByteArray env = qgetenv("ULVAR_STORAGE_DIR");
        folder =
            env.isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ulvar"
                : QString::fromLocal8Bit(env);
    }
    // Unlike the other two folders, this one is created when missing, parents included, whichever
    // source named it.
    QDir().mkpath(folder);
    return folder;
}

QString AppPaths::documentsFolder() {
    if (!documentsOverride().isEmpty()) return documentsOverride();
    const QByteArray env = qgetenv("ULVAR_DOCUMENTS_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString AppPaths::appFile(const QString& relative) {
    return join(appFolder(), relative);
}
QString AppPaths::storageFile(const QString& relative) {
    return join(storageFolder(), relative);
}
QString AppPaths::documentsFile(const QString& relative) {
    return join(documentsFolder(), relative);
}

void AppPaths::setAppFolder(const QString& path) {
    appOverride() = path;
}
void AppPaths::setStorageFolder(const QString& path) {
    storageOverride() = path;
}
void AppPaths::setDocumentsFolder(const QString& path) {
    documentsOverride() = path;
}

void AppPaths::resetAll() {
    appOverride().clear();
    storageOverride().clear();
    documentsOverride().clear();
}

}  // namespace ulvar
