#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

// A text label. With richText set, colour and size tags in `text` style parts of it.
class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    float fontSize = 36.f;
    Alignment alignment = Alignment::MiddleCenter;
    bool richText = true;

    // The runs to draw (one run with the whole text when richText is off).
    std::vector<TextRun> Runs() const;
    // The text as shown, without markup.
    std::string PlainText() const;
};

}  // namespace engine
