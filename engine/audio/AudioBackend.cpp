/*
 * Holds the installed backend in a function-local static, built on first use, and registers a
 * reset to the silent one.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/Statics.h"

namespace engine {

namespace {
std::shared_ptr<AudioBackend>& Backend() {
    static std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>();
    return backend;
}
const int registered = Statics::Register([] { Backend() = std::make_shared<NullAudioBackend>(); });
}  // namespace

AudioBackend& AudioBackend::Current() {
    (void)registered;
    return *Backend();
}

void AudioBackend::Install(std::shared_ptr<AudioBackend> backend) {
    // Null installs the silent backend, so Current() has an object to return.
    Backend() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

}  // namespace engine
