/*
 * Reads the tags in `text` only while richText is set; otherwise they stay as ordinary characters.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::Runs() const {
    if (!richText) {
        // No run at all, rather than one empty run.
        if (text.empty())
            return {};
        return {TextRun{text, std::nullopt, std::nullopt}};
    }
    return RichText::Parse(text);
}

std::string Text::PlainText() const {
    return richText ? RichText::Strip(text) : text;
}

}  // namespace engine
