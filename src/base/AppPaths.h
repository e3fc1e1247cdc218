#pragma once

#include <QString>

namespace ulvar {

// The three folders the system reads and writes, resolved in one place:
// the read-only app folder (configs/, stages/, assets/), the app storage folder
// (store, logs, database, polar files) and the user's documents folder.
// Tests point them at temporary folders.
class AppPaths {
  public:
    static QString appFolder();
    static QString storageFolder();
    static QString documentsFolder();

    // Full paths inside each folder.
    static QString appFile(const QString& relative);
    static QString storageFile(const QString& relative);
    static QString documentsFile(const QString& relative);

    static void setAppFolder(const QString& path);
    static void setStorageFolder(const QString& path);
    static void setDocumentsFolder(const QString& path);
    // Back to the defaults.
    static void resetAll();

    AppPaths() = delete;
};

}  // namespace ulvar
