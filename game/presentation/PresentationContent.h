#pragma once

class ComponentRegistry;

// The sound library's content name ("$SoundsStorage") and file below the content folder.
inline constexpr const char* SoundsStorageAsset = "SoundsStorage";
inline constexpr const char* SoundsStorageFile = "sounds.json";

// Registers the sound service's component types (and the engine's AudioSource) with their
// content fields, and the sound library asset, read from sounds.json once the content has loaded.
void RegisterPresentationContent(ComponentRegistry& r);
