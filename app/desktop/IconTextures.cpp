/*
 * Turns sprite names into GL textures, on demand through For or ahead of use through PaintNext.
 * Both end in Paint, whose cache is keyed by painter and pixel height, so names with the same look
 * share one texture. Painting and freeing make GL calls, so the context must be current for both.
 */
#include "app/desktop/IconTextures.h"

#include "app/desktop/GlApi.h"
#include "app/desktop/IconPainter.h"
#include "engine/core/Log.h"

// After an earlier Release the map is empty, so this makes no GL call.
IconTextures::~IconTextures() {
    Release();
}

void IconTextures::PaintNext() {
    const std::vector<std::string_view>& names = LookTable::SpriteNames();
    // The index moves on before the look is tested, so rows without a painter or already cached
    // are passed over in the same call. For example, "icons/property_level" shares its painter and
    // size with "icon_level" and costs no second painting.
    while (warmed < names.size()) {
        const LookTable::Sprite look = LookTable::SpriteLook(names[warmed++]);
        if (look.paint && textures.find({look.paint, look.pixels}) == textures.end()) {
            Paint(look);
            return;
        }
    }
}

void IconTextures::Release() {
    for (auto& [key, texture] : textures) {
        if (texture.id && gl::DeleteTextures)
            gl::DeleteTextures(1, &texture.id);
    }
    // This ends the life of every reference into the map that For has returned.
    textures.clear();
}

const IconTextures::Texture& IconTextures::For(std::string_view sprite, LookTable::Sprite& look) {
    look = LookTable::SpriteLook(sprite);
    // The cap bounds the set's memory: after 256 unknown names, further ones get the placeholder
    // without a warning.
    if (!look.known && unknown.find(sprite) == unknown.end() && unknown.size() < 256) {
        unknown.emplace(sprite);
        engine::Log::Warning("interface: the sprite \"" + std::string(sprite) +
                             "\" has no look; a placeholder is drawn");
    }
    return Paint(look);
}

const IconTextures::Texture& IconTextures::Paint(const LookTable::Sprite& look) {
    static const Texture none;
    if (!look.paint || look.pixels <= 0)
        return none;
    const auto key = std::make_pair(look.paint, look.pixels);
    if (auto it = textures.find(key); it != textures.end())
        return it->second;

    // The width follows from the aspect: a bar of 64 pixels and aspect 2 is painted 128 x 64.
    icons::IconCanvas canvas(look.pixels * look.aspect, look.pixels);
    look.paint(canvas);
    const std::vector<icons::IconLevel> levels = icons::MipChain(canvas);

    Texture texture{0, canvas.Width(), canvas.Height()};
    GLint bound = 0, unpack = 4;
    gl::GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    gl::GetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    gl::GenTextures(1, &texture.id);
    gl::BindTexture(GL_TEXTURE_2D, texture.id);
    // The level rows are read without padding. Under an alignment of 8, a level one pixel wide has
    // 4-byte rows that GL would read as 8 bytes apart.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t level = 0; level < levels.size(); ++level) {
        const icons::IconLevel& l = levels[level];
        gl::TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, l.width, l.height, 0,
                       GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
    }
    // GL expects levels down to 1 x 1 unless told where the chain ends; without this, a shorter
    // chain would leave the texture incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    gl::BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return textures.emplace(key, texture).first->second;
}
