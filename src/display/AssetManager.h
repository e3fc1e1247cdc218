#pragma once

#include "display/BitmapFont.h"
#include "display/Texture.h"
#include "display/TextureAtlas.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <map>
#include <memory>

namespace ulvar {

class Timer;

// Queues files and folders, loads them one per step on the main thread, and hands
// them out by file name without extension, per kind: pictures as textures (at
// the manager's pixels per point), XML descriptions (kept as text), texture
// atlases (a TextureAtlas description whose picture was loaded too), bitmap fonts
// (a <font> description, registered for text fields under its face) and sound
// clips (their file paths). Progress runs from 0 to 1; an empty queue reports 1.
//
// The pictures are decoded on worker threads from the start of loading, side by
// side; each step takes the next file in queue order (waiting for its picture
// when it is not decoded yet), so the order, the steps and the reports are those
// of loading on the main thread alone. A file that is missing or cannot be read
// is logged and counted as done.
class AssetManager {
  public:
    explicit AssetManager(float scale = 1);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    float scale() const { return scale_; }
    // A file, or every file of a folder (sorted by name, sub-folders included).
    void enqueue(const QString& path);
    int numQueuedAssets() const { return static_cast<int>(queue_.size()); }
    // Starts loading; onProgress runs after each file and last with 1.
    void loadQueue(std::function<void(double ratio)> onProgress);
    bool isLoading() const;

    TexturePtr getTexture(const QString& name) const;
    TextureAtlasPtr getTextureAtlas(const QString& name) const;
    // The text of an XML description; empty when there is none.
    QString getXml(const QString& name) const;
    void removeXml(const QString& name);
    BitmapFontPtr getBitmapFont(const QString& name) const;
    // The file path of a sound clip; empty when there is none.
    QString getSound(const QString& name) const;
    QStringList textureNames() const;
    QStringList soundNames() const;

    // File names (with extension) in a folder, sorted; empty for a missing folder.
    static QStringList listFolder(const QString& path);

  private:
    void loadStep();
    void loadFile(const QString& path);
    void finish();

    float scale_;
    QStringList queue_;
    // Pictures being decoded, by path.
    std::map<QString, std::shared_future<TexturePtr>> decoding_;
    int total_ = 0;
    int done_ = 0;
    std::function<void(double)> onProgress_;
    std::unique_ptr<Timer> timer_;
    std::map<QString, TexturePtr> textures_;
    std::map<QString, TextureAtlasPtr> atlases_;
    std::map<QString, QString> xmls_;
    std::map<QString, BitmapFontPtr> fonts_;
    std::map<QString, QString> sounds_;
};

}  // namespace ulvar
