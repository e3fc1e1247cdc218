#pragma once

// The declarative description of the instrument artwork: pictures drawn on named
// sheets, and per atlas a tree of records (pictures placed in the design, pure
// containers, digit components, text fields and frame animations). Every number
// is in picture pixels of the instrument sheets; the app divides them by the
// screen scale ratio when it loads them.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace ulvar::art {

// A drawing on a sheet. `draw` paints into a w x h box at the origin; the pivot is
// the picture's natural anchor (a needle's hub, a hub's centre) and may lie
// outside the box (a rim marker turns about the dial centre).
struct Picture {
    QString sheet;
    QString key;  // unique per sheet; records that share a key share the pixels
    int w = 0, h = 0;
    double pivotX = 0, pivotY = 0;
    std::function<void(QPainter&)> draw;
    QRect at;  // where the packer put it on the sheet
};
using PicturePtr = std::shared_ptr<Picture>;

struct Node {
    enum class Kind { SubTexture, Animation, TextField };
    Kind kind = Kind::SubTexture;
    QString name;

    // SubTexture: a picture, or none for a container (x = y = -1 in the file).
    PicturePtr picture;
    double width = 0, height = 0;  // the container's design area (pictures: their size)
    double pivotX = 0, pivotY = 0;
    double originX = 0, originY = 0, originWidth = 0, originHeight = 0;
    bool visible = true;
    std::vector<Node> children;

    // TextField.
    QString font;
    double x = 0, y = 0;  // where the anchor lies in the enclosing frame
    double size = 0;
    bool bold = false;
    quint32 color = 0xFFFFFF;
    QString defaultText;
};

struct Atlas {
    QString name;
    std::vector<Node> root;
};

// One scale printed on a dial: where each marked value lies, as the needle's
// direction in degrees clockwise from 12 o'clock on the unrotated dial.
struct Tick {
    double value = 0;
    double direction = 0;
    bool major = false;
    QString label;  // empty: no number printed
    double alpha = 1;
};

struct ScaleFace {
    QString id;                       // "speed.kts", "depth.m", "wind.frame7", ...
    QString sheet;                    // where the face is drawn
    QString key;                      // picture key on that sheet
    double centreX = 0, centreY = 0;  // dial centre in the picture
    double tickOuter = 0;             // radius where the ticks start
    std::vector<Tick> ticks;
};

// Everything the generator ships.
struct ArtSet {
    std::vector<Atlas> atlases;
    std::map<QString, std::vector<PicturePtr>> sheets;  // sheet name -> pictures
    std::vector<ScaleFace> scales;
    std::map<QString, QImage> pictures;  // loose pictures (file name without extension)
};

}  // namespace ulvar::art
