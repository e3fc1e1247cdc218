#pragma once

#include "Wav.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ulvar::sounds {

constexpr int RATE = 22050;

// The effect of one base name ("alert1", "pinngg", "csipp", "disalert",
// "s_bainer2"), drawn by code; empty for another name.
Pcm effect(const QString& name);
// Writes every effect into `folder` as <name>.wav.
bool writeEffects(const QString& folder, QString* error);

// What the speech engine is asked to say for a clip base name ("7" says
// "7", "water_depth_is_" says "water depth is", "meter" says "meters").
QString spokenText(const QString& clip);
// Speaks every clip of the speech table with espeak-ng at `espeak` into
// `folder` as <name>.wav, trimmed and levelled.
bool writeSpeech(const QString& folder, const QString& espeak, QString* error);

// The clips of a message of the speech table joined in hearing order, with
// `gapMs` of silence between them, as the speech queue plays them: an effect
// key (or empty), a lead text, a value and a unit word. Clips are read from
// the app folder's assets/fxes and assets/speech.
std::optional<Pcm> speak(const QString& appDir, const QString& fxKey, const QString& lead,
                         double value, const QString& unit, int gapMs, QString* error);

}  // namespace ulvar::sounds
