#pragma once

#include "ui/FrameDriver.h"
#include "ui/QuadBatcher.h"

#include <QString>

#include <optional>

namespace ulvar {

class AppProperties;
class FontFactory;
class PolarContainer;

// The half-transparent cover with "Doing some maths..." over the whole screen
// while a polar the user picked is opened. Drawn once into its render texture;
// showing and hiding only switch the image. Picking a polar shows it at once and
// opens the file two frames later, so the cover is on screen while the polar
// grid is computed; the chooser hides it when the polar service reports the
// outcome. While it shows, it takes the touches that land on it.
class PolarLoadingScreen : public QuadBatcher {
  public:
    static inline const QString TEXTURE_NAME = QStringLiteral("polarLoadingScreen");
    static inline const QString TEXT = QStringLiteral("Doing some maths...");

    PolarLoadingScreen(const AppProperties& properties, const FontFactory& fonts,
                       RenderTextureContainer& textures, FrameDriver& frames,
                       PolarContainer& polar);
    ~PolarLoadingScreen() override;

    bool visible() const;
    void setVisible(bool on);

    // The picked polar: its display name and the path of its downloaded file. A
    // second pick before the open replaces the first; only the last one opens.
    void setPolarFile(const QString& name, const QString& filePath);

  private:
    struct Pick {
        QString name;
        QString filePath;
    };
    void frame();

    FrameDriver& frames_;
    PolarContainer& polar_;
    std::optional<Pick> pick_;
    bool readyToLoad_ = false;
    std::optional<FrameDriver::CallId> frameCall_;
};

}  // namespace ulvar
