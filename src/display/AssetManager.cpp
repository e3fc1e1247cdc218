/*
 * Loads queued files step by step from a timer and files the results in maps by base name.
 * loadQueue() starts the picture decodes on a small thread pool and then the timer; each tick runs
 * loadStep(), which passes one path to loadFile(). Workers touch none of the maps: a decoded
 * picture reaches the main thread through its future in decoding_. When the queue is empty,
 * finish() pairs the XML texts with the loaded textures, which is why atlases and fonts appear at
 * the very end.
 */
#include "display/AssetManager.h"

#include "base/SystemLogger.h"
#include "base/Timer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QXmlStreamReader>

namespace ulvar {

namespace {
const QStringList PICTURES = {"png", "jpg", "jpeg", "gif", "bmp", "webp"};
const QStringList SOUNDS = {"mp3", "wav", "ogg", "m4a", "caf", "aac", "flac"};

// The picture decoders: a few threads, so the pictures decoded and not yet
// taken stay few too.
constexpr int DECODERS = 4;
struct Decoders : QThreadPool {
    Decoders() { setMaxThreadCount(DECODERS); }
};
QThreadPool& decoders() {
    static Decoders pool;
    return pool;
}

// Gives the name of the first element, or an empty string when the text has none, which matches
// neither description kind in finish().
QString rootElement(const QString& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNextStartElement()) return r.name().toString();
    return {};
}
}  // namespace

// A scale of zero or below falls back to 1.
AssetManager::AssetManager(float scale) : scale_(scale > 0 ? scale : 1) {}
AssetManager::~AssetManager() {
    // A decode still running finishes on its own; nothing waits for what it gives.
    decoding_.clear();
}

void AssetManager::enqueue(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        QStringList files;
        QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        // QDirIterator promises no order, so sorting the full paths makes the load order
        // repeatable.
        files.sort();
        queue_ << files;
    } else {
        queue_ << path;
    }
}

void AssetManager::loadQueue(std::function<void(double)> onProgress) {
    onProgress_ = std::move(onProgress);
    total_ = static_cast<int>(queue_.size());
    done_ = 0;
    // A path queued twice is decoded once here. The first loadFile() takes the future and erases
    // it, so the second one reads the picture directly.
    for (const QString& path : queue_) {
        if (!PICTURES.contains(QFileInfo(path).suffix().toLower()) || decoding_.count(path))
            continue;
        // A promise can't be copied, so a shared pointer lets the task own it. The task captures
        // the path and scale by value and not this, so it can outlive the manager.
        auto decoded = std::make_shared<std::promise<TexturePtr>>();
        decoding_[path] = decoded->get_future().share();
        const float scale = scale_;
        decoders().start(
            [decoded, path, scale] { decoded->set_value(Texture::fromFile(path, scale)); });
    }
    if (!timer_) {
        timer_ = std::make_unique<Timer>(1, 0);
        timer_->onTick = [this] { loadStep(); };
    }
    // Every report, the first one too, comes from the main loop, never from inside this call.
    timer_->start();
}

bool AssetManager::isLoading() const {
    return timer_ && timer_->running();
}

void AssetManager::loadStep() {
    // With an empty queue the first tick skips straight to finishing and reports 1.
    if (!queue_.isEmpty()) {
        loadFile(queue_.takeFirst());
        ++done_;
        if (!queue_.isEmpty()) {
            // The last 5 percent is kept for finish(): three files report about 0.32 and 0.63, and
            // the third goes on to 1 in the same step.
            if (onProgress_) onProgress_(0.95 * done_ / total_);
            return;
        }
    }
    // Stopping before the final report lets the callback see isLoading() as false and start
    // another load, whose timer then keeps running.
    timer_->stop();
    finish();
    if (onProgress_) {
        // The callback may call loadQueue(), which replaces onProgress_; the copy keeps the
        // running function alive.
        auto cb = onProgress_;
        cb(1.0);
    }
}

void AssetManager::loadFile(const QString& path) {
    const QFileInfo info(path);
    // Just the last extension is dropped, so "map.day.png" is stored as "map.day". A later file of
    // the same kind and name replaces the earlier one.
    const QString name = info.completeBaseName();
    const QString ext = info.suffix().toLower();
    if (PICTURES.contains(ext)) {
        TexturePtr t;
        if (auto it = decoding_.find(path); it != decoding_.end()) {
            t = it->second.get();
            decoding_.erase(it);
        } else {
            t = Texture::fromFile(path, scale_);
        }
        if (t)
            textures_[name] = t;
        else
            SystemLogger::Warn("cannot read picture " + path);
    } else if (ext == QLatin1String("xml") || ext == QLatin1String("fnt")) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            xmls_[name] = QString::fromUtf8(f.readAll());
        else
            SystemLogger::Warn("cannot read " + path);
    } else if (SOUNDS.contains(ext)) {
        // Just the path is kept; the sound isn't opened here. Files with an extension of no known
        // kind pass without a log entry but still count as done.
        sounds_[name] = info.absoluteFilePath();
    }
}

// Goes through the texts left from earlier loads too, so a description whose picture comes with a
// later queue is matched then.
void AssetManager::finish() {
    // Descriptions that belong to a loaded picture become atlases and fonts.
    for (auto it = xmls_.begin(); it != xmls_.end();) {
        const QString root = rootElement(it->second);
        bool used = false;
        if (root == QLatin1String("TextureAtlas")) {
            QXmlStreamReader r(it->second);
            r.readNextStartElement();
            const QString image =
                QFileInfo(r.attributes().value("imagePath").toString()).completeBaseName();
            // The image is looked up by base name: "ui/icons.png" needs a texture "icons". Without
            // an imagePath the description's own name is tried.
            if (auto t = getTexture(image.isEmpty() ? it->first : image)) {
                atlases_[it->first] = std::make_shared<TextureAtlas>(t, it->second);
                used = true;
            }
        } else if (root == QLatin1String("font")) {
            const QString page = QFileInfo(BitmapFont::pageFile(it->second)).completeBaseName();
            if (auto t = getTexture(page)) {
                auto font = std::make_shared<BitmapFont>(t, it->second);
                if (font->isValid()) {
                    fonts_[it->first] = font;
                    // The registry shares ownership, so the font stays usable by text fields after
                    // this manager is gone.
                    BitmapFont::registerFont(font);
                    used = true;
                }
            }
        }
        // Used descriptions are dropped; the others stay readable through getXml(). Taking the
        // iterator from erase() keeps the loop valid.
        it = used ? xmls_.erase(it) : std::next(it);
    }
}

TexturePtr AssetManager::getTexture(const QString& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

TextureAtlasPtr AssetManager::getTextureAtlas(const QString& name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

QString AssetManager::getXml(const QString& name) const {
    auto it = xmls_.find(name);
    return it == xmls_.end() ? QString() : it->second;
}

void AssetManager::removeXml(const QString& name) {
    xmls_.erase(name);
}

BitmapFontPtr AssetManager::getBitmapFont(const QString& name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

QString AssetManager::getSound(const QString& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? QString() : it->second;
}

QStringList AssetManager::textureNames() const {
    QStringList out;
    for (const auto& [n, t] : textures_) out << n;
    return out;
}

QStringList AssetManager::soundNames() const {
    QStringList out;
    for (const auto& [n, s] : sounds_) out << n;
    return out;
}

QStringList AssetManager::listFolder(const QString& path) {
    QDir dir(path);
    if (!dir.exists()) return {};
    return dir.entryList(QDir::Files, QDir::Name);
}

}  // namespace ulvar
